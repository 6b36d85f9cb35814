#pragma once
// Private: the message queue of one thread. Every field is guarded by
// KernelLock() unless noted.
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/win/InputQueue.h"
#include "platform/win/Kernel.h"
#include "platform/win/Messages.h"
#include "platform/win/MessageLoop.h"

class QueueWaker;

// A call queued for the owning thread: a cross-thread send or a thread call.
struct PendingCall {
  HWND window = nullptr;  // for sends: the target; the call is void once it is freed
  std::function<LRESULT()> run;
  bool rethrowInCaller = false;
  bool started = false;
  bool done = false;
  LRESULT result = 0;
  std::exception_ptr error;
};

struct QueueTimer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  std::chrono::milliseconds interval{0};
  KernelClock::time_point due;
  TIMERPROC proc = nullptr;
};

// A posted or input message waiting in a queue.
struct QueuedMessage {
  MSG msg;
  TInputRoute route = irAsQueued;
  bool input = false;  // given by a device (PostInputMessage), not posted by code
};

struct ThreadQueue {
  DWORD threadId = 0;
  std::deque<QueuedMessage> posted;
  std::deque<std::shared_ptr<PendingCall>> calls;
  std::vector<QueueTimer> timers;
  bool quitPending = false;
  int quitCode = 0;
  bool closed = false;
  // Set only on the Qt application's thread; posts wake-ups into Qt's loop.
  QueueWaker* waker = nullptr;
  bool wakePosted = false;
  // Owner thread only: >0 while one of our loops waits inside Qt.
  int pumpDepth = 0;
};

// The calling thread's queue (created on first use) and another thread's
// queue (null when it has none). The latter needs KernelLock() held.
ThreadQueue& CurrentQueue();
ThreadQueue* CurrentQueueIfAny();
ThreadQueue* QueueOfThreadLocked(DWORD threadId);

// After a change to queue (lock held): wakes its thread wherever it waits.
void WakeQueueLocked(ThreadQueue& queue);

// Waits until doneLocked() holds (it is asked with the lock held) or the
// deadline passes, serving the calls sent to the current thread meanwhile.
bool WaitServingCalls(const std::function<bool()>& doneLocked, KernelClock::time_point deadline);

// Runs the calls sent to this thread, oldest first.
void ServeCalls(ThreadQueue& queue);

// Waits until something may have arrived for this thread: a message that
// passes the filter, a call, a due timer or (on the Qt thread) a Qt event.
void WaitForWork(ThreadQueue& queue, HWND window = nullptr, UINT filterMin = 0, UINT filterMax = 0);

// Takes (or with remove false, copies) the next matching message, the quit
// message or a due timer's WM_TIMER, and how an input message finds its
// window. Lock held.
bool TakeMessageLocked(ThreadQueue& queue, MSG& msg, HWND window, UINT filterMin, UINT filterMax, bool remove,
                       TInputRoute* route = nullptr);

// What a Qt-run loop that is not ours does on a wake-up: dispatches the
// posted messages and due timers (MessageLoop.cpp).
void DispatchQueuedFromQt(ThreadQueue& queue);

// Timers (Timers.cpp), lock held.
bool TakeDueTimerLocked(ThreadQueue& queue, MSG& msg, HWND window, UINT filterMin, UINT filterMax, bool remove);
KernelClock::time_point NextTimerDueLocked(const ThreadQueue& queue);
// Keeps the Qt timer of the queue's waker set to the next due timer.
void RearmTimerWake(ThreadQueue& queue);
