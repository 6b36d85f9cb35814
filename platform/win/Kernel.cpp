#include "platform/win/Kernel.h"

std::mutex& KernelLock() {
  static std::mutex lock;
  return lock;
}

std::condition_variable& KernelSignal() {
  static std::condition_variable signal;
  return signal;
}

KernelClock::time_point DeadlineAfter(DWORD timeoutMs) {
  if (timeoutMs == INFINITE) return KernelClock::time_point::max();
  return KernelClock::now() + std::chrono::milliseconds(timeoutMs);
}
