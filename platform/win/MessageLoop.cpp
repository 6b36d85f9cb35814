/*
 * Takes messages from a thread's queue, shows them to the hooks and hands them to window
 * procedures. GetMessage and the nested loop serve pending calls, run the loop pass hook, then
 * take a message or wait for work. TakeMessage holds the kernel lock just while it picks a
 * message; hooks and handlers run without it. Thread-local state records the running loops, the
 * handlers on the stack and the last message taken. A loop in here that meets WM_QUIT posts it
 * again before it returns, so the loop around it ends too.
 */
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <vector>

#include "platform/win/FrameMessages.h"
#include "platform/win/Hooks.h"
#include "platform/win/InputQueue.h"
#include "platform/win/QueueInternal.h"
#include "platform/win/TextFold.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/SystemClock.h"
#include "platform/win/Threads.h"
#include "platform/win/WindowInternal.h"

namespace {

std::atomic<TPreRetrieveHook> gPreRetrieveHook{nullptr};
std::atomic<TLoopPassHook> gLoopPassHook{nullptr};

void RunPreRetrieveHook() {
  if (TPreRetrieveHook hook = gPreRetrieveHook.load()) hook();
}

// A null window matches every message, and a filter of 0 and 0 accepts every number; otherwise
// both ends of the range are included.
bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
  if (window && msg.hwnd != window) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return msg.message >= filterMin && msg.message <= filterMax;
}

void ReportToStandardError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    std::cerr << "Unhandled exception in a message handler: " << exception.what() << '\n';
  } catch (...) {
    std::cerr << "Unhandled exception in a message handler\n";
  }
}

std::mutex gHandlerLock;
TLoopExceptionHandler gLoopExceptionHandler;
std::atomic<TInputRetrieveHook> gInputRetrieveHook{nullptr};
TInputDispatchFilter gInputDispatchFilter;  // interface thread only
thread_local MSG tLastTaken;
thread_local WPARAM tLastKeyDown = 0;
thread_local int tLoopsRunning = 0;
// The numbers of the frames being handled, innermost last (so in rising order).
thread_local std::vector<uint64_t> tHandlerFrames;
// Counts up and is not wound back when a frame ends, so an old frame's number cannot be mistaken
// for a newer one.
thread_local uint64_t tLastHandlerFrame = 0;

void PassLoop() {
  if (TLoopPassHook hook = gLoopPassHook.load()) hook();
}
constexpr UINT kClientPart = 1;  // HTCLIENT

bool IsKeyStrokeMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// The capture and the thread hooks see a message as it is taken from the
// queue; false when a hook dropped it (only a removed message can be dropped).
bool PassRetrieveHooks(MSG& msg, TInputRoute route, bool removed) {
  if (IsInputMessage(msg.message))
    if (TInputRetrieveHook hook = gInputRetrieveHook.load()) hook(msg, route);
  int code = removed ? HC_ACTION : HC_NOREMOVE;
  // The hooks are called before removed is tested, so they also see a message that is just peeked
  // at, but their answer then has no effect.
  if (IsKeyStrokeMessage(msg.message) && CallHooks(WH_KEYBOARD, code, msg.wParam, msg.lParam) && removed) return false;
  if (IsMouseMessage(msg.message)) {
    // Client mouse messages are numbered from WM_MOUSEMOVE up and non-client ones lie below. The
    // latter carry their hit-test code in wParam.
    bool client = msg.message >= WM_MOUSEMOVE;
    MOUSEHOOKSTRUCT info{msg.pt, msg.hwnd, client ? kClientPart : static_cast<UINT>(msg.wParam), 0};
    if (CallHooks(WH_MOUSE, code, msg.message, reinterpret_cast<LPARAM>(&info)) && removed) return false;
  }
  CallHooks(WH_GETMESSAGE, HC_ACTION, removed ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(&msg));
  if (!removed) return true;
  // Stored after the WH_GETMESSAGE hooks, so GetMessageTime and GetMessagePos reflect their
  // changes. A message left in the queue does not alter either.
  tLastTaken = msg;
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) tLastKeyDown = msg.wParam;
  return true;
}

// The next matching message the hooks let through.
bool TakeMessage(ThreadQueue& queue, MSG& msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
  for (;;) {
    TInputRoute route = irAsQueued;
    {
      // The lock ends with this block. Hooks may call functions that take the kernel lock, which
      // would block for ever if it were still held.
      std::lock_guard lock(KernelLock());
      if (!TakeMessageLocked(queue, msg, window, filterMin, filterMax, remove, &route)) return false;
    }
    // A dropped message has already left the queue, so the loop goes on to the next one. WM_QUIT
    // bypasses the hooks and cannot be dropped.
    if (msg.message == WM_QUIT || PassRetrieveHooks(msg, route, remove)) return true;
  }
}

