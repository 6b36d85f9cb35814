#pragma once
// A call on the file system run on a thread of its own: an open, a look at a file or a read on a
// share that stopped answering never returns, and holds that thread, never the caller, whose
// wait an abort ends.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "qelvaron/Job.h"

namespace qel {

// Runs `work` (which owns all it uses: it may outlive the call) and gives its result, or nothing
// when `control` was aborted before the work returned.
template <typename Work>
auto BoundedCall(const JobControl& control, Work work) -> std::optional<decltype(work())> {
  using Result = decltype(work());
  struct Shared {
    std::mutex Mutex;
    std::condition_variable Done;
    std::optional<Result> Answer;
  };
  if (control.AbortRequested()) return std::nullopt;
  auto shared = std::make_shared<Shared>();
  std::thread([shared, work = std::move(work)]() mutable {
    Result answer = work();
    std::lock_guard lock(shared->Mutex);
    shared->Answer.emplace(std::move(answer));
    shared->Done.notify_all();
  }).detach();
  constexpr auto kAbortLook = std::chrono::milliseconds(50);
  std::unique_lock lock(shared->Mutex);
  while (!shared->Done.wait_for(lock, kAbortLook, [&] { return shared->Answer.has_value(); }))
    if (control.AbortRequested()) return std::nullopt;
  return std::move(shared->Answer);
}

}  // namespace qel
