/*
 * Provides the shared lock and signal, built on first use, and turns timeouts into deadlines.
 */
#include "platform/win/Kernel.h"

std::mutex& KernelLock() {
  static TProcessWide<std::mutex> lock;
  return lock.Get();
}

std::condition_variable& KernelSignal() {
  static TProcessWide<std::condition_variable> signal;
  return signal.Get();
}

KernelClock::time_point DeadlineAfter(DWORD timeoutMs) {
  // Waiters compare with max() and then wait without a deadline.
  if (timeoutMs == INFINITE) return KernelClock::time_point::max();
  return KernelClock::now() + std::chrono::milliseconds(timeoutMs);
}
