#include "qelvaron/Job.h"

#include <malloc.h>

namespace qel {

namespace {

struct LatestJob {
  std::mutex Mutex;
  std::weak_ptr<JobControl> Control;
  uint64_t StartedBy = 0;  // the ticket of the export that started it; 0 outside any export
};

LatestJob& Latest() {
  static LatestJob latest;
  return latest;
}

std::atomic<uint64_t> gTicketsGiven{0};
thread_local uint64_t tTicket = 0;

// How long stopping a job waits for a callback it is inside to return: the caller's program lets
// a waiting handler go as it de-initialises.
constexpr std::chrono::milliseconds kCallbackGrace{2000};

}  // namespace

ExportTicket::ExportTicket() : outer_(tTicket) { tTicket = ++gTicketsGiven; }

ExportTicket::~ExportTicket() { tTicket = outer_; }

uint64_t ExportTicket::LastGiven() { return gTicketsGiven.load(); }

void AbortLatestJob(uint64_t begunBy) {
  std::lock_guard lock(Latest().Mutex);
  if (Latest().StartedBy > begunBy) return;
  if (std::shared_ptr<JobControl> control = Latest().Control.lock()) control->RequestAbort();
}

void JobControl::Progress(double written, double total, float deviceBuffer) {
  auto target = callbacks_.Process;
  if (target.Function == nullptr) return;
  if (spanTotal_ > 0) {
    written += spanDone_;
    total = spanTotal_;
  }
  float percent = total > 0 ? static_cast<float>(written * 100.0 / total) : 100.0f;
  Raise([&] { target.Function(percent, deviceBuffer, 0.0f, written, total, target.User); });
}

void JobControl::Text(const qel::Registered<QelTextCallback>& target, const std::u16string& text) {
  if (target.Function == nullptr) return;
  Raise([&] { target.Function(text.c_str(), target.User); });
}

void JobControl::Notify(const qel::Registered<QelNotifyCallback>& target) {
  if (target.Function == nullptr) return;
  Raise([&] { target.Function(target.User); });
}

void JobControl::InfoText(const std::u16string& text, int32_t level) {
  auto target = callbacks_.InfoText;
  if (target.Function == nullptr || level > callbacks_.InfoTextLevel) return;
  Raise([&] { target.Function(text.c_str(), level, target.User); });
}

JobRunner::~JobRunner() { ShutDown(); }

void JobRunner::Start(Callbacks callbacks, std::function<void(JobControl&)> body, std::shared_ptr<void> held) {
  // The previous job has finished its work; it may still be in its job-done
  // callback, whose handler may be the caller itself, so it is not waited for.
  if (thread_.Joinable()) thread_.Detach();
  control_ = std::make_shared<JobControl>(callbacks);
  process_ = ::getpid();
  {
    std::lock_guard lock(Latest().Mutex);
    Latest().Control = control_;
    Latest().StartedBy = tTicket;
  }
  control_->Keep(std::move(held));
  thread_ = ProcessThread([control = control_, body = std::move(body)]() mutable {
    body(*control);
    body = nullptr;
    control->Keep(nullptr);
    // The job's image and file lists are gone: the many small blocks of a
    // large tree would otherwise stay with the process, unused.
    malloc_trim(0);
    control->MarkFinished();
    control->Notify(control->Registered().JobDone);
  });
}

void JobRunner::Abort() {
  if (control_ != nullptr) control_->RequestAbort();
}

void JobRunner::ShutDown() {
  if (!thread_.Joinable()) return;
  // Stopped from one of the job's own callbacks, the callback cannot return meanwhile.
  const auto grace = thread_.IsCurrent() ? std::chrono::milliseconds(0) : kCallbackGrace;
  if (control_->ShutDown(grace)) thread_.Detach();
  else thread_.Join();
}

}  // namespace qel
