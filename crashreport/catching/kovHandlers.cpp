#include "crashreport/catching/kovHandlers.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovFaultGuard.h"
#include "crashreport/catching/kovThreadHooks.h"
#include "crashreport/foundation/kovToolsMsgWindows.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/MessageLoop.h"

namespace {

struct THandlerEntry {
  int32_t id = 0;
  TFireEventType type = fetException;
  TSyncType sync = stDontSync;
  TExceptPhase phase = epNotHandledYet;
  bool method = false;
  TExceptHandlerOO except;        // exception and hidden-exception handlers
  TExceptActionHandlerOO action;  // action handlers
};

// Never destroyed: the handling may run from static destructors after main, when
// the library's objects would otherwise be gone. Under HandlerListLock().
std::vector<THandlerEntry>& Handlers() {
  static auto* entries = new std::vector<THandlerEntry>;
  return *entries;
}

int32_t gNextId = 1;
std::atomic<bool> gMainThreadHandlers{false};
std::atomic<HWND> gSyncWindow{nullptr};
std::atomic<UINT> gSyncMessage{0};

int32_t Add(THandlerEntry entry) {
  std::lock_guard lock(HandlerListLock());
  entry.id = gNextId++;
  Handlers().push_back(std::move(entry));
  return Handlers().back().id;
}

THandlerEntry Plain(TFireEventType type, TSyncType sync, TExceptPhase phase) {
  THandlerEntry entry;
  entry.type = type;
  entry.sync = sync;
  entry.phase = phase;
  return entry;
}

bool TakesPart(const THandlerEntry& entry, const TFireHandlersParams& params) {
  if (entry.type != params.eventType) return false;
  if ((entry.sync != stDontSync) != params.callSync) return false;
  if (params.syncFailed && entry.sync != stTrySyncCallAlways) return false;
  return params.eventType != fetException || entry.phase == params.exc->GetPhase();
}

// Set while an author's handler runs on this thread, and once one asked for the program's end.
thread_local int tInHandler = 0;
std::atomic<bool> gEndAskedByHandler{false};
// The thread an author's handler runs on, while it runs.
std::atomic<uint32_t> gHandlerCallTid{0};

void CallGuarded(const THandlerEntry& entry, TFireHandlersParams& params) {
  ++tInHandler;
  const uint32_t outerCall = gHandlerCallTid.exchange(CurrentThreadTid());
  const TScopeExit left([outerCall] {
    gHandlerCallTid = outerCall;
    --tInHandler;
  });
  try {
    // A handler that faults ends as one that raised.
    RunFaultGuarded([&] {
      if (params.eventType == fetAction) entry.action(params.action, params.exc, params.handled);
      else entry.except(params.exc, params.handled);
    });
  } catch (...) {
    // A handler's fault does not reach the handling.
  }
}

using TEndRoutine = void (*)(int);

TEndRoutine RealEndRoutine(const char* name) {
  auto* real = reinterpret_cast<TEndRoutine>(dlsym(RTLD_NEXT, name));
  return real ? real : std::_Exit;
}

TEndRoutine RealExit() {
  static const TEndRoutine real = RealEndRoutine("exit");
  return real;
}

TEndRoutine RealQuickExit() {
  static const TEndRoutine real = RealEndRoutine("quick_exit");
  return real;
}

// Looked up as the program loads: an end may begin while another thread holds the loader's lock.
__attribute__((constructor)) void LookUpEndRoutines() {
  RealExit();
  RealQuickExit();
}

using TThreadEnd = void (*)(void*);

TThreadEnd RealThreadEnd() {
  static const auto real = reinterpret_cast<TThreadEnd>(dlsym(RTLD_NEXT, "pthread_exit"));
  return real;
}

__attribute__((constructor)) void LookUpThreadEnd() { RealThreadEnd(); }

bool StartedByHandlerCall() {
  const uint32_t creator = ThreadCreatorTid();
  return creator != 0 && creator == gHandlerCallTid;
}

}  // namespace

// An end asked for inside a handler, or on a thread it started and may join, would wait for the
// handling that waits for the handler: the handler's call (or that thread) ends there instead, as
// if it had raised, and the handling ends the program once its report is made.
void EndHandlerCallIfInOne() {
  if (tInHandler > 0) {
    gEndAskedByHandler = true;
    JumpToFaultGuard();
  }
  if (!StartedByHandlerCall()) return;
  gEndAskedByHandler = true;
  // Ended without unwinding: an unwinding could not pass the end routine that called this. Its
  // joiner still sees it end.
  EndThreadAtOnce();
}