// The oldest input message waiting, taken out of the queue.
bool TakeInputMessage(ThreadQueue& queue, QueuedMessage& taken) {
  std::lock_guard lock(KernelLock());
  // The context menu a right button gives keeps its place behind the button's messages.
  auto found = std::find_if(queue.posted.begin(), queue.posted.end(), [](const QueuedMessage& waiting) {
    return IsInputMessage(waiting.msg.message) || waiting.msg.message == WM_CONTEXTMENU;
  });
  if (found == queue.posted.end()) return false;
  taken = *found;
  queue.posted.erase(found);
  return true;
}

// DispatchMessage without marking a loop: the caller is the loop, or stands in for one.
LRESULT DispatchToWindow(const MSG& msg) {
  THandlerFrame frame;
  // A timer with a callback carries its address in lParam. This comes before the window test, so
  // such a timer works without a window.
  if (msg.message == WM_TIMER && msg.lParam != 0) {
    reinterpret_cast<TIMERPROC>(msg.lParam)(msg.hwnd, WM_TIMER, msg.wParam, GetTickCount());
    return 0;
  }
  if (!msg.hwnd || WindowOwnerThread(msg.hwnd) != GetCurrentThreadId()) return 0;
  if (IsInputMessage(msg.message) && gInputDispatchFilter) {
    // The filter gets a copy; what it changes there does not reach the window procedure below.
    MSG filtered = msg;
    if (gInputDispatchFilter(filtered)) return 0;
  }
  return InvokeWindowProcedure(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Hands an exception from a handler to HandleLoopException, so the loop can go on with the next
// message. DispatchMessage does without this and lets exceptions through to its caller.
void DispatchGuarded(const MSG& msg) {
  try {
    DispatchToWindow(msg);
  } catch (...) {
    HandleLoopException(std::current_exception());
  }
}

// Gives the thread's Qt events a turn without waiting.
void PumpQtEvents(ThreadQueue& queue) {
  if (!queue.waker) return;
  THandlerFrame frame;  // Qt may call a handler directly
  // ServingQtEvents reads this. It is a count and not a flag because a Qt event may run a loop
  // that pumps events again.
  ++queue.pumpDepth;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  --queue.pumpDepth;
}

}  // namespace

bool TakeMessageLocked(ThreadQueue& queue, MSG& msg, HWND window, UINT filterMin, UINT filterMax, bool remove,
                       TInputRoute* route) {
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!Matches(it->msg, window, filterMin, filterMax)) continue;
    msg = it->msg;
    if (route) *route = it->route;
    if (remove) queue.posted.erase(it);
    return true;
  }
  // Quit waits until the posted queue is empty, including messages the filter passes over; a
  // message left there by the filter holds it back. Once due, it is delivered whatever the filter
  // says, and ahead of timers.
  if (queue.quitPending && queue.posted.empty()) {
    msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {}};
    if (remove) queue.quitPending = false;
    return true;
  }
  return TakeDueTimerLocked(queue, msg, window, filterMin, filterMax, remove);
}

void SetPreRetrieveHook(TPreRetrieveHook hook) { gPreRetrieveHook = hook; }

BOOL GetMessage(MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
  TMessageLoopMark loop;
  RunPreRetrieveHook();
  ThreadQueue& queue = CurrentQueue();
  for (;;) {
    ServeCalls(queue);
    PassLoop();
    if (TakeMessage(queue, msg, window, filterMin, filterMax, true)) return msg.message == WM_QUIT ? FALSE : TRUE;
    // Created after PassLoop and closed before the next one, so the pass hook runs when the
    // handlers served during the wait are off the stack.
    THandlerFrame frame;  // the Qt events served while waiting
    WaitForWork(queue, window, filterMin, filterMax);
  }
}

BOOL PeekMessage(MSG& msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  TMessageLoopMark loop;
  RunPreRetrieveHook();
  ThreadQueue& queue = CurrentQueue();
  // Qt events go first, so that messages their handlers post can be taken by this same call.
  PumpQtEvents(queue);
  ServeCalls(queue);
  PassLoop();
  bool remove = (removeFlags & PM_REMOVE) != 0;
  return TakeMessage(queue, msg, window, filterMin, filterMax, remove) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG& msg) {
  TMessageLoopMark loop;
  return DispatchToWindow(msg);
}

BOOL TranslateMessage(const MSG& msg) { return IsKeyStrokeMessage(msg.message) ? TRUE : FALSE; }

LONG GetMessageTime() { return static_cast<LONG>(tLastTaken.time); }

DWORD GetMessagePos() {
  // The casts to WORD keep a negative coordinate from spilling into the other half: x = -5 and y =
  // 10 give 0xFFFB and 0x000A, together 0x000AFFFB.
  return (static_cast<DWORD>(static_cast<WORD>(tLastTaken.pt.y)) << 16) | static_cast<WORD>(tLastTaken.pt.x);
}

bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= WM_MOUSEHWHEEL) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

bool IsInputMessage(UINT message) {
  return IsMouseMessage(message) || (message >= WM_KEYDOWN && message <= WM_SYSDEADCHAR);
}

WPARAM LastKeyDownTaken() { return tLastKeyDown; }

void SetInputRetrieveHook(TInputRetrieveHook hook) { gInputRetrieveHook = hook; }

void SetInputDispatchFilter(TInputDispatchFilter filter) { gInputDispatchFilter = std::move(filter); }

void DispatchQueuedInput() {
  ThreadQueue& queue = CurrentQueue();
  QueuedMessage taken;
  for (;;) {
    // Also runs before the pass that finds nothing, so work left by the last handler is done
    // before the return.
    PassLoop();
    if (!TakeInputMessage(queue, taken)) return;
    if (PassRetrieveHooks(taken.msg, taken.route, true)) DispatchGuarded(taken.msg);
  }
}

TMessageLoopMark::TMessageLoopMark() { ++tLoopsRunning; }

TMessageLoopMark::~TMessageLoopMark() { --tLoopsRunning; }

bool MessageLoopRunning() { return tLoopsRunning > 0; }

bool ServingQtEvents() {
  ThreadQueue* queue = CurrentQueueIfAny();
  return queue && queue->pumpDepth > 0;
}

// The number is raised before use, so the first frame is 1 and 0 stays free to mean none.
THandlerFrame::THandlerFrame() { tHandlerFrames.push_back(++tLastHandlerFrame); }

THandlerFrame::~THandlerFrame() { tHandlerFrames.pop_back(); }

uint64_t CurrentHandlerFrame() { return tHandlerFrames.empty() ? 0 : tHandlerFrames.back(); }

bool HandlerFrameRunning(uint64_t frame) {
  // The search relies on the rising order of the numbers. If frame 2 has ended inside frame 1, the
  // next is 3, the list holds 1 and 3, and asking for 2 gives false.
  return frame != 0 && std::binary_search(tHandlerFrames.begin(), tHandlerFrames.end(), frame);
}

void SetLoopPassHook(TLoopPassHook hook) { gLoopPassHook = hook; }

bool ProcessMessages() {
  TMessageLoopMark loop;
  MSG msg;
  while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // PeekMessage has cleared the pending quit, so it is posted again for the loop outside;
      // false tells the caller to stop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    DispatchGuarded(msg);
  }
  return true;
}

// Filter codes start at 0, so -1 turns the WH_MSGFILTER step off.
bool RunNestedLoop(const std::function<bool()>& finished) { return RunFilteredNestedLoop(finished, -1); }

bool RunFilteredNestedLoop(const std::function<bool()>& finished, int filterCode) {
  TMessageLoopMark loop;
  ThreadQueue& queue = CurrentQueue();
  while (!finished()) {
    ServeCalls(queue);
    // A call just served may have met the condition. Without this second test the loop could wait
    // for a message that does not come.
    if (finished()) break;
    PassLoop();
    MSG msg;
    if (!TakeMessage(queue, msg, nullptr, 0, 0, true)) {
      THandlerFrame frame;
      WaitForWork(queue);
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    // A message handled by a filter hook is not dispatched; the loop goes straight back to its
    // condition.
    if (filterCode >= 0 && CallMsgFilter(&msg, filterCode)) continue;
    DispatchGuarded(msg);
  }
  return true;
}

// Empties the queue and returns without waiting, since Qt's own loop is the one that waits here.
void DispatchQueuedFromQt(ThreadQueue& queue) {
  TMessageLoopMark loop;
  for (;;) {
    PassLoop();
    MSG msg;
    if (!TakeMessage(queue, msg, nullptr, 0, 0, true)) return;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchGuarded(msg);
  }
}

void SetLoopExceptionHandler(TLoopExceptionHandler handler) {
  std::lock_guard lock(gHandlerLock);
  gLoopExceptionHandler = std::move(handler);
}

void HandleLoopException(std::exception_ptr error) {
  TLoopExceptionHandler handler;
  {
    std::lock_guard lock(gHandlerLock);
    // Copied under the lock and called outside it, so a handler may itself call
    // SetLoopExceptionHandler without blocking.
    handler = gLoopExceptionHandler;
  }
  if (handler) handler(error);
  else ReportToStandardError(error);
}

UINT RegisterWindowMessage(const String& name) {
  static std::mutex lock;
  static std::map<String, UINT> numbers;
  if (name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard guard(lock);
  auto [it, inserted] = numbers.try_emplace(FoldCase(name), 0);
  // The size already counts the new entry, so the first name gets REGISTERED_MESSAGE_FIRST + 0 and
  // the second + 1. Names that differ just in case share a number.
  if (inserted) it->second = REGISTERED_MESSAGE_FIRST + static_cast<UINT>(numbers.size() - 1);
  return it->second;
}
