#include "crashreport/foundation/kovToolsMsgWindows.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "crashreport/foundation/kovStrings.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"
#include "platform/win/Window.h"

namespace {

constexpr UINT kFirstFreeMessage = 1024;

struct THandlerEntry {
  UINT message;
  TMsgHandler routine;
  TMsgHandlerOO method;
  void* object;
  bool Same(const THandlerEntry& other) const {
    return routine == other.routine && method == other.method && object == other.object;
  }
};

struct TWindowEntry {
  DWORD threadId;
  HWND window;
  String className;
  std::vector<THandlerEntry> handlers;
};

std::mutex gLock;

// Made on first use: the crash library's start, run by a static object of
// the program's main file, makes the first window, and its stop, after the
// other files' static objects are gone, removes it.
std::vector<TWindowEntry>& Windows() {
  static auto* windows = new std::vector<TWindowEntry>;  // never destroyed
  return *windows;
}

TWindowEntry* FindByThread(DWORD threadId) {
  for (TWindowEntry& entry : Windows())
    if (entry.threadId == threadId) return &entry;
  return nullptr;
}

bool IsDispatched(UINT message) {
  static constexpr UINT kSystemMessages[] = {0x11, 0x12, 0x15, 0x16, 0x17, 0x1A, 0x1B, 0x1C, 0x1D,
                                             0x1E, 0x2A, 0x41, 0x48, 0x4A, 0x50, 0x51, 0x54, 0x7E};
  return message >= 0x218 ||
         std::find(std::begin(kSystemMessages), std::end(kSystemMessages), message) != std::end(kSystemMessages);
}

String AsciiText(const AnsiString& text) { return String(text.begin(), text.end()); }

// A class per thread and per copy of this library, as several copies may run in one process.
String ClassNameFor(DWORD threadId) {
  const auto self = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GetThreadMsgWindow));
  return u"kovToolsMsgHandlerWindow" + AsciiText(FmtHexCardA(threadId)) + AsciiText(FmtHexCardA(self));
}

// A hidden tool window of its own class on the calling thread.
TWindowEntry CreateOwnWindow(DWORD threadId) {
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = &ThreadMsgWindowProc;
  windowClass.lpszClassName = ClassNameFor(threadId);
  // A window closed from another thread leaves its class behind; it is taken again.
  WNDCLASS registered;
  if (RegisterClass(windowClass) == 0 && !GetClassInfo(nullptr, windowClass.lpszClassName, registered)) return {};
  HWND window = CreateWindowEx(WS_EX_TOOLWINDOW, windowClass.lpszClassName, String(), WS_POPUP, 0, 0, 0, 0, nullptr, 0,
                               nullptr, 0);
  if (!window) {
    UnregisterClass(windowClass.lpszClassName, nullptr);
    return {};
  }
  return {threadId, window, windowClass.lpszClassName, {}};
}

// A window destroyed by a close request leaves the list, so its thread gets a new one.
void Forget(HWND window) {
  std::lock_guard lock(gLock);
  std::erase_if(Windows(), [window](const TWindowEntry& entry) { return entry.window == window; });
}

}  // namespace

HWND GetThreadMsgWindow(DWORD threadId) {
  const DWORD self = GetCurrentThreadId();
  if (threadId == 0) threadId = self;
  {
    std::lock_guard lock(gLock);
    if (const TWindowEntry* entry = FindByThread(threadId)) return entry->window;
  }
  if (threadId != self) return nullptr;
  TWindowEntry created = CreateOwnWindow(threadId);
  if (!created.window) return nullptr;
  std::lock_guard lock(gLock);
  Windows().push_back(std::move(created));
  return Windows().back().window;
}

UINT AddThreadMsgHandler(TMsgHandler handler, UINT message, DWORD threadId) {
  return AddThreadMsgHandlerEx(handler, message, threadId, nullptr, nullptr);
}

// The platform lets every message through to a window, so no filter needs opening.
UINT AddThreadMsgHandlerEx(TMsgHandler handler, UINT message, DWORD threadId, TMsgHandlerOO method, void* object) {
  const HWND window = GetThreadMsgWindow(threadId);
  if (!window) return 0;
  const THandlerEntry wanted{message, handler, method, object};
  std::lock_guard lock(gLock);
  auto entry =
      std::find_if(Windows().begin(), Windows().end(), [window](const TWindowEntry& e) { return e.window == window; });
  if (entry == Windows().end()) return 0;
  auto& handlers = entry->handlers;
  if (message != 0) {
    const bool duplicate = std::any_of(handlers.begin(), handlers.end(),
                                       [&](const auto& h) { return h.message == message && h.Same(wanted); });
    if (duplicate) return 0;
  } else {
    message = kFirstFreeMessage;
    while (std::any_of(handlers.begin(), handlers.end(), [message](const auto& h) { return h.message == message; }))
      ++message;
  }
  handlers.push_back({message, handler, method, object});
  return message;
}

void RemoveThreadMsgHandler(TMsgHandler handler, UINT message, DWORD threadId) {
  RemoveThreadMsgHandlerEx(handler, message, threadId, nullptr, nullptr);
}

void RemoveThreadMsgHandlerEx(TMsgHandler handler, UINT message, DWORD threadId, TMsgHandlerOO method, void* object) {
  const DWORD self = GetCurrentThreadId();
  if (threadId == 0) threadId = self;
  const THandlerEntry wanted{message, handler, method, object};
  TWindowEntry emptied;
  {
    std::lock_guard lock(gLock);
    TWindowEntry* entry = FindByThread(threadId);
    if (!entry) return;
    auto& handlers = entry->handlers;
    for (size_t i = handlers.size(); i-- > 0;) {
      if (!handlers[i].Same(wanted) || (message != 0 && handlers[i].message != message)) continue;
      handlers[i] = handlers.back();
      handlers.pop_back();
    }
    if (!handlers.empty()) return;
    emptied = std::move(*entry);
    *entry = std::move(Windows().back());
    Windows().pop_back();
  }
  if (!IsWindow(emptied.window)) return;
  if (threadId == self) {
    DestroyWindow(emptied.window);
    UnregisterClass(emptied.className, nullptr);
  } else {
    PostMessage(emptied.window, WM_CLOSE, 0, 0);
  }
}

LRESULT ThreadMsgWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = DefWindowProc(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) Forget(window);
  if (!IsDispatched(message)) return result;
  std::vector<THandlerEntry> handlers;
  {
    std::lock_guard lock(gLock);
    for (const TWindowEntry& entry : Windows())
      if (entry.window == window) handlers = entry.handlers;
  }
  // Handlers run on a copy, outside the lock, so they may add or remove handlers.
  for (const THandlerEntry& h : handlers) {
    if (h.message != message) continue;
    if (h.routine) h.routine(window, message, wParam, lParam, result);
    else if (h.method) h.method(h.object, window, message, wParam, lParam, result);
  }
  return result;
}
