/*
 * Keeps one queue per thread in a map guarded by KernelLock() and puts posted messages, sent calls
 * and quit requests into it. A sender queues a PendingCall for the window's thread and sleeps on
 * KernelSignal(), which the threads share, until ServeCalls there marks it done; meanwhile it
 * serves calls made to itself. On the Qt application's thread a QueueWaker turns wake-ups and
 * timer deadlines into Qt events, while other threads wait on the signal directly. Functions
 * ending in Locked need the lock held by the caller, but queued calls run with it released.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimerEvent>
#include <map>
#include <unistd.h>
#include <utility>

#include "platform/win/Hooks.h"
#include "platform/win/InputQueue.h"
#include "platform/win/QueueInternal.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/SystemClock.h"
#include "platform/win/Threads.h"
#include "platform/win/WindowInternal.h"

// Lives on the Qt application's thread and turns wake-ups and timer
// deadlines into work for that thread's queue.
class QueueWaker : public QObject {
 public:
  static constexpr QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x4B1);

  QueueWaker(ThreadQueue& queue, QObject* parent) : QObject(parent), FQueue(queue) {}
  // The parent application object may delete the waker while the queue lives on. Clearing the
  // pointer under the lock keeps other threads from posting to a dead object.
  ~QueueWaker() override {
    std::lock_guard lock(KernelLock());
    if (FQueue.waker == this) FQueue.waker = nullptr;
  }

  void ArmTimer(int delayMs) {
    DisarmTimer();
    FTimerId = startTimer(delayMs, Qt::PreciseTimer);
  }
  void DisarmTimer() {
    if (FTimerId != 0) killTimer(FTimerId);
    FTimerId = 0;
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != kWakeEvent) return QObject::event(event);
    {
      std::lock_guard lock(KernelLock());
      // Cleared before the work starts, so a message that arrives while OnWake runs posts a fresh
      // wake event.
      FQueue.wakePosted = false;
    }
    OnWake();
    return true;
  }
  void timerEvent(QTimerEvent*) override {
    // Qt timers repeat, so this one is stopped here and OnWake sets it again for the next
    // deadline.
    DisarmTimer();
    OnWake();
  }

 private:
  void OnWake() {
    ServeCalls(FQueue);
    // A depth above zero means WaitForWork is pumping Qt for a loop that takes posted messages
    // itself. At zero they have to be dispatched from here.
    if (FQueue.pumpDepth == 0) DispatchQueuedFromQt(FQueue);
    RearmTimerWake(FQueue);
  }

  ThreadQueue& FQueue;
  int FTimerId = 0;
};

namespace {

std::map<DWORD, std::shared_ptr<ThreadQueue>>& QueuesLocked() {
  static TProcessWide<std::map<DWORD, std::shared_ptr<ThreadQueue>>> queues;
  return queues.Get();
}

thread_local int tServingSends = 0;

bool OnQtApplicationThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && app->thread() == QThread::currentThread();
}

// Set once the thread's queue went with its thread-locals (at the thread's end, or at the
// program's end on the main thread, whose static destructors may still run code after it).
thread_local bool tQueueEnded = false;

// Removes the thread's queue when the thread ends; whoever still waits for a
// call of it gets 0.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    tQueueEnded = true;
    if (!queue) return;
    QueueWaker* waker = nullptr;
    {
      std::lock_guard lock(KernelLock());
      queue->closed = true;
      QueuesLocked().erase(queue->threadId);
      for (auto& call : queue->calls) call->done = true;
      queue->calls.clear();
      waker = std::exchange(queue->waker, nullptr);
      KernelSignal().notify_all();
    }
    // Deleted outside the lock, which the waker's destructor takes itself, and before the queue is
    // released, because the waker holds a reference to it.
    delete waker;
    queue.reset();
  }
};

thread_local QueueHolder tQueue;

void EnsureWaker(ThreadQueue& queue) {
  if (queue.waker || !OnQtApplicationThread()) return;
  auto* waker = new QueueWaker(queue, QCoreApplication::instance());
  std::lock_guard lock(KernelLock());
  queue.waker = waker;
}

bool WaitForCall(const std::shared_ptr<PendingCall>& call, KernelClock::time_point deadline) {
  return WaitServingCalls([&call] { return call->done; }, deadline);
}

// Queues call for threadId; null when that thread has no queue.
std::shared_ptr<PendingCall> QueueCall(DWORD threadId, std::shared_ptr<PendingCall> call) {
  std::lock_guard lock(KernelLock());
  ThreadQueue* target = QueueOfThreadLocked(threadId);
  if (!target) return nullptr;
  target->calls.push_back(call);
  WakeQueueLocked(*target);
  return call;
}

// ServeCalls removes a call before running it, so one already under way is not found here: it runs
// to its end and its answer is dropped.
void WithdrawCall(DWORD threadId, const std::shared_ptr<PendingCall>& call) {
  std::lock_guard lock(KernelLock());
  if (ThreadQueue* target = QueueOfThreadLocked(threadId)) std::erase(target->calls, call);
}

// A sent message on the receiving thread: its WH_CALLWNDPROC hooks first.
LRESULT InvokeSent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWPSTRUCT sent{lParam, wParam, message, window};
  CallHooks(WH_CALLWNDPROC, HC_ACTION, 0, reinterpret_cast<LPARAM>(&sent));
  // Message and parameters are read back from the record the hooks were given, so a hook's change
  // reaches the procedure. The window is not read back.
  return InvokeWindowProcedure(window, sent.message, sent.wParam, sent.lParam);
}

bool SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs, LRESULT& result) {
  result = 0;
  DWORD owner = WindowOwnerThread(window);
  if (owner == 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (owner == GetCurrentThreadId()) {
    result = InvokeSent(window, message, wParam, lParam);
    return true;
  }
  auto call = std::make_shared<PendingCall>();
  call->window = window;
  // Captured by value: after a time-out the sender's frame is gone while the owner may still be
  // running the call.
  call->run = [=] { return InvokeSent(window, message, wParam, lParam); };
  if (!QueueCall(owner, call)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  if (!WaitForCall(call, DeadlineAfter(timeoutMs))) {
    WithdrawCall(owner, call);
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  std::lock_guard lock(KernelLock());
  result = call->result;
  return true;
}

}  // namespace

// Tests the condition with the lock held and serves the thread's own calls between tests. If A
// sends to B and B's procedure sends back to A, A runs that call here, B can finish, and neither
// blocks the other.
bool WaitServingCalls(const std::function<bool()>& doneLocked, KernelClock::time_point deadline) {
  ThreadQueue* own = CurrentQueueIfAny();
  std::unique_lock lock(KernelLock());
  while (!doneLocked()) {
    if (own && !own->calls.empty()) {
      lock.unlock();
      ServeCalls(*own);
      lock.lock();
      continue;
    }
    if (deadline == KernelClock::time_point::max()) {
      KernelSignal().wait(lock);
    } else if (KernelSignal().wait_until(lock, deadline) == std::cv_status::timeout) {
      // One last test, since the call may have finished just as the deadline passed.
      return doneLocked();
    }
  }
  return true;
}

// Asked for after the thread's locals ended, a queue is made again that lives as long as the
// process: the holder's destructor does not run twice.
ThreadQueue& CurrentQueue() {
  if (!tQueue.queue) {
    auto queue = std::make_shared<ThreadQueue>();
    queue->threadId = GetCurrentThreadId();
    std::lock_guard lock(KernelLock());
    QueuesLocked()[queue->threadId] = queue;
    tQueue.queue = std::move(queue);
  }
  // Tried at every call, so a queue made before the application object existed gets its waker
  // later.
  EnsureWaker(*tQueue.queue);
  return *tQueue.queue;
}

ThreadQueue* CurrentQueueIfAny() { return tQueue.queue.get(); }

bool MessageQueueEnded() { return tQueueEnded; }

// The pointer is good only while the lock is held, since a thread that ends takes its queue out of
// the map.
ThreadQueue* QueueOfThreadLocked(DWORD threadId) {
  auto found = QueuesLocked().find(threadId);
  return found == QueuesLocked().end() ? nullptr : found->second.get();
}

void EnsureMessageQueue() { CurrentQueue(); }

void WakeQueueLocked(ThreadQueue& queue) {
  KernelSignal().notify_all();
  // One pending wake event is enough: ten posts before Qt delivers it still make a single event.
  if (queue.waker && !queue.wakePosted) {
    queue.wakePosted = true;
    QCoreApplication::postEvent(queue.waker, new QEvent(QueueWaker::kWakeEvent));
  }
}

void ServeCalls(ThreadQueue& queue) {
  for (;;) {
    std::shared_ptr<PendingCall> call;
    {
      std::lock_guard lock(KernelLock());
      if (queue.calls.empty()) return;
      call = queue.calls.front();
      // Taken out before it runs, so a nested ServeCalls inside the procedure cannot run it a
      // second time.
      queue.calls.pop_front();
      call->started = true;
    }
    LRESULT result = 0;
    std::exception_ptr error;
    ++tServingSends;
    try {
      THandlerFrame frame;
      result = call->run();
    } catch (...) {
      error = std::current_exception();
    }
    --tServingSends;
    {
      std::lock_guard lock(KernelLock());
      call->result = result;
      if (call->rethrowInCaller) call->error = error;
      call->done = true;
      KernelSignal().notify_all();
    }
    // Reported after the sender has been released, so a slow exception handler does not hold it
    // up.
    if (error && !call->rethrowInCaller) HandleLoopException(error);
  }
}

// Returns when there may be work, not when there surely is: any Qt event or shared signal ends the
// wait, so the caller must look at the queue again.
void WaitForWork(ThreadQueue& queue, HWND window, UINT filterMin, UINT filterMax) {
  if (queue.waker) {
    RearmTimerWake(queue);
    ++queue.pumpDepth;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    --queue.pumpDepth;
    return;
  }
  std::unique_lock lock(KernelLock());
  MSG ignored;
  // Checked under the same lock that the wait gives up, so a message posted in between cannot be
  // missed. Messages outside the filter do not prevent the wait.
  if (!queue.calls.empty() || TakeMessageLocked(queue, ignored, window, filterMin, filterMax, false)) return;
  KernelClock::time_point due = NextTimerDueLocked(queue);
  if (due == KernelClock::time_point::max()) KernelSignal().wait(lock);
  else KernelSignal().wait_until(lock, due);
}

void RearmTimerWake(ThreadQueue& queue) {
  if (!queue.waker) return;
  KernelClock::time_point due;
  {
    std::lock_guard lock(KernelLock());
    due = NextTimerDueLocked(queue);
  }
  if (due == KernelClock::time_point::max()) {
    queue.waker->DisarmTimer();
    return;
  }
  // Rounded up: 2.3 ms left becomes 3, because waking after 2 would find the timer not yet due. An
  // overdue timer gives 0.
  auto delay = std::chrono::ceil<std::chrono::milliseconds>(due - KernelClock::now());
  queue.waker->ArmTimer(static_cast<int>(std::max<int64_t>(0, delay.count())));
}

// The mouse a device gave stays when its window goes (a drag loop's window freed by a call it
// served): as on the desktop, the window beneath the pointer takes it when a loop reads it.
bool KeptForTheWindowBeneath(QueuedMessage& waiting) {
  if (!waiting.input || !IsMouseMessage(waiting.msg.message)) return false;
  waiting.msg.hwnd = nullptr;
  return true;
}

void ForgetWindowInQueues(HWND window) {
  std::lock_guard lock(KernelLock());
  for (auto& [threadId, queue] : QueuesLocked()) {
    std::erase_if(queue->posted, [window](QueuedMessage& waiting) {
      // The window is compared first because KeptForTheWindowBeneath also clears hwnd, which must
      // not happen to another window's messages.
      return waiting.msg.hwnd == window && !KeptForTheWindowBeneath(waiting);
    });
    std::erase_if(queue->timers, [window](const QueueTimer& timer) { return timer.window == window; });
    std::erase_if(queue->calls, [window](const std::shared_ptr<PendingCall>& call) {
      if (call->window != window) return false;
      call->done = true;
      return true;
    });
  }
  KernelSignal().notify_all();
}

bool RunOnThread(DWORD threadId, std::function<void()> call, bool wait) {
  if (threadId == GetCurrentThreadId()) {
    call();
    return true;
  }
  auto pending = std::make_shared<PendingCall>();
  // A waiting caller gets the exception rethrown in its own thread; with nobody waiting,
  // ServeCalls hands it to HandleLoopException.
  pending->rethrowInCaller = wait;
  pending->run = [call = std::move(call)] {
    call();
    return LRESULT(0);
  };
  if (!QueueCall(threadId, pending)) return false;
  if (!wait) return true;
  WaitForCall(pending, KernelClock::time_point::max());
  std::exception_ptr error;
  bool ran = false;
  {
    std::lock_guard lock(KernelLock());
    error = pending->error;
    // Tells a call that ran from one that was marked done because its thread ended first.
    ran = pending->started;
  }
  if (error) std::rethrow_exception(error);
  return ran;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  SendToWindow(window, message, wParam, lParam, INFINITE, result);
  return result;
}

LRESULT SendMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeoutMs,
                           LRESULT* result) {
  LRESULT answer = 0;
  bool sent = SendToWindow(window, message, wParam, lParam, timeoutMs, answer);
  if (result) *result = answer;
  return sent ? 1 : 0;
}

// A count rather than a flag, since serving can nest. Calls queued by RunOnThread count as well.
BOOL InSendMessage() { return tServingSends > 0 ? TRUE : FALSE; }

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard lock(KernelLock());
  ThreadQueue* target = QueueOfThreadLocked(threadId);
  if (!target) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  target->posted.push_back({MSG{nullptr, message, wParam, lParam, GetTickCount(), {}}});
  WakeQueueLocked(*target);
  return TRUE;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) {
    // PostThreadMessage refuses a thread without a queue, so the caller's own is made first.
    EnsureMessageQueue();
    return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
  }
  DWORD owner = WindowOwnerThread(window);
  std::lock_guard lock(KernelLock());
  ThreadQueue* target = owner ? QueueOfThreadLocked(owner) : nullptr;
  if (!target) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  target->posted.push_back({MSG{window, message, wParam, lParam, GetTickCount(), {}}});
  WakeQueueLocked(*target);
  return TRUE;
}

BOOL PostInputMessage(const MSG& msg, TInputRoute route) {
  DWORD owner = WindowOwnerThread(msg.hwnd);
  std::lock_guard lock(KernelLock());
  ThreadQueue* target = owner ? QueueOfThreadLocked(owner) : nullptr;
  if (!target) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The caller's time and point are kept, where PostMessage stamps the current tick count and a
  // zero point.
  target->posted.push_back({msg, route, true});
  WakeQueueLocked(*target);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  ThreadQueue& queue = CurrentQueue();
  std::lock_guard lock(KernelLock());
  // A flag rather than a queued message, so a second call before delivery just replaces the exit
  // code.
  queue.quitPending = true;
  queue.quitCode = exitCode;
  WakeQueueLocked(queue);
}

DWORD InterfaceThreadId() { return static_cast<DWORD>(getpid()); }

namespace {
// The interface thread has its queue from the start, so calls queued for it
// (Synchronize, Queue) are never refused.
const bool kInterfaceQueueMade = (EnsureMessageQueue(), true);
}  // namespace

DWORD GetQueueStatus(UINT flags) {
  ThreadQueue& queue = CurrentQueue();
  std::lock_guard lock(KernelLock());
  UINT waiting = 0;
  if (!queue.calls.empty()) waiting |= QS_SENDMESSAGE;
  if (!queue.posted.empty() || queue.quitPending) waiting |= QS_POSTMESSAGE;
  // Without a timer the due time is the clock's maximum, so this bit stays clear.
  if (NextTimerDueLocked(queue) <= KernelClock::now()) waiting |= QS_TIMER;
  waiting &= flags;
  // With a call and a posted message waiting and both asked for, 0x0040 | 0x0008 gives 0x00480048.
  return (waiting << 16) | waiting;
}
