#include <QCoreApplication>
#include <atomic>
#include <iostream>
#include <map>

#include "platform/win/TextFold.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/SystemClock.h"
#include "platform/win/Threads.h"
#include "platform/win/WindowInternal.h"

namespace {

std::atomic<TPreRetrieveHook> gPreRetrieveHook{nullptr};

void RunPreRetrieveHook() {
  if (TPreRetrieveHook hook = gPreRetrieveHook.load()) hook();
}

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

void DispatchGuarded(const MSG& msg) {
  try {
    DispatchMessage(msg);
  } catch (...) {
    HandleLoopException(std::current_exception());
  }
}

// Gives the thread's Qt events a turn without waiting.
void PumpQtEvents(ThreadQueue& queue) {
  if (!queue.waker) return;
  ++queue.pumpDepth;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  --queue.pumpDepth;
}

}  // namespace

bool TakeMessageLocked(ThreadQueue& queue, MSG& msg, HWND window, UINT filterMin, UINT filterMax,
                       bool remove) {
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!Matches(*it, window, filterMin, filterMax)) continue;
    msg = *it;
    if (remove) queue.posted.erase(it);
    return true;
  }
  if (queue.quitPending && queue.posted.empty()) {
    msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {}};
    if (remove) queue.quitPending = false;
    return true;
  }
  return TakeDueTimerLocked(queue, msg, window, filterMin, filterMax, remove);
}

void SetPreRetrieveHook(TPreRetrieveHook hook) { gPreRetrieveHook = hook; }

BOOL GetMessage(MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
  RunPreRetrieveHook();
  ThreadQueue& queue = CurrentQueue();
  for (;;) {
    ServeCalls(queue);
    {
      std::lock_guard lock(KernelLock());
      if (TakeMessageLocked(queue, msg, window, filterMin, filterMax, true))
        return msg.message == WM_QUIT ? FALSE : TRUE;
    }
    WaitForWork(queue, window, filterMin, filterMax);
  }
}

BOOL PeekMessage(MSG& msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  RunPreRetrieveHook();
  ThreadQueue& queue = CurrentQueue();
  PumpQtEvents(queue);
  ServeCalls(queue);
  std::lock_guard lock(KernelLock());
  bool remove = (removeFlags & PM_REMOVE) != 0;
  return TakeMessageLocked(queue, msg, window, filterMin, filterMax, remove) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG& msg) {
  if (msg.message == WM_TIMER && msg.lParam != 0) {
    reinterpret_cast<TIMERPROC>(msg.lParam)(msg.hwnd, WM_TIMER, msg.wParam, GetTickCount());
    return 0;
  }
  if (!msg.hwnd || WindowOwnerThread(msg.hwnd) != GetCurrentThreadId()) return 0;
  return InvokeWindowProcedure(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

bool ProcessMessages() {
  MSG msg;
  while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    DispatchGuarded(msg);
  }
  return true;
}

bool RunNestedLoop(const std::function<bool()>& finished) {
  ThreadQueue& queue = CurrentQueue();
  while (!finished()) {
    ServeCalls(queue);
    if (finished()) break;
    MSG msg;
    bool taken = false;
    {
      std::lock_guard lock(KernelLock());
      taken = TakeMessageLocked(queue, msg, nullptr, 0, 0, true);
    }
    if (!taken) {
      WaitForWork(queue);
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    DispatchGuarded(msg);
  }
  return true;
}

void DispatchQueuedFromQt(ThreadQueue& queue) {
  for (;;) {
    MSG msg;
    {
      std::lock_guard lock(KernelLock());
      if (!TakeMessageLocked(queue, msg, nullptr, 0, 0, true)) return;
    }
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
    handler = gLoopExceptionHandler;
  }
  if (handler)
    handler(error);
  else
    ReportToStandardError(error);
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
  if (inserted) it->second = REGISTERED_MESSAGE_FIRST + static_cast<UINT>(numbers.size() - 1);
  return it->second;
}
