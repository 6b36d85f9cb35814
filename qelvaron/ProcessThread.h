#pragma once
// A thread handle that a forked child does not inherit. A fork copies the handle but not the
// thread, and a thread the child starts may take the gone thread's place, so joining or
// detaching the copy would act on the child's own thread: in the child the handle is empty.
#include <sys/types.h>
#include <unistd.h>

#include <memory>
#include <thread>

namespace qel {

class ProcessThread {
 public:
  ProcessThread() = default;
  template <typename Body>
  explicit ProcessThread(Body body) : thread_(std::make_unique<std::thread>(std::move(body))), process_(::getpid()) {}
  ProcessThread(const ProcessThread&) = delete;
  ProcessThread& operator=(const ProcessThread&) = delete;
  // As with std::thread, a joinable thread of this process must not be replaced.
  ProcessThread& operator=(ProcessThread&& other) noexcept;
  ~ProcessThread();

  bool Joinable() const;
  // Whether the caller runs on this thread.
  bool IsCurrent() const;
  void Join();
  void Detach();

 private:
  void ForgetInherited();
  std::unique_ptr<std::thread> thread_;
  pid_t process_ = 0;  // the process that started the thread
};

}  // namespace qel
