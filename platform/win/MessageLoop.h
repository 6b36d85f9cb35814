#pragma once
// Sending and posting messages, the per-thread message queue, message loops,
// timers and registered message numbers.
//
// Each thread that owns a window has one queue. On the interface thread the
// queue is driven by Qt's event loop: GetMessage waits inside Qt, so Qt's own
// events keep flowing, and a Qt-run loop that is not one of ours (a dialog's
// exec, the application's exec) still dispatches posted messages and timers.
// Calls sent from other threads are served wherever the owning thread waits:
// in GetMessage, PeekMessage, nested loops, and while it waits in a send.
#include <exception>
#include <functional>

#include "platform/rtl/RtlTypes.h"
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

// On the owning thread a direct call of the procedure; from another thread
// the call is queued for the owner and the sender waits until it has run.
// 0 when the window is invalid or is destroyed before the call runs.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
// Like SendMessage, giving up after timeoutMs. A call that has not started by
// then is withdrawn. Returns 0 on time-out (ERROR_TIMEOUT) or for an invalid
// window, else non-zero with the procedure's answer in *result.
LRESULT SendMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           LRESULT* result);
// True while the current thread runs a call sent from another thread.
BOOL InSendMessage();

constexpr UINT QS_POSTMESSAGE = 0x0008;
constexpr UINT QS_TIMER = 0x0010;
constexpr UINT QS_SENDMESSAGE = 0x0040;
// The kinds of input waiting for the calling thread, in both words (the low
// word does not track "new since the last call" here).
DWORD GetQueueStatus(UINT flags);

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// WM_QUIT is delivered once the queue holds no other posted message.
void PostQuitMessage(int exitCode);

// Waits for a message; FALSE for WM_QUIT. A null window and a 0..0 range take
// every message.
BOOL GetMessage(MSG& msg, HWND window, UINT filterMin, UINT filterMax);
// Runs first in every GetMessage and PeekMessage of every thread: the crash
// library holds threads there while it builds a report. nullptr removes it.
using TPreRetrieveHook = void (*)();
void SetPreRetrieveHook(TPreRetrieveHook hook);
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
BOOL PeekMessage(MSG& msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
LRESULT DispatchMessage(const MSG& msg);

// Dispatches everything that is waiting, then returns. A WM_QUIT met on the
// way stays pending for the outer loop; the result is then false.
bool ProcessMessages();
// A nested (modal) loop: dispatches until finished() holds, checked after
// every message and every served call. On WM_QUIT it re-posts the quit for
// the outer loop and returns false.
bool RunNestedLoop(const std::function<bool()>& finished);
// True once the calling thread's queue has gone with its thread-locals: on the main thread, from
// the start of exit on (static destructors, exit routines). A loop run then works on a new queue
// that no window or timer of the program knows.
bool MessageQueueEnded();

// What our loops do with an exception a handler lets escape; by default the
// message goes to the standard error stream and the loop goes on.
using TLoopExceptionHandler = std::function<void(std::exception_ptr)>;
void SetLoopExceptionHandler(TLoopExceptionHandler handler);
void HandleLoopException(std::exception_ptr error);

// Same name (ignoring case), same number, from 0xC000 upwards; 0 for "".
UINT RegisterWindowMessage(const String& name);

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
// Timers belong to the window's thread, which must be the caller. WM_TIMER
// is produced when the queue holds nothing else, at most one per timer
// waiting at a time. Setting an existing id restarts it. With a null window
// the id is chosen and returned.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc);
BOOL KillTimer(HWND window, UINT_PTR id);

// The thread whose queue runs the interface: the process's first thread.
DWORD InterfaceThreadId();
