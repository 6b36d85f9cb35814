#pragma once
// Thread hooks: procedures that see messages before the windows do. Each hook
// type keeps a chain per thread, the newest hook first; a hook passes the
// message on with CallNextHookEx, or stops it by answering non-zero where the
// hook type allows that.
#include <functional>

#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

using ULONG_PTR = uintptr_t;
using HHOOK = struct HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

// Messages of modal loops and menus, given to CallMsgFilter (lParam: MSG*).
// Non-zero: the hook handled the message.
constexpr int WH_MSGFILTER = -1;
// Key messages taken from the queue (wParam: virtual key, lParam: key data).
// Non-zero: the message is dropped.
constexpr int WH_KEYBOARD = 2;
// Every message GetMessage or PeekMessage returns (wParam: PM_REMOVE or
// PM_NOREMOVE, lParam: MSG*, which the hook may change).
constexpr int WH_GETMESSAGE = 3;
// Every sent message before its window sees it (lParam: CWPSTRUCT*, whose
// message and parameters the hook may change).
constexpr int WH_CALLWNDPROC = 4;
// Mouse messages taken from the queue (wParam: message, lParam:
// MOUSEHOOKSTRUCT*). Non-zero: the message is dropped.
constexpr int WH_MOUSE = 7;

constexpr int HC_ACTION = 0;
constexpr int HC_NOREMOVE = 3;

// Codes of CallMsgFilter: where the message was met.
constexpr int MSGF_DIALOGBOX = 0;
constexpr int MSGF_MESSAGEBOX = 1;
constexpr int MSGF_MENU = 2;
constexpr int MSGF_SCROLLBAR = 5;
constexpr int MSGF_NEXTWINDOW = 6;
constexpr int MSGF_USER = 4096;

struct CWPSTRUCT {
  LPARAM lParam = 0;
  WPARAM wParam = 0;
  UINT message = 0;
  HWND hwnd = nullptr;
};

struct MOUSEHOOKSTRUCT {
  POINT pt;
  HWND hwnd = nullptr;
  UINT wHitTestCode = 0;
  ULONG_PTR dwExtraInfo = 0;
};

// Hooks one thread (threadId 0: the calling thread); nullptr with
// ERROR_INVALID_PARAMETER for an unknown type or a missing procedure.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC procedure, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Calls the hook after hook in its chain; 0 at the end of the chain.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Gives msg to the thread's WH_MSGFILTER hooks; TRUE when one handled it.
BOOL CallMsgFilter(MSG* msg, int code);

// A modal loop (RunNestedLoop) whose messages meet the thread's WH_MSGFILTER
// hooks with a code (MSGF_DIALOGBOX ...) before they are dispatched.
bool RunFilteredNestedLoop(const std::function<bool()>& finished, int filterCode);

// Calls the newest hook of a type on the calling thread (0 without hooks).
LRESULT CallHooks(int idHook, int code, WPARAM wParam, LPARAM lParam);
