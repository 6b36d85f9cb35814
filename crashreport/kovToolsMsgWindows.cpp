/*
 * Keeps a registry of one message window per thread and the handlers attached to it. Adding a
 * handler creates the calling thread's window when needed, ThreadMsgWindowProc passes messages to
 * the handlers, and removing the last handler closes the window. gLock guards gWindows; backend
 * calls and handlers run outside it, so they can come back into these functions without deadlock.
 */
#include "crashreport/kovToolsMsgWindows.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

// Numbers handed out from here on are above the 0x218 limit in IsDispatched, so they always reach
// their handlers.
constexpr uint32_t kFirstFreeMessage = 1024;

struct THandlerEntry {
  uint32_t message;
  TMsgHandler routine;
  TMsgHandlerOO method;
  void* object;
  // Leaves the message number out, so that removal with message 0 can match a handler under every
  // number it has.
  bool Same(const THandlerEntry& other) const {
    return routine == other.routine && method == other.method && object == other.object;
  }
};

struct TWindowEntry {
  uint32_t threadId;
  TMsgWindow window;
  std::vector<THandlerEntry> handlers;
};

class TStandaloneBackend : public IMsgWindowBackend {
 public:
  // Counts up before returning, so the first handle is 0x10001 and 0 remains free to mean failure.
  TMsgWindow CreateMsgWindow() override { return ++FNext; }
  void DestroyMsgWindow(TMsgWindow) override {}
  void PostClose(TMsgWindow) override {}
  void AllowMessageThroughFilter(TMsgWindow, uint32_t) override {}

 private:
  std::atomic<TMsgWindow> FNext{0x10000};
};

std::mutex gLock;
std::vector<TWindowEntry> gWindows;
TStandaloneBackend gStandalone;
std::atomic<IMsgWindowBackend*> gBackend{&gStandalone};
std::atomic<uint32_t> gNextThreadId{1};

TWindowEntry* FindByThread(uint32_t threadId) {
  for (TWindowEntry& entry : gWindows)
    if (entry.threadId == threadId) return &entry;
  return nullptr;
}

// Other numbers get the default result from ThreadMsgWindowProc, even when a handler is registered
// for them.
bool IsDispatched(uint32_t message) {
  static constexpr uint32_t kSystemMessages[] = {0x11, 0x12, 0x15, 0x16, 0x17, 0x1A,
                                                 0x1B, 0x1C, 0x1D, 0x1E, 0x2A, 0x41,
                                                 0x48, 0x4A, 0x50, 0x51, 0x54, 0x7E};
  return message >= 0x218 || std::find(std::begin(kSystemMessages), std::end(kSystemMessages),
                                       message) != std::end(kSystemMessages);
}

}  // namespace

void SetMsgWindowBackend(IMsgWindowBackend* backend) {
  // The pointer is stored without ownership, so a backend must outlive its use here. Null brings
  // back the standalone one.
  gBackend = backend ? backend : &gStandalone;
}

uint32_t CurrentThreadId() {
  // Numbers are this library's own, given at a thread's first call and starting at 1, so 0 can
  // stand for the calling thread. They are not system thread ids.
  thread_local const uint32_t id = gNextThreadId++;
  return id;
}

TMsgWindow GetThreadMsgWindow(uint32_t threadId) {
  const uint32_t self = CurrentThreadId();
  if (threadId == 0) threadId = self;
  {
    std::lock_guard lock(gLock);
    if (const TWindowEntry* entry = FindByThread(threadId)) return entry->window;
  }
  if (threadId != self) return 0;
  // The lock is released while the backend works. No second entry can appear meanwhile from
  // another thread, because a thread adds only its own.
  const TMsgWindow window = gBackend.load()->CreateMsgWindow();
  if (window == 0) return 0;
  std::lock_guard lock(gLock);
  gWindows.push_back({threadId, window, {}});
  return window;
}

