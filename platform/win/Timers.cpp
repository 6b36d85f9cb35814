/*
 * Keeps each thread's timers in its ThreadQueue, under KernelLock(). SetTimer and KillTimer change
 * the calling thread's list and then rearm the Qt wake-up. A timer posts nothing when it falls
 * due: TakeDueTimerLocked makes the WM_TIMER when the thread asks for a message, and
 * NextTimerDueLocked tells how long a wait may last.
 */
#include <algorithm>

#include "platform/win/SystemClock.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/Threads.h"
#include "platform/win/WindowInternal.h"

namespace {

// The platform raises shorter intervals to this.
constexpr UINT kMinimumIntervalMs = 10;
// Ids chosen for timers without a window.
constexpr UINT_PTR kFirstThreadTimerId = 0x7FF0;

// Takes the lowest free id: with 0x7FF0 and 0x7FF1 in use it gives 0x7FF2. Timers that belong to
// windows don't count.
UINT_PTR FreeThreadTimerIdLocked(const ThreadQueue& queue) {
  UINT_PTR id = kFirstThreadTimerId;
  while (std::any_of(queue.timers.begin(), queue.timers.end(),
                     [id](const QueueTimer& timer) { return !timer.window && timer.id == id; }))
    ++id;
  return id;
}

}  // namespace

// For a window, an id already in use restarts that timer with the new interval and procedure.
// Without a window the given id is ignored and a new timer is made.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc) {
  if (window && WindowOwnerThread(window) != GetCurrentThreadId()) {
    SetLastError(IsWindow(window) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  ThreadQueue& queue = CurrentQueue();
  {
    std::lock_guard lock(KernelLock());
    if (!window) id = FreeThreadTimerIdLocked(queue);
    auto existing = std::find_if(queue.timers.begin(), queue.timers.end(),
                                 [&](const QueueTimer& timer) { return timer.window == window && timer.id == id; });
    if (existing == queue.timers.end()) existing = queue.timers.insert(queue.timers.end(), QueueTimer{});
    existing->window = window;
    existing->id = id;
    // An interval of 3 ms becomes 10 ms.
    existing->interval = std::chrono::milliseconds(std::max(elapseMs, kMinimumIntervalMs));
    existing->due = KernelClock::now() + existing->interval;
    existing->proc = timerProc;
    WakeQueueLocked(queue);
  }
  RearmTimerWake(queue);
  // Zero means failure, so a window timer with id 0 is reported as 1. Its record keeps id 0, and
  // that is what KillTimer must be given.
  return window ? std::max<UINT_PTR>(id, 1) : id;
}

// Searches the calling thread's queue alone, so a timer must be killed on the thread that set it.
BOOL KillTimer(HWND window, UINT_PTR id) {
  ThreadQueue& queue = CurrentQueue();
  size_t removed = 0;
  {
    std::lock_guard lock(KernelLock());
    removed =
        std::erase_if(queue.timers, [&](const QueueTimer& timer) { return timer.window == window && timer.id == id; });
  }
  RearmTimerWake(queue);
  return removed > 0 ? TRUE : FALSE;
}

bool TakeDueTimerLocked(ThreadQueue& queue, MSG& msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
  if (!(filterMin == 0 && filterMax == 0) && (WM_TIMER < filterMin || WM_TIMER > filterMax)) return false;
  KernelClock::time_point now = KernelClock::now();
  QueueTimer* earliest = nullptr;
  for (QueueTimer& timer : queue.timers) {
    if (window && timer.window != window) continue;
    // Among due timers the one waiting longest wins; on a tie the first in the list.
    if (timer.due <= now && (!earliest || timer.due < earliest->due)) earliest = &timer;
  }
  if (!earliest) return false;
  msg = MSG{earliest->window, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->proc), GetTickCount(), {}};
  // Counts from now, not from the missed due time, so late ticks merge into one. With a 100 ms
  // interval, a timer due at 1000 and taken at 1350 is next due at 1450.
  if (remove) earliest->due = now + earliest->interval;
  return true;
}

// With no timers this is the largest time point, a wait without a deadline.
KernelClock::time_point NextTimerDueLocked(const ThreadQueue& queue) {
  KernelClock::time_point next = KernelClock::time_point::max();
  for (const QueueTimer& timer : queue.timers) next = std::min(next, timer.due);
  return next;
}
