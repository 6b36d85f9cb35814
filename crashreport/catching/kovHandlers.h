#pragma once
// Registered handlers and the cooperative pausing of the program's threads
// while an exception is handled. Handlers run on the handling thread or,
// when they ask for it, on the main thread through its message window.
#include <cstdint>
#include <functional>

#include "crashreport/core/kovExceptObject.h"
#include "crashreport/core/kovExceptTypes.h"

using TExceptHandler = void (*)(const IKEException& exception, bool& handled);
using TExceptActionHandler = void (*)(TExceptAction action, const IKEException& exception, bool& handled);
// The method forms: a callable bound to its object.
using TExceptHandlerOO = std::function<void(const IKEException& exception, bool& handled)>;
using TExceptActionHandlerOO = std::function<void(TExceptAction action, const IKEException& exception, bool& handled)>;

enum TFireEventType : uint8_t { fetException, fetAction, fetHidden };

// The library's registration operations; the handler lists are read under
// HandlerListLock(). Removal is by the id a registration returns.
int32_t RegisterExceptHandler(TExceptHandler handler, TSyncType sync, TExceptPhase phase);
int32_t RegisterExceptHandlerOO(TExceptHandlerOO handler, TSyncType sync, TExceptPhase phase);
int32_t RegisterActionHandler(TExceptActionHandler handler, TSyncType sync);
int32_t RegisterActionHandlerOO(TExceptActionHandlerOO handler, TSyncType sync);
int32_t RegisterHiddenHandler(TExceptHandler handler, TSyncType sync);
int32_t RegisterHiddenHandlerOO(TExceptHandlerOO handler, TSyncType sync);
void UnregisterHandler(int32_t id);
bool HiddenHandlersRegistered();
// Whether a handler called exit or quick_exit since last asked: its call ended there, and the
// program is to end once the handling is over.
bool TakeEndAskedByHandler();
// Run where the program's end begins (exit, quick_exit, and the library's exit routines, which an
// exit from inside the C library reaches): inside an author's handler the handler's call ends
// there, and on a thread that handler started the thread ends; the end is asked for either way.
void EndHandlerCallIfInOne();

struct TFireHandlersParams {
  TFireEventType eventType = fetException;
  TExceptAction action = eaContinueApplication;
  IKEException exc;
  bool handled = false;
  bool callSync = false;
  bool syncFailed = false;
};
// One pass on the calling thread; true when a handler was called.
bool RunHandlerPass(TFireHandlersParams& params);
// The full firing: synchronised handlers through the main thread's window
// (1500 ms probe answered 777), the fallback on this thread.
void RunRegisteredHandlers(HWND window, TFireEventType type, TExceptAction action, bool& handled,
                           const IKEException& exception);
bool AnySyncHandler(TFireEventType type, const IKEException& exception);
// Whether a handler of the complete-report phase exists.
bool HasCompletePhaseHandler();
// True while registered handlers run on the main thread.
bool MainThreadHandlersRunning();

// The synchronisation window's handler on the main thread (start and stop).
void StartHandlerSync();
void StopHandlerSync();
// The answer of the synchronisation window's handler.
constexpr LRESULT kSyncAnswer = 777;

// Holds the program's threads (but the caller, the main thread and the given
// one) that IsProgramThread accepts, at their next message retrieval; false
// releases them.
void PauseThreads(bool pause, uint32_t leaveRunning);
// Called where a thread retrieves its messages: waits while it is held.
void PauseIfAsked();
bool ReleaseHeldMainThread();
void HoldMainThreadAgain();
// A thread created by code of a module that carries the library.
bool IsProgramThread(uint32_t tid);
// Shut-down: nothing stays held.
void ReleaseAllPaused();
