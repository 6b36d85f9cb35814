#pragma once
// Input through the thread's message queue: key and mouse messages wait among
// the posted ones, with the time and cursor position they happened at, and
// reach their window through the loop that takes them (GetMessage,
// PeekMessage, then DispatchMessage).
#include <cstdint>
#include <functional>

#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

// How a queued input message finds its window as a loop takes it. A device's
// keys and wheel go to the window with the keyboard focus then, not when they
// were given (a key typed ahead follows the focus an access key moved); the
// characters a key types go where that key went.
enum TInputRoute : uint8_t { irAsQueued, irKeyFocus, irWithKey };

// Queues an input message for its window's thread.
BOOL PostInputMessage(const MSG& msg, TInputRoute route = irAsQueued);
// Key and mouse messages (client and non-client).
bool IsInputMessage(UINT message);
// Key messages arrive with their characters already; kept for loops written
// the usual way.
BOOL TranslateMessage(const MSG& msg);
// The time and cursor position (screen; x in the low word) of the message
// last taken from the calling thread's queue.
LONG GetMessageTime();
DWORD GetMessagePos();

// Runs on each input message as it is taken from the queue, before the
// thread hooks see it: the mouse capture and the keyboard focus pick the
// window there, and the key state follows the keys taken.
using TInputRetrieveHook = void (*)(MSG&, TInputRoute);
void SetInputRetrieveHook(TInputRetrieveHook hook);
// Runs as DispatchMessage hands an input message to its window; true when it
// handled the message (the class library's key preview and dialog keys).
using TInputDispatchFilter = std::function<bool(MSG&)>;
void SetInputDispatchFilter(TInputDispatchFilter filter);
// Dispatches the input messages waiting in the calling thread's queue and
// leaves the rest there; stands in for a loop when none is running, passes included.
void DispatchQueuedInput();
// One of the calling thread's message loops is on the stack: inside
// GetMessage, PeekMessage, DispatchMessage or CallMsgFilter, or inside a loop
// marked as running (a modal loop, a menu loop). Input given meanwhile waits
// in the queue for the loop to take it, as the desktop's input does.
bool MessageLoopRunning();
// One of the calling thread's loops is serving Qt's events: code running now runs
// inside a Qt event, and Qt may go on with its objects after it returns.
bool ServingQtEvents();
// Runs at each pass of the calling thread's loops, before a loop takes its next
// message: what a handler left for after its return is done there, once that
// handler is no longer on the stack (see THandlerFrame).
using TLoopPassHook = void (*)();
void SetLoopPassHook(TLoopPassHook hook);
// Marks a message or call being handled by the calling thread while it lives: a
// dispatched message, a message to a control's window, a call from another
// thread, the Qt events a loop gives a turn. Frames nest; each has its own number.
class THandlerFrame {
 public:
  THandlerFrame();
  ~THandlerFrame();
  THandlerFrame(const THandlerFrame&) = delete;
  THandlerFrame& operator=(const THandlerFrame&) = delete;
};
// The number of the innermost frame being handled; 0 outside any.
uint64_t CurrentHandlerFrame();
// Whether the frame numbered frame is still being handled (never for 0).
bool HandlerFrameRunning(uint64_t frame);
// Marks a loop of the calling thread as running while it lives.
class TMessageLoopMark {
 public:
  TMessageLoopMark();
  ~TMessageLoopMark();
  TMessageLoopMark(const TMessageLoopMark&) = delete;
  TMessageLoopMark& operator=(const TMessageLoopMark&) = delete;
};
