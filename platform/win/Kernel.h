#pragma once
// Private: one lock and one signal guard every waitable state of the library
// (queues, pending calls, events, mutexes, threads). Every change notifies
// all waiters, who re-check their own condition; the number of waiting
// threads in this program is small.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/win/WinTypes.h"

std::mutex& KernelLock();
std::condition_variable& KernelSignal();

using KernelClock = std::chrono::steady_clock;
// The moment a wait of timeoutMs ends; INFINITE gives time_point::max().
KernelClock::time_point DeadlineAfter(DWORD timeoutMs);
