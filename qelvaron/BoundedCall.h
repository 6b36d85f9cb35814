#pragma once
// A call on the file system run on the bounded-call thread of the export or job that waits for
// it: an open, a look at a file or a read on a share that stopped answering never returns, and
// holds that thread, never the caller, whose wait an abort ends.
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "qelvaron/Job.h"

namespace qel {

// Runs `work` (which owns all it uses: it may outlive the call) and gives its result, or nothing
// when `control` was aborted before the work returned. What the work throws is thrown here.
template <typename Work>
auto BoundedCall(const JobControl& control, Work work) -> std::optional<decltype(work())> {
  using Result = decltype(work());
  struct Answer {
    std::optional<Result> Value;
    std::exception_ptr Thrown;
  };
  auto answer = std::make_shared<Answer>();
  const bool returned = control.Worker().Run(control, [answer, work = std::move(work)]() mutable {
    try {
      answer->Value.emplace(work());
    } catch (...) {
      answer->Thrown = std::current_exception();
    }
  });
  if (!returned) return std::nullopt;
  if (answer->Thrown) std::rethrow_exception(answer->Thrown);
  return std::move(answer->Value);
}

// A change of the job's medium run as BoundedCall runs `work`: the change keeps the job's drive
// until it returns, so no job takes the drive while a change given up on may still land.
template <typename Work>
auto BoundedChange(const JobControl& job, Work work) -> std::optional<decltype(work())> {
  return BoundedCall(job, [kept = job.Kept(), work = std::move(work)]() mutable { return work(); });
}

}  // namespace qel