namespace {

// The method list, then the plain list; stopAtHandled ends a list (and skips
// the plain one) at the first handler that sets handled.
bool CallLists(const std::vector<THandlerEntry>& entries, TFireHandlersParams& params, bool stopAtHandled) {
  bool called = false;
  for (bool methods : {true, false}) {
    if (stopAtHandled && params.handled) break;
    for (const THandlerEntry& entry : entries) {
      if (entry.method != methods || !TakesPart(entry, params)) continue;
      CallGuarded(entry, params);
      called = true;
      if (stopAtHandled && params.handled) break;
    }
  }
  return called;
}

void SyncWindowHandler(HWND, UINT, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  PauseIfAsked();
  if (wParam == 0) RunHandlerPass(*reinterpret_cast<TFireHandlersParams*>(lParam));
  result = kSyncAnswer;
}

bool SendToMainThread(TFireHandlersParams& params) {
  const HWND window = gSyncWindow;
  const UINT message = gSyncMessage;
  LRESULT answer = 0;
  if (!SendMessageTimeout(window, message, 1, 0, SMTO_NORMAL, 1500, &answer) || answer != kSyncAnswer) return false;
  answer = 0;
  return SendMessageTimeout(window, message, 0, reinterpret_cast<LPARAM>(&params), SMTO_NORMAL, 0x7FFFFFFE, &answer) &&
         answer == kSyncAnswer;
}

bool SynchronisedPass(TFireHandlersParams& params, bool wasCalled) {
  if ((params.handled && wasCalled) || !gSyncWindow || !AnySyncHandler(params.eventType, params.exc)) return false;
  params.callSync = true;
  bool synced = false;
  if (params.exc->GetExceptType() != etFrozen) {
    const bool released = params.exc->SuspendThreads() && ReleaseHeldMainThread();
    synced = SendToMainThread(params);
    if (released) HoldMainThreadAgain();
  }
  if (!synced) {
    params.syncFailed = true;
    RunHandlerPass(params);
  }
  return true;
}

// Pause state.
std::mutex gPauseLock;
// Made on first use, as the library may start before this file's static objects are made.
std::condition_variable& PauseChanged() {
  static std::condition_variable changed;
  return changed;
}
bool gPauseUsed = false;
bool gHoldMain = false, gHoldOthers = false;
std::vector<uint32_t> gPaused;

bool SameModule(const void* a, const void* b) {
  Dl_info first{}, second{};
  return dladdr(a, &first) && dladdr(b, &second) && first.dli_fbase == second.dli_fbase;
}

}  // namespace

int32_t RegisterExceptHandler(TExceptHandler handler, TSyncType sync, TExceptPhase phase) {
  THandlerEntry entry = Plain(fetException, sync, phase);
  entry.except = handler;
  return Add(std::move(entry));
}

int32_t RegisterExceptHandlerOO(TExceptHandlerOO handler, TSyncType sync, TExceptPhase phase) {
  THandlerEntry entry = Plain(fetException, sync, phase);
  entry.except = std::move(handler);
  entry.method = true;
  return Add(std::move(entry));
}

int32_t RegisterActionHandler(TExceptActionHandler handler, TSyncType sync) {
  THandlerEntry entry = Plain(fetAction, sync, epNotHandledYet);
  entry.action = handler;
  return Add(std::move(entry));
}

int32_t RegisterActionHandlerOO(TExceptActionHandlerOO handler, TSyncType sync) {
  THandlerEntry entry = Plain(fetAction, sync, epNotHandledYet);
  entry.action = std::move(handler);
  entry.method = true;
  return Add(std::move(entry));
}

int32_t RegisterHiddenHandler(TExceptHandler handler, TSyncType sync) {
  THandlerEntry entry = Plain(fetHidden, sync, epNotHandledYet);
  entry.except = handler;
  return Add(std::move(entry));
}

int32_t RegisterHiddenHandlerOO(TExceptHandlerOO handler, TSyncType sync) {
  THandlerEntry entry = Plain(fetHidden, sync, epNotHandledYet);
  entry.except = std::move(handler);
  entry.method = true;
  return Add(std::move(entry));
}

void UnregisterHandler(int32_t id) {
  std::lock_guard lock(HandlerListLock());
  std::erase_if(Handlers(), [id](const THandlerEntry& e) { return e.id == id; });
}

bool TakeEndAskedByHandler() { return gEndAskedByHandler.exchange(false); }

bool HiddenHandlersRegistered() {
  std::lock_guard lock(HandlerListLock());
  return std::any_of(Handlers().begin(), Handlers().end(), [](const THandlerEntry& e) { return e.type == fetHidden; });
}

bool RunHandlerPass(TFireHandlersParams& params) {
  const bool onMain = CurrentThreadTid() == MainThreadTid();
  if (onMain) gMainThreadHandlers = true;
  std::vector<THandlerEntry> entries;
  {
    std::lock_guard lock(HandlerListLock());
    entries = Handlers();
  }
  bool called = false;
  if (params.eventType == fetAction) {
    called = CallLists(entries, params, true);
  } else {
    const bool early = params.eventType == fetException && params.exc->GetPhase() <= epMainPhase;
    called = CallLists(entries, params, early);
    if (params.exc->GetPhase() >= epPostProcessing) params.handled = false;
  }
  if (onMain) gMainThreadHandlers = false;
  return called;
}