uint32_t AddThreadMsgHandler(TMsgHandler handler, uint32_t message, uint32_t threadId) {
  return AddThreadMsgHandlerEx(handler, message, threadId, nullptr, nullptr);
}

uint32_t AddThreadMsgHandlerEx(TMsgHandler handler, uint32_t message, uint32_t threadId,
                               TMsgHandlerOO method, void* object) {
  const TMsgWindow window = GetThreadMsgWindow(threadId);
  if (window == 0) return 0;
  const THandlerEntry wanted{message, handler, method, object};
  {
    std::lock_guard lock(gLock);
    // The window is looked up again because the lock was free since GetThreadMsgWindow, and
    // another thread may have removed the entry.
    auto entry = std::find_if(gWindows.begin(), gWindows.end(),
                              [window](const TWindowEntry& e) { return e.window == window; });
    if (entry == gWindows.end()) return 0;
    auto& handlers = entry->handlers;
    if (message != 0) {
      const bool duplicate = std::any_of(handlers.begin(), handlers.end(), [&](const auto& h) {
        return h.message == message && h.Same(wanted);
      });
      if (duplicate) return 0;
    } else {
      message = kFirstFreeMessage;
      // Takes the lowest number unused in this window: with 1024 and 1025 taken, the result is
      // 1026. Other windows may use the same number.
      while (std::any_of(handlers.begin(), handlers.end(),
                         [message](const auto& h) { return h.message == message; }))
        ++message;
    }
    handlers.push_back({message, handler, method, object});
  }
  gBackend.load()->AllowMessageThroughFilter(window, message);
  return message;
}

void RemoveThreadMsgHandler(TMsgHandler handler, uint32_t message, uint32_t threadId) {
  RemoveThreadMsgHandlerEx(handler, message, threadId, nullptr, nullptr);
}

void RemoveThreadMsgHandlerEx(TMsgHandler handler, uint32_t message, uint32_t threadId,
                              TMsgHandlerOO method, void* object) {
  const uint32_t self = CurrentThreadId();
  if (threadId == 0) threadId = self;
  const THandlerEntry wanted{message, handler, method, object};
  TMsgWindow emptied = 0;
  {
    std::lock_guard lock(gLock);
    TWindowEntry* entry = FindByThread(threadId);
    if (!entry) return;
    auto& handlers = entry->handlers;
    // Runs backwards because a removed entry is replaced by the last one; that one has already
    // been checked, so nothing is skipped.
    for (size_t i = handlers.size(); i-- > 0;) {
      if (!handlers[i].Same(wanted) || (message != 0 && handlers[i].message != message)) continue;
      handlers[i] = handlers.back();
      handlers.pop_back();
    }
    if (!handlers.empty()) return;
    // Read before the entry is overwritten. The registry forgets the window first, and only then
    // is it closed, outside the lock.
    emptied = entry->window;
    *entry = gWindows.back();
    gWindows.pop_back();
  }
  // A window is destroyed by the thread that owns it; for another thread's window a close request
  // is posted instead.
  if (threadId == self)
    gBackend.load()->DestroyMsgWindow(emptied);
  else
    gBackend.load()->PostClose(emptied);
}

TMsgResult ThreadMsgWindowProc(TMsgWindow window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam, TMsgResult defaultResult) {
  // Handlers share this value by reference, so each sees what the previous one left and the last
  // change is returned.
  TMsgResult result = defaultResult;
  if (!IsDispatched(message)) return result;
  std::vector<THandlerEntry> handlers;
  {
    std::lock_guard lock(gLock);
    for (const TWindowEntry& entry : gWindows)
      if (entry.window == window) handlers = entry.handlers;
  }
  // Handlers run on a copy, outside the lock, so they may add or remove handlers.
  for (const THandlerEntry& h : handlers) {
    if (h.message != message) continue;
    if (h.routine)
      h.routine(window, message, wParam, lParam, result);
    else if (h.method)
      h.method(h.object, window, message, wParam, lParam, result);
  }
  return result;
}
