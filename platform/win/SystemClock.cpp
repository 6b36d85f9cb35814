/*
 * Reads the steady clock, so setting the system's time does not disturb measured intervals.
 */
#include <chrono>

#include "platform/win/SystemClock.h"

uint64_t GetTickCount64() {
  auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }
