#include "qelvaron/ProcessThread.h"

namespace qel {

ProcessThread& ProcessThread::operator=(ProcessThread&& other) noexcept {
  ForgetInherited();
  thread_ = std::move(other.thread_);
  process_ = other.process_;
  return *this;
}

ProcessThread::~ProcessThread() { ForgetInherited(); }

bool ProcessThread::Joinable() const { return thread_ != nullptr && thread_->joinable() && process_ == ::getpid(); }

bool ProcessThread::IsCurrent() const { return Joinable() && thread_->get_id() == std::this_thread::get_id(); }

void ProcessThread::Join() {
  if (Joinable()) thread_->join();
  ForgetInherited();
}

void ProcessThread::Detach() {
  if (Joinable()) thread_->detach();
  ForgetInherited();
}

// The handle object of a thread of the parent is left as it is, never destroyed: destroying a
// handle that still looks joinable would end the program.
void ProcessThread::ForgetInherited() {
  if (thread_ != nullptr && process_ != ::getpid()) static_cast<void>(thread_.release());
}

}  // namespace qel
