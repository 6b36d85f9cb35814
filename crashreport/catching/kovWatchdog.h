#pragma once
// The freeze watchdog: a thread of the library probes the main thread's
// message window every tenth of the freeze timeout; ten probes in a row
// without an answer are reported as a freeze, later ones at growing spans.
#include <cstdint>
#include <functional>

#include "platform/win/WinTypes.h"

// On the main thread; nothing when it has no message window or a watchdog
// runs already.
void StartWatchdog(uint32_t freezeTimeoutMs);
void StopWatchdog();
bool WatchdogRunning();
// Nested pause and resume, from any thread and from signal handlers.
void HoldFreezeCheck(bool pause);
void ResetWatchdogMisses();
// The current probe interval in milliseconds (grows after each report).
uint32_t WatchdogProbeInterval();
// What a freeze does; by default the central handling with a freeze report.
void SetFreezeReporter(std::function<void()> reporter);
constexpr uint32_t kWatchdogAnswer = 777;
// The watchdog's handler on the main thread posts WM_NULL (777, 777) to the window as soon as
// the main thread serves its messages again (a freeze report's dialog learns that the program
// woke up); false when no watchdog runs.
bool TellWatchdogOfWindow(HWND window);
