#pragma once
// The thread on which one export's, or one job's, bounded calls run one after another: a read of a
// large file in pieces costs no thread for each piece. A call whose wait an abort ends is left to
// finish on its own, with the thread; the next call starts a new one.
#include <functional>
#include <memory>
#include <mutex>

#include "qelvaron/ProcessThread.h"

namespace qel {

class JobControl;

class BoundedWorker {
 public:
  BoundedWorker() = default;
  BoundedWorker(const BoundedWorker&) = delete;
  BoundedWorker& operator=(const BoundedWorker&) = delete;
  // The thread, idle, is ended; one still in a call given up on is left to it.
  ~BoundedWorker();

  // Runs `task` (which owns what it uses) on the thread and waits for it; false when `control` was
  // aborted first. A call from a second thread while one runs gets a thread of its own.
  bool Run(const JobControl& control, std::function<void()> task);

 private:
  struct Shared;
  bool RunHere(const JobControl& control, std::function<void()>& task);
  void Leave();
  std::mutex calling_;
  std::shared_ptr<Shared> shared_;
  ProcessThread thread_;
};

}  // namespace qel
