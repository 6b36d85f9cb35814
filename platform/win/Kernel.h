#pragma once
// Private: one lock and one signal guard every waitable state of the library
// (queues, pending calls, events, mutexes, threads). Every change notifies
// all waiters, who re-check their own condition; the number of waiting
// threads in this program is small.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "platform/win/WinTypes.h"

// A process-wide object that is never destroyed: a thread that ends on its
// own (FreeOnTerminate, detached) may still use it while the process exits
// and the static objects are being torn down.
template <class T>
class TProcessWide {
 public:
  TProcessWide() { ::new (static_cast<void*>(FStorage)) T(); }
  T& Get() { return *std::launder(reinterpret_cast<T*>(FStorage)); }

 private:
  alignas(T) unsigned char FStorage[sizeof(T)];
};

std::mutex& KernelLock();
std::condition_variable& KernelSignal();

using KernelClock = std::chrono::steady_clock;
// The moment a wait of timeoutMs ends; INFINITE gives time_point::max().
KernelClock::time_point DeadlineAfter(DWORD timeoutMs);
