#include "qelvaron/SizeMeasurer.h"

#include <malloc.h>

#include <algorithm>

#include "qelvaron/Codes.h"
#include "qelvaron/SourceLooks.h"

namespace qel {

namespace {

constexpr auto kAbortLook = std::chrono::milliseconds(50);
// A share that stopped answering holds each look given up on: the size asked after every change
// would leave a thread there each time. Beyond these the newest tree waits for one to return.
constexpr long kLooksOutAtMost = 4;

}  // namespace

int64_t MeasureImage(const Project& project, const ImageSettings& settings, int64_t startLba,
                     std::shared_ptr<const SourceLooks> looks) {
  if (project.Root().Children.empty()) return 0;
  // The order of the files changes no size: the caller is not asked for it.
  ImageSettings measuring = settings;
  measuring.Compare = {};
  measuring.CheckTrees = false;
  std::unique_ptr<PreparedImage> image;
  if (BuildImage(project, measuring, nullptr, startLba, std::move(looks), image) == cdOk) return image->SizeBytes();
  return project.FileSectorBytes();
}

SizeMeasurer::~SizeMeasurer() {
  OwnSignals();
  {
    std::lock_guard hold(signals_->Mutex);
    stopping_ = true;
    pending_.reset();
    if (looking_) looking_->RequestAbort();
  }
  signals_->Wake.notify_all();
  if (thread_.Joinable()) thread_.Join();
}

void SizeMeasurer::Request(uint64_t generation, std::shared_ptr<const Project> tree, ImageSettings settings,
                           int64_t startLba) {
  OwnSignals();
  {
    std::lock_guard hold(signals_->Mutex);
    pending_ = Work{generation, std::move(tree), std::move(settings), startLba};
    requested_ = generation;
    // A look at an older tree that does not return must not hold this one back.
    if (looking_) looking_->RequestAbort();
    if (!thread_.Joinable()) thread_ = ProcessThread([this] { Run(); });
  }
  signals_->Wake.notify_all();
}

std::optional<int64_t> SizeMeasurer::Result(uint64_t generation) {
  OwnSignals();
  std::lock_guard hold(signals_->Mutex);
  if (done_ && done_->first == generation) return done_->second;
  return std::nullopt;
}

std::optional<int64_t> SizeMeasurer::Await(uint64_t generation, std::chrono::milliseconds bound,
                                           const JobControl& wait) {
  OwnSignals();
  const auto until = std::chrono::steady_clock::now() + bound;
  std::unique_lock hold(signals_->Mutex);
  const auto answered = [&] { return done_ && done_->first == generation; };
  // Abort sets a flag and signals nothing: it is looked at now and then.
  while (!answered() && !wait.AbortRequested() && std::chrono::steady_clock::now() < until)
    signals_->Wake.wait_until(hold, std::min(until, std::chrono::steady_clock::now() + kAbortLook));
  if (answered()) return done_->second;
  return std::nullopt;
}

bool SizeMeasurer::CaughtUp() {
  OwnSignals();
  std::lock_guard hold(signals_->Mutex);
  return !requested_ || (done_ && done_->first == *requested_);
}

bool SizeMeasurer::Asked(uint64_t generation) {
  OwnSignals();
  std::lock_guard hold(signals_->Mutex);
  return requested_ == generation;
}

void SizeMeasurer::OwnSignals() {
  if (signalsOf_ == ::getpid()) return;
  static_cast<void>(signals_.release());
  signals_ = std::make_unique<Signals>();
  signalsOf_ = ::getpid();
  pending_.reset();
  requested_.reset();
  looksOut_ = std::make_shared<int>();
}

void SizeMeasurer::Run() {
  std::unique_lock hold(signals_->Mutex);
  for (;;) {
    signals_->Wake.wait(hold, [this] { return stopping_ || pending_; });
    if (stopping_) return;
    if (LooksOut() >= kLooksOutAtMost) {
      signals_->Wake.wait_for(hold, kAbortLook);
      continue;
    }
    Work work = std::move(*pending_);
    pending_.reset();
    const auto looking = std::make_shared<JobControl>(Callbacks{});
    looking_ = looking;
    hold.unlock();
    const uint64_t generation = work.Generation;
    // A source on a share that stopped answering holds the look's thread, not this one: a newer
    // request, or stopping the measurer, ends the wait.
    std::optional<SourceLooks> looks = LookAtSources(*looking, *work.Tree, BootImageOf(work.Settings), looksOut_);
    if (!looks) {
      hold.lock();
      continue;
    }
    const int64_t bytes =
        MeasureImage(*work.Tree, work.Settings, work.StartLba, std::make_shared<const SourceLooks>(std::move(*looks)));
    work = {};  // the copy of the tree goes before the next is taken
    hold.lock();
    done_ = {generation, bytes};
    signals_->Wake.notify_all();
    hold.unlock();
    // The layout's many small blocks were freed into this thread's own arena,
    // which keeps them: handed back, or an image laid out next on another
    // thread would come on top of them.
    malloc_trim(0);
    hold.lock();
  }
}

}  // namespace qel
