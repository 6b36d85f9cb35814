#pragma once
// A job on the engine's own thread. The job reports through the callbacks
// copied at its start; de-initialising stops further callbacks and waits only a
// moment for a thread that is inside one.
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include "qelvaron/BoundedWorker.h"
#include "qelvaron/Callbacks.h"
#include "qelvaron/ProcessThread.h"

namespace qel {

class JobControl {
 public:
  explicit JobControl(Callbacks callbacks) : callbacks_(callbacks) {}
  // Bounded calls run on `worker`, which outlives the control.
  JobControl(Callbacks callbacks, BoundedWorker& worker) : callbacks_(callbacks), borrowed_(&worker) {}

  const Callbacks& Registered() const { return callbacks_; }
  bool AbortRequested() const { return abort_.load(); }
  void RequestAbort() { abort_.store(true); }
  bool Finished() const { return finished_.load(); }
  void MarkFinished() { finished_.store(true); }
  // Where the bounded calls of whoever waits through this control run (see BoundedCall.h).
  BoundedWorker& Worker() const { return borrowed_ != nullptr ? *borrowed_ : worker_; }
  // What keeps the job's drive (its lock) while the job runs, null for none.
  void Keep(std::shared_ptr<void> held) { held_ = std::move(held); }
  const std::shared_ptr<void>& Kept() const { return held_; }

  // Runs a callback unless the engine is shutting down; false when it did not run.
  template <typename Call>
  bool Raise(Call call) {
    {
      std::lock_guard lock(mutex_);
      if (shutdown_) return false;
      inCallback_ = true;
    }
    call();
    {
      std::lock_guard lock(mutex_);
      inCallback_ = false;
    }
    callbackLeft_.notify_all();
    return true;
  }

  // Stops further callbacks and gives one running now up to `grace` to return; true when it
  // still runs.
  bool ShutDown(std::chrono::milliseconds grace) {
    abort_.store(true);
    std::unique_lock lock(mutex_);
    shutdown_ = true;
    return !callbackLeft_.wait_for(lock, grace, [this] { return !inCallback_; });
  }

  // The usual reports.
  void Progress(double written, double total, float deviceBuffer = 100.0f);
  // Progress of a part of a job: what the part reports is counted after
  // `done` bytes of the whole job's `total`.
  void SetProgressSpan(double done, double total) {
    spanDone_ = done;
    spanTotal_ = total;
  }
  void Text(const qel::Registered<QelTextCallback>& target, const std::u16string& text);
  void Notify(const qel::Registered<QelNotifyCallback>& target);
  void InfoText(const std::u16string& text, int32_t level);

 private:
  Callbacks callbacks_;
  std::atomic<bool> abort_{false}, finished_{false};
  std::mutex mutex_;
  std::condition_variable callbackLeft_;
  bool shutdown_ = false, inCallback_ = false;
  double spanDone_ = 0, spanTotal_ = 0;
  std::shared_ptr<void> held_;  // set before the job's thread starts, let go on it
  mutable BoundedWorker worker_;
  BoundedWorker* borrowed_ = nullptr;
};

// Numbers the exports in the order they begin, for the job each starts: an abort left waiting for
// the engine reaches only a job an export begun before it starts, never the caller's next one.
class ExportTicket {
 public:
  ExportTicket();
  ~ExportTicket();
  ExportTicket(const ExportTicket&) = delete;
  ExportTicket& operator=(const ExportTicket&) = delete;
  // The number the last export to begin was given.
  static uint64_t LastGiven();
  // Not called from a callback of another export on the same thread.
  bool Outermost() const { return outer_ == 0; }

 private:
  uint64_t outer_;  // the ticket of the export this one runs inside, from one of its callbacks
};

// Aborts the job started last, of whatever initialisation, without the engine lock: an export
// holding that lock in a wait on a share that stopped answering never holds up an abort. With
// `begunBy`, only a job an export numbered up to it started.
void AbortLatestJob(uint64_t begunBy = UINT64_MAX);

class JobRunner {
 public:
  ~JobRunner();
  // Only a job of this process: in a child forked while a job ran, the job's thread is not there.
  bool Busy() const { return control_ != nullptr && !control_->Finished() && process_ == ::getpid(); }
  // Runs the body on a new thread, then reports job done. The body must hold
  // its own copies of everything it uses: it may outlive the engine state.
  // What `held` keeps (the drive's lock) is let go before job done, so the
  // job-done handler may start the next job on the drive.
  void Start(Callbacks callbacks, std::function<void(JobControl&)> body, std::shared_ptr<void> held = nullptr);
  void Abort();
  // Stops the running job and joins it, so that its drive is free again; a job still inside a
  // callback after a moment (whose handler waits for the caller) is left to end by itself.
  void ShutDown();

 private:
  std::shared_ptr<JobControl> control_;
  ProcessThread thread_;
  pid_t process_ = 0;  // the process that started the job
};

}  // namespace qel
