/*
 * Keeps the thread hooks in one process-wide list, newest first, and walks it to call them.
 * CallHooks starts at the front for the calling thread; a hook that lets others run calls
 * CallNextHookEx, which resumes just behind its own entry. The list is read under its lock, but
 * hook procedures run with the lock released, so they may add or remove hooks themselves.
 */
#include "platform/win/Hooks.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/win/InputQueue.h"
#include "platform/win/Kernel.h"
#include "platform/win/Threads.h"

namespace {

struct HookEntry {
  HHOOK handle = nullptr;
  int type = 0;
  DWORD thread = 0;
  HOOKPROC procedure = nullptr;
};

std::mutex gHookLock;
std::vector<HookEntry> gHooks;  // the newest first
uintptr_t gNextHook = 0x4000;

bool KnownType(int type) {
  return type == WH_MSGFILTER || type == WH_KEYBOARD || type == WH_GETMESSAGE || type == WH_CALLWNDPROC ||
         type == WH_MOUSE;
}

// The first hook of type on thread at or after position from; null at the end.
HookEntry NextHook(int type, DWORD thread, size_t from) {
  // The entry is returned as a copy, so the caller can use it after the lock is gone, whatever
  // happens to the list.
  std::lock_guard lock(gHookLock);
  for (size_t i = from; i < gHooks.size(); ++i)
    if (gHooks[i].type == type && gHooks[i].thread == thread) return gHooks[i];
  return {};
}

LRESULT CallFrom(int type, DWORD thread, size_t from, int code, WPARAM wParam, LPARAM lParam) {
  HookEntry hook = NextHook(type, thread, from);
  return hook.procedure ? hook.procedure(code, wParam, lParam) : 0;
}

}  // namespace

HHOOK SetWindowsHookEx(int idHook, HOOKPROC procedure, HINSTANCE, DWORD threadId) {
  if (!KnownType(idHook) || !procedure) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard lock(gHookLock);
  HHOOK handle = reinterpret_cast<HHOOK>(gNextHook++);
  DWORD thread = threadId ? threadId : GetCurrentThreadId();
  // Inserting in front shifts the positions of older hooks, which is why CallNextHookEx finds its
  // place by handle.
  gHooks.insert(gHooks.begin(), HookEntry{handle, idHook, thread, procedure});
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  std::lock_guard lock(gHookLock);
  auto found =
      std::find_if(gHooks.begin(), gHooks.end(), [hook](const HookEntry& entry) { return entry.handle == hook; });
  if (found == gHooks.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  gHooks.erase(found);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  HookEntry current;
  size_t next = 0;
  {
    std::lock_guard lock(gHookLock);
    auto found =
        std::find_if(gHooks.begin(), gHooks.end(), [hook](const HookEntry& entry) { return entry.handle == hook; });
    if (found == gHooks.end()) return 0;
    current = *found;
    // A hook found at index 1 continues from index 2; NextHook then skips entries of other types
    // and threads.
    next = static_cast<size_t>(found - gHooks.begin()) + 1;
  }
  return CallFrom(current.type, current.thread, next, code, wParam, lParam);
}

LRESULT CallHooks(int idHook, int code, WPARAM wParam, LPARAM lParam) {
  return CallFrom(idHook, GetCurrentThreadId(), 0, code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* msg, int code) {
  TMessageLoopMark loop;
  return CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) != 0 ? TRUE : FALSE;
}
