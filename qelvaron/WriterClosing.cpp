/*
 * Ends an image writer whose cancel may block, without holding the caller much longer than it
 * agrees to wait. A writer past its input is freed on the spot; any other is freed on a closing
 * thread while the caller waits on a record they share. That record's mutex settles who keeps the
 * parts: the caller if the stop came first, the thread if the caller gave up first.
 */
#include "qelvaron/WriterClosing.h"

#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace qel {

namespace {

// Between the caller and the closing thread: whether the writer stopped in time, or the
// caller left the parts to the thread.
struct Closing {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Stopped = false;
  bool LeftToThread = false;
  WriterParts Parts;
};

// Cancelling joins the writer's thread.
void FreeSource(burn_source* source) {
  if (source->cancel != nullptr) source->cancel(source);
  if (source->free_data != nullptr) source->free_data(source);
  std::free(source);
}

// Whether the writer has read all it will: cancelling it then returns at once.
bool InputEnded(burn_source* source) {
  constexpr int kEnding = 2, kFailing = 3, kEnded = 6, kAborted = 7;
  const int status = iso_ring_buffer_get_status(source, nullptr, nullptr);
  return status == kEnding || status == kFailing || status == kEnded || status == kAborted;
}

}  // namespace

void ReleaseWriterParts(WriterParts& parts) {
  if (parts.Options != nullptr) iso_write_opts_free(parts.Options);
  if (parts.Image != nullptr) iso_image_unref(parts.Image);
  if (parts.Imported != nullptr) iso_data_source_unref(parts.Imported);
  // Nulls the pointers too, so a second call releases nothing.
  parts = {};
}

bool StopWriter(burn_source* source, WriterParts& parts, std::chrono::milliseconds bound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  // The deadline is checked between waits of 50 ms, so a bound of 120 ms gives up after about 150.
  return StopWriter(source, parts, [until] { return std::chrono::steady_clock::now() < until; });
}

bool StopWriter(burn_source* source, WriterParts& parts, const std::function<bool()>& keepWaiting) {
  constexpr std::chrono::milliseconds kAskAgain(50);
  if (InputEnded(source)) {
    FreeSource(source);
    return true;
  }
  auto closing = std::make_shared<Closing>();
  std::thread closer([closing, source] {
    // Runs before the lock is taken: held across a blocked cancel, the mutex would keep the caller
    // from giving up.
    FreeSource(source);
    std::lock_guard lock(closing->Mutex);
    closing->Stopped = true;
    if (closing->LeftToThread) ReleaseWriterParts(closing->Parts);
    closing->Changed.notify_all();
  });
  std::unique_lock lock(closing->Mutex);
  while (!closing->Stopped && keepWaiting())
    closing->Changed.wait_for(lock, kAskAgain, [&] { return closing->Stopped; });
  if (closing->Stopped) {
    lock.unlock();
    closer.join();
    return true;
  }
  closing->LeftToThread = true;
  closing->Parts = std::move(parts);
  // Moving only copies the raw pointers, so without this reset both sides would hold them.
  parts = {};
  closer.detach();
  return false;
}

}  // namespace qel
