#pragma once
// Per-thread hidden message windows with registered message handlers. The
// windows are this library's own; a backend creates and destroys them, so
// the registry can sit on the platform's window system or stand alone.
#include <cstdint>

using TMsgWindow = uintptr_t;
using TMsgResult = intptr_t;

// A plain routine, or a method given as code and object.
using TMsgHandler = void (*)(TMsgWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                             TMsgResult& result);
using TMsgHandlerOO = void (*)(void* object, TMsgWindow window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam, TMsgResult& result);

class IMsgWindowBackend {
 public:
  virtual ~IMsgWindowBackend() = default;
  // A new hidden window owned by the calling thread; 0 when none can be made.
  virtual TMsgWindow CreateMsgWindow() = 0;
  virtual void DestroyMsgWindow(TMsgWindow window) = 0;
  // Asks a window of another thread to close itself.
  virtual void PostClose(TMsgWindow window) = 0;
  virtual void AllowMessageThroughFilter(TMsgWindow window, uint32_t message) = 0;
};

// Without a backend, windows are plain numbered handles.
void SetMsgWindowBackend(IMsgWindowBackend* backend);

uint32_t CurrentThreadId();

// The thread's window (0 for the calling thread), created on first use by
// the calling thread; 0 when it does not exist and cannot be created here.
TMsgWindow GetThreadMsgWindow(uint32_t threadId = 0);
// The message number used (the first free one from 1024 when 0 is given),
// or 0 when nothing was registered.
uint32_t AddThreadMsgHandler(TMsgHandler handler, uint32_t message, uint32_t threadId = 0);
uint32_t AddThreadMsgHandlerEx(TMsgHandler handler, uint32_t message, uint32_t threadId,
                               TMsgHandlerOO method, void* object);
// Removes matching entries (any message when 0); the window goes with its last handler.
void RemoveThreadMsgHandler(TMsgHandler handler, uint32_t message = 0, uint32_t threadId = 0);
void RemoveThreadMsgHandlerEx(TMsgHandler handler, uint32_t message, uint32_t threadId,
                              TMsgHandlerOO method, void* object);

// The window procedure: the default result, then, for the system's session,
// power, device and registered messages, every matching handler in order.
TMsgResult ThreadMsgWindowProc(TMsgWindow window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam, TMsgResult defaultResult = 0);
