#pragma once
// Per-thread hidden message windows with registered message handlers, on the
// platform's window layer: each thread's window is a real window of a class
// of its own, whose procedure hands the system's and registered messages to
// the handlers.
#include <cstdint>

#include "platform/win/WinTypes.h"

// A plain routine, or a method given as code and object.
using TMsgHandler = void (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
using TMsgHandlerOO = void (*)(void* object, HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The thread's window (0 for the calling thread, ids as GetCurrentThreadId
// gives them), created on first use by the calling thread; nullptr when it
// does not exist and cannot be created here.
HWND GetThreadMsgWindow(DWORD threadId = 0);
// The message number used (the first free one from 1024 when 0 is given),
// or 0 when nothing was registered.
UINT AddThreadMsgHandler(TMsgHandler handler, UINT message, DWORD threadId = 0);
UINT AddThreadMsgHandlerEx(TMsgHandler handler, UINT message, DWORD threadId, TMsgHandlerOO method, void* object);
// Removes matching entries (any message when 0); the window goes with its
// last handler: destroyed on its own thread, asked to close (WM_CLOSE) from
// another.
void RemoveThreadMsgHandler(TMsgHandler handler, UINT message = 0, DWORD threadId = 0);
void RemoveThreadMsgHandlerEx(TMsgHandler handler, UINT message, DWORD threadId, TMsgHandlerOO method, void* object);

// The windows' procedure: the default procedure's result, then, for the
// system's session, power, device and registered messages, every matching
// handler in order of registration.
LRESULT ThreadMsgWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
