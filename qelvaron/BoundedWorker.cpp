#include "qelvaron/BoundedWorker.h"

#include <chrono>
#include <condition_variable>

#include "qelvaron/Job.h"

namespace qel {

namespace {

// How often a waiting caller looks whether it was aborted.
constexpr auto kCallerAbortLook = std::chrono::milliseconds(50);

}  // namespace

struct BoundedWorker::Shared {
  std::mutex Mutex;
  std::condition_variable Changed;
  std::function<void()> Task;  // asked and not yet taken
  bool Done = false;           // the last task asked has returned
  bool Ended = false;          // no task follows: the thread ends once idle
};

BoundedWorker::~BoundedWorker() {
  if (!thread_.Joinable()) return;
  {
    std::lock_guard lock(shared_->Mutex);
    shared_->Ended = true;
    shared_->Changed.notify_all();
  }
  thread_.Join();
}

bool BoundedWorker::Run(const JobControl& control, std::function<void()> task) {
  if (control.AbortRequested()) return false;
  std::unique_lock calling(calling_, std::try_to_lock);
  if (calling.owns_lock()) return RunHere(control, task);
  BoundedWorker own;
  return own.Run(control, std::move(task));
}

bool BoundedWorker::RunHere(const JobControl& control, std::function<void()>& task) {
  if (!thread_.Joinable()) {
    shared_ = std::make_shared<Shared>();
    thread_ = ProcessThread([shared = shared_] {
      std::unique_lock lock(shared->Mutex);
      for (;;) {
        shared->Changed.wait(lock, [&] { return shared->Task != nullptr || shared->Ended; });
        if (shared->Task == nullptr) return;
        std::function<void()> taken = std::move(shared->Task);
        shared->Task = nullptr;
        lock.unlock();
        taken();
        taken = nullptr;
        lock.lock();
        shared->Done = true;
        shared->Changed.notify_all();
      }
    });
  }
  Shared& shared = *shared_;
  std::unique_lock lock(shared.Mutex);
  shared.Task = std::move(task);
  shared.Done = false;
  shared.Changed.notify_all();
  while (!shared.Changed.wait_for(lock, kCallerAbortLook, [&] { return shared.Done; }))
    if (control.AbortRequested()) {
      lock.unlock();
      Leave();
      return false;
    }
  return true;
}

// The thread stays in the call given up on; it ends when that returns.
void BoundedWorker::Leave() {
  {
    std::lock_guard lock(shared_->Mutex);
    shared_->Ended = true;
    shared_->Changed.notify_all();
  }
  thread_.Detach();
  shared_.reset();
}

}  // namespace qel