bool AnySyncHandler(TFireEventType type, const IKEException& exception) {
  std::lock_guard lock(HandlerListLock());
  return std::any_of(Handlers().begin(), Handlers().end(), [&](const THandlerEntry& e) {
    return e.type == type && e.sync != stDontSync && (type != fetException || e.phase == exception->GetPhase());
  });
}

bool HasCompletePhaseHandler() {
  std::lock_guard lock(HandlerListLock());
  return std::any_of(Handlers().begin(), Handlers().end(),
                     [](const THandlerEntry& e) { return e.type == fetException && e.phase == epCompleteReport; });
}

bool MainThreadHandlersRunning() { return gMainThreadHandlers; }

void RunRegisteredHandlers(HWND window, TFireEventType type, TExceptAction action, bool& handled,
                           const IKEException& exception) {
  if (type == fetAction && (action == eaRestartApplication || action == eaCloseApplication) &&
      (exception->CriticalBugReportCallbackExists() || (HasCompletePhaseHandler() && exception->GetCallHandlers())))
    exception->GetBugReport();
  if (exception->GetCallHandlers()) {
    TFireHandlersParams params{type, action, exception, handled, false, false};
    const bool called = RunHandlerPass(params);
    if (!params.handled || !called) SynchronisedPass(params, called);
    handled = params.handled;
  }
  if (handled || type != fetAction || !window) return;
  const TExceptAction second = action == eaSendBugReport    ? eaSendBugReport2
                               : action == eaSaveBugReport  ? eaSaveBugReport2
                               : action == eaPrintBugReport ? eaPrintBugReport2
                                                            : action;
  if (second != action) RunRegisteredHandlers(window, type, second, handled, exception);
}

void StartHandlerSync() {
  const UINT message = AddThreadMsgHandler(SyncWindowHandler, 0, 0);
  if (!message) return;
  gSyncMessage = message;
  gSyncWindow = GetThreadMsgWindow(0);
}

void StopHandlerSync() {
  if (!gSyncWindow) return;
  RemoveThreadMsgHandler(SyncWindowHandler, gSyncMessage, 0);
  gSyncWindow = nullptr;
  gSyncMessage = 0;
}

void PauseThreads(bool pause, uint32_t leaveRunning) {
  std::vector<uint32_t> candidates;
  if (pause) {
    const uint32_t self = CurrentThreadTid(), main = MainThreadTid();
    for (uint32_t tid : ListProcessThreads())
      if (tid != self && tid != main && tid != leaveRunning && IsProgramThread(tid)) candidates.push_back(tid);
  }
  bool firstPause = false;
  {
    std::lock_guard lock(gPauseLock);
    firstPause = !gPauseUsed;
    gPauseUsed = true;
    gPaused = candidates;
    gHoldMain = gHoldOthers = pause;
  }
  if (firstPause) InstallMessageHooks();
  PauseChanged().notify_all();
  if (HWND window = gSyncWindow) PostMessage(window, gSyncMessage, 1, 0);
}

void PauseIfAsked() {
  const int savedErrno = errno;
  const uint32_t self = CurrentThreadTid();
  std::unique_lock lock(gPauseLock);
  if (gPauseUsed) {
    if (self == MainThreadTid()) PauseChanged().wait(lock, [] { return !gHoldMain; });
    else if (std::find(gPaused.begin(), gPaused.end(), self) != gPaused.end())
      PauseChanged().wait(lock, [] { return !gHoldOthers; });
  }
  errno = savedErrno;
}

bool ReleaseHeldMainThread() {
  {
    std::lock_guard lock(gPauseLock);
    if (!gPauseUsed || !gHoldMain) return false;
    gHoldMain = false;
  }
  PauseChanged().notify_all();
  return true;
}

void HoldMainThreadAgain() {
  {
    std::lock_guard lock(gPauseLock);
    if (!gPauseUsed) return;
    gHoldMain = true;
  }
  if (HWND window = gSyncWindow) PostMessage(window, gSyncMessage, 1, 0);
}

bool IsProgramThread(uint32_t tid) {
  uintptr_t creator = 0;
  ThreadDisplayName(tid, true, &creator);
  return creator && SameModule(reinterpret_cast<const void*>(creator), reinterpret_cast<const void*>(&IsProgramThread));
}

void ReleaseAllPaused() {
  {
    std::lock_guard lock(gPauseLock);
    gHoldMain = gHoldOthers = false;
    gPaused.clear();
  }
  PauseChanged().notify_all();
}

// The C library's ends, taken in front of them for the whole program like the throw entry.
extern "C" void exit(int status) noexcept {
  EndHandlerCallIfInOne();
  RealExit()(status);
  __builtin_unreachable();
}

extern "C" void quick_exit(int status) noexcept {
  EndHandlerCallIfInOne();
  RealQuickExit()(status);
  __builtin_unreachable();
}

// A handler that ends its own thread ends only its call, as if it had raised: the handling thread
// goes on with the report.
extern "C" void pthread_exit(void* value) {
  if (tInHandler > 0) JumpToFaultGuard();
  RealThreadEnd()(value);
  __builtin_unreachable();
}
