#include "crashreport/catching/kovHandling.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "crashreport/catching/kovCapture.h"
#include "crashreport/delivery/kovExceptActions.h"
#include "crashreport/delivery/kovExceptDeliver.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovFaultGuard.h"
#include "crashreport/core/kovFileLimit.h"
#include "crashreport/core/kovStreamFlush.h"
#include "crashreport/catching/kovHandlers.h"
#include "crashreport/catching/kovAltStacks.h"
#include "crashreport/catching/kovSignals.h"
#include "crashreport/catching/kovUnderBox.h"
#include "crashreport/core/kovLibraryWork.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/catching/kovWatchdog.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/win/MessageLoop.h"

namespace {

constexpr int kCloseExitCode = 1;
constexpr int kRestartExitCode = 2;

std::atomic<int> gPipeRead{-1}, gPipeWrite{-1};
std::atomic<uint32_t> gHandlerTid{0};
std::atomic<bool> gHandlerEnded{true};
std::thread gHandlerThread;
// Faults whose faulting thread still waits for their handling, in the process that counted them:
// a child forked meanwhile (by a plug-in, say) has no thread that would ever end them.
std::atomic<int> gFaultsPending{0};
std::atomic<pid_t> gFaultsPendingIn{0};
// Exceptions whose thread waits for their handling: the program's end waits for them as for
// faults, but a thread never for its own (a message it serves meanwhile may end the program).
std::atomic<int> gExceptionsPending{0};
thread_local int tOwnExceptionsPending = 0;
// The process in which a fault was met: its end says it failed, however the program ends.
std::atomic<pid_t> gFaultMetIn{0};
// A request is being processed on the handler thread.
std::atomic<bool> gHandlingBusy{false};
// A SIGABRT sent from elsewhere while a report was made, to take effect once it is done.
std::atomic<bool> gAbortDeferred{false};
// Set once the library stops as the program ends, and once a fault is met after that.
std::atomic<bool> gProgramEnding{false};
std::atomic<bool> gFaultWhileEnding{false};
// The thread running the program's end, and the process whose end is sealed: nothing but the
// process's own end is left, and no report could be finished before it.
std::atomic<uint32_t> gEndingTid{0};
std::atomic<pid_t> gEndSealedIn{0};
// The process whose last exit routine is flushing the program's streams, holding stdio's lock.
std::atomic<pid_t> gFinalFlushIn{0};
// How long the program's end waits for a fault's report in progress.
constexpr auto kEndWaitLimit = std::chrono::seconds(60);
// How long a thread whose report is made waits for the end's flush: one whose reader it was never
// ends, and the report is already kept.
constexpr auto kFlushAfterReportLimit = std::chrono::seconds(5);

std::mutex gReserveLock;
void* gReserve[8] = {};
bool gReserved = false;
constexpr size_t kReserveSizes[8] = {4u << 20,   4u << 20,   4u << 20,   4u << 20,
                                     512u << 10, 512u << 10, 512u << 10, 512u << 10};

uint32_t SignalSafeTid() { return uint32_t(syscall(SYS_gettid)); }

bool WriteRequest(const THandlingRequest& request) {
  const int pipe = gPipeWrite;
  if (pipe < 0) return false;
  ssize_t written;
  do {
    written = write(pipe, &request, sizeof request);
  } while (written < 0 && errno == EINTR);
  return written == ssize_t(sizeof request);
}

void WaitForEvent(int event) {
  uint64_t value = 0;
  while (read(event, &value, sizeof value) < 0 && errno == EINTR) {
  }
}

bool EventSignalled(int event) {
  pollfd entry{event, POLLIN, 0};
  return poll(&entry, 1, 0) == 1;
}

// Set while the thread waits for its own exception's handling: a message it serves meanwhile
// that raises again would otherwise nest one wait in the other for every raise.
thread_local bool tAwaitingHandling = false;

// Sends the request and waits for its processing; the main thread keeps its
// messages flowing meanwhile, but not once its queue has gone as the program ends.
void PassToHandlerThread(THandlingRequest& request, bool pumpMessages) {
  pumpMessages = pumpMessages && !MessageQueueEnded() && !gProgramEnding;
  const int event = eventfd(0, EFD_CLOEXEC);
  if (event < 0) return;
  request.event = event + 1;
  HoldFreezeCheck(true);
  if (WriteRequest(request)) {
    tAwaitingHandling = true;
    const TScopeExit awaited([] { tAwaitingHandling = false; });
    // What goes on after is this frame's own (the request, the event), which no handler frees.
    if (pumpMessages) Serve([event] { RunNestedLoop([event] { return EventSignalled(event); }); });
    WaitForEvent(event);
  }
  HoldFreezeCheck(false);
  close(event);
}

// The main settings as the library stopped, kept for a fault in the destructors that run after
// it (never destroyed: the program's resources they were read from may be gone by then).
IKEModuleSettings* gEndSettings = nullptr;

IKEModuleSettings SettingsForHandling() {
  IKEModuleSettings settings = MainSettings();
  if (!settings && gEndSettings) settings = *gEndSettings;
  return settings ? settings : ModuleSettings(nullptr);
}

String TrimText(const String& text) {
  const size_t first = text.find_first_not_of(u' ');
  return first == String::npos ? String() : text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

const char16_t* FilterPrefix(TIKEException& exception) {
  const std::exception_ptr& object = exception.GetExceptObject();
  for (const auto& [list, prefix] : {std::pair{"F1Classes", u"F1"}, std::pair{"F2Classes", u"F2"}}) {
    const String classes = exception.GetPropStr(list);
    for (int32_t n = 1; n <= PartCountW(classes, u','); ++n) {
      const String item = TrimText(PartOfW(classes, n, u','));
      if (!item.empty() && InheritsFromName(object, item)) return prefix;
    }
  }
  return u"Gn";
}

std::string Prop(const char16_t* prefix, const char* name) { return WideStrToUtf8(prefix) + name; }

void AutoActionsCallback(bool complete, const String& report, const IKEException& exception, void*) {
  if (!complete || !exception->FirstCompleteCallback()) return;
  if (exception->AutoSend() && !report.empty()) {
    const TAutomaticAction automatic;
    exception->SendBugReport(nullptr);
  }
  if (!exception->AutoClipboard()) exception->UnregisterBugReportCallback(AutoActionsCallback, nullptr);
  else CopyTextToClipboard(report);
}

void FireAction(TExceptAction action, const IKEException& exception) {
  bool handled = false;
  RunRegisteredHandlers(nullptr, fetAction, action, handled, exception);
}

[[noreturn]] void RestartProgramNow(const IKEException& exception) {
  if (auto restart = ExceptActionHooks().restart) restart(exception);
  _exit(kRestartExitCode);
}

// What happens when no dialog decides: close, restart or go on.
void DecideAutomatically(const IKEException& exception) {
  const bool close = CrashRateRule(uint32_t(exception->AutoClose())) ||
                     (!exception->GetCanContinue() && !CrashRateRule(uint32_t(exception->AutoRestart())));
  if (close) {
    FireAction(eaCloseApplication, exception);
    FinishAutoActions(exception, true);
    CloseProgramNow(exception);
  }
  if (CrashRateRule(uint32_t(exception->AutoRestart()))) {
    FireAction(eaRestartApplication, exception);
    FinishAutoActions(exception, true);
    RestartProgramNow(exception);
  }
  FireAction(eaContinueApplication, exception);
}

// A report that cannot be shown now is not lost: it goes to its file, unasked.
void KeepUnshownReport(const IKEException& exception) {
  if (!exception->FirstAutoSave()) return;
  const TAutomaticAction automatic;
  exception->SaveBugReport(nullptr);
}

void ShowToThePerson(const IKEException& exception) {
  const TCrashShown shown;
  exception->Show();
}

void PresentAndDecide(const IKEException& exception, bool handled) {
  if (!handled) {
    if (exception->AutoSave() || exception->AutoSend() || exception->AutoClipboard())
      exception->RegisterBugReportCallback(AutoActionsCallback, nullptr, true);
    if (HandlingSecondCrash()) KeepUnshownReport(exception);
    else ShowToThePerson(exception);
  }
  if (!exception->GetCanContinue() || exception->GetShowSetting() == ssNothing) DecideAutomatically(exception);
  if (!handled) FinishAutoActions(exception, false);
}

// A frozen interface thread runs no dialog for the handling.
class TFrozenInterface {
 public:
  explicit TFrozenInterface(bool frozen) : FFrozen(frozen) {
    if (FFrozen) NoteInterfaceThreadStuck(true);
  }
  ~TFrozenInterface() {
    if (FFrozen) NoteInterfaceThreadStuck(false);
  }
  TFrozenInterface(const TFrozenInterface&) = delete;
  TFrozenInterface& operator=(const TFrozenInterface&) = delete;

 private:
  bool FFrozen;
};

TExceptEvent EventOf(const THandlingRequest& request) {
  TExceptEvent event;
  event.exceptType = TExceptType(request.exceptType);
  if (request.exceptObject) event.exceptObject = *request.exceptObject;
  event.exceptAddr = request.exceptAddr;
  const TExceptionRecord& record = request.exceptionRecord;
  if (!event.exceptObject && record.code && record.code != kLanguageException && event.exceptType != etFrozen)
    event.exceptObject = SystemExceptionObject(record);
  event.crashedThreadId = request.callingThreadId;
  event.currentEsp = request.currentEsp;
  event.currentEbp = request.currentEbp;
  if (request.context) event.context = *request.context;
  event.source = TExceptSource(request.source);
  if (record.code == kAbnormalTermination) event.source = esBcbAbnormalProgramTermination;
  event.package = request.package;
  if (request.preparedStackPtr) event.preparedStack.assign(request.preparedStackPtr, request.preparedStackLen);
  if (request.inner) event.inner = *request.inner;
  event.canContinue = request.canContinue != 0;
  return event;
}

int HandlingsPending() { return gFaultsPending + gExceptionsPending - tOwnExceptionsPending; }

bool FaultsPendingHere() { return HandlingsPending() > 0 && gFaultsPendingIn == getpid(); }

// A crash shown to the person holds the end until they have answered it; what its handling does
// after that (the save or send they asked for, the close) has the whole wait again.
void AwaitPendingFaultsUntil(std::chrono::steady_clock::time_point deadline) {
  if (!FaultsPendingHere()) return;
  while (HandlingsPending() > 0) {
    const auto now = std::chrono::steady_clock::now();
    if (CrashShownToThePerson()) deadline = std::max(deadline, now + kEndWaitLimit);
    if (now >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void AwaitPendingFaults() { AwaitPendingFaultsUntil(std::chrono::steady_clock::now() + kEndWaitLimit); }

// Run by exit after the code that was running when a thread faulted: the report is
// finished before the process goes, and the program ends as failed, not with its own status.
void EndAfterFaultHandling() {
  // An exit from inside the C library (errx) reaches no stand-in of the library's: only this.
  EndHandlerCallIfInOne();
  // A forked child's buffers are its parent's too: written by the parent alone.
  if (gFaultsPendingIn != getpid()) _exit(kCloseExitCode);
  AwaitPendingFaults();
  FlushFreeOutputStreams();
  _exit(kCloseExitCode);
}

// Sealed only with no fault pending: one counted as the seal was set, that did not see it, is
// waited for with the end unsealed again, so that a later fault does not cut its report short.
void SealEndOnceNoFaultPending() {
  const auto deadline = std::chrono::steady_clock::now() + kEndWaitLimit;
  for (;;) {
    AwaitPendingFaultsUntil(deadline);
    gEndSealedIn = getpid();
    if (!FaultsPendingHere() || std::chrono::steady_clock::now() >= deadline) return;
    gEndSealedIn = 0;
  }
}

// Run last in the program's end, once every routine and finalisation the end still had has run
// (the exit routines and finalisations registered earlier, a quick_exit's routines): a fault's
// report begun meanwhile is finished, and the program ends as failed. Then the end is sealed: a
// fault that begins later, with only the process's own end left, ends it as failed at once.
// exit's streams are flushed before the seal, so that stdio's own last flush finds nothing left:
// a fault while a slow reader takes that output is still reported.
void HoldEndForLateFaults(bool flush) {
  if (!gProgramEnding) return;
  if (flush) {
    gFinalFlushIn = getpid();
    FlushFreeOutputStreams();
    gFinalFlushIn = 0;
  }
  SealEndOnceNoFaultPending();
  if (!gFaultWhileEnding || gFaultsPendingIn != getpid()) return;
  if (flush) FlushFreeOutputStreams();
  _exit(kCloseExitCode);
}

void HoldExitForLateFaults(int, void*) { HoldEndForLateFaults(true); }
void HoldQuickExitForLateFaults() { HoldEndForLateFaults(false); }

// Registered while exit runs the finalisations, it runs once they are all done: on_exit, as a
// routine atexit registers belongs to the program file, whose own finalisation would run it. The
// quick_exit routines run in the reverse order of their registration: the one registered as the
// program starts runs after those registered later, the library's among them.
void HoldExitPastLastRoutine() { on_exit(HoldExitForLateFaults, nullptr); }
__attribute__((constructor(101))) void HoldQuickExitPastLastRoutine() {
  std::at_quick_exit(HoldQuickExitForLateFaults);
}

// quick_exit runs neither exit's routines nor the statics' destructors, only its own routines: a
// report in progress is finished there too, and the program ends as failed.
void EndOnQuickExitAfterFaultHandling() {
  EndHandlerCallIfInOne();
  gEndingTid = SignalSafeTid();
  gProgramEnding = true;
  if (!FaultsPendingHere() && gFaultMetIn != getpid()) return;
  EndAfterFaultHandling();
}

// The program file's own finalisation runs after every exit routine and static destructor
// registered once the library started, just before the process goes: a fault met during the end
// has its report finished and the program ends as failed rather than with the status its code gave.
__attribute__((destructor)) void EndAsFailedAfterLateFault() {
  if (gProgramEnding) HoldExitPastLastRoutine();
  if (!gFaultWhileEnding || gFaultsPendingIn != getpid()) return;
  AwaitPendingFaults();
  FlushFreeOutputStreams();
  _exit(kCloseExitCode);
}

// A handler that called exit had its call ended: the program ends as it asked once the report is
// made, failing, with a send in progress given its time first.
void EndIfAHandlerAskedTo() {
  if (!TakeEndAskedByHandler()) return;
  AwaitBackgroundSendsFor(kEndWaitLimit);
  FlushFreeOutputStreams();
  _exit(kCloseExitCode);
}

// With the loader's lock held the handler thread could not look up a module: the faulting thread,
// which may take the lock again, makes the report itself.
constexpr uint32_t kLoaderWaitMs = 250;
// Before the program is ended for a lock still held, the probe is given longer: a loaded machine
// may have kept its answer, while a report on another thread is still being made.
constexpr uint32_t kLoaderRecheckMs = 3000;

void ProcessInPlace(const THandlingRequest& request) {
  gHandlingBusy = true;
  {
    // The report, its attachments and the threads started for them write past no file-size limit.
    const TFileLimitSignalHeld limitHeld;
    if (!RunFaultGuarded([&request] { ProcessHandlingRequest(request); })) ReleaseAllPaused();
  }
  gHandlingBusy = false;
  EndIfAHandlerAskedTo();
  // A thread ended with the loader's lock held would stop every later load and the program's own
  // end: the program ends here, as failed, instead.
  if (request.canContinue && MustHandleInPlace(kLoaderRecheckMs)) {
    FlushFreeOutputStreams();
    _exit(kCloseExitCode);
  }
}

// A crash on the thread that shows a box: the box's handling waits for this thread, so this one
// is handled here, its report kept beside the box's; one that cannot go on ends the program then.
void ProcessUnderBox(const THandlingRequest& request) {
  if (HandlingSecondCrash()) return;  // a crash of this very handling
  const TSecondCrash second;
  if (const IKEException* first = BoxShownHere()) RunFaultGuarded([first] { KeepUnshownReport(*first); });
  const bool busy = gHandlingBusy.exchange(true);
  {
    const TFileLimitSignalHeld limitHeld;
    RunFaultGuarded([&request] { ProcessHandlingRequest(request); });
  }
  gHandlingBusy = busy;
  EndIfAHandlerAskedTo();
  if (request.canContinue) return;
  FlushFreeOutputStreams();
  _exit(kCloseExitCode);
}

bool RequestWaiting(int pipe) {
  pollfd entry{pipe, POLLIN, 0};
  return poll(&entry, 1, 10) == 1;
}

bool FinalFlushUnderWay() { return gFinalFlushIn == getpid(); }

// The end's flush holds a stream's lock, which a report may need: one that cannot finish (its
// reader is the faulting thread) would hold the report, the faulting thread and the end for good.
// While it goes on, the faulting thread waits for its report no longer than the end waits for a
// report, then for the flush a few seconds more, and then ends the process as failed.
void WaitForHandlingWhileEnding(int event, std::chrono::steady_clock::time_point deadline) {
  pollfd entry{event, POLLIN, 0};
  while (poll(&entry, 1, 10) != 1)
    if (FinalFlushUnderWay() && std::chrono::steady_clock::now() >= deadline) syscall(SYS_exit_group, kCloseExitCode);
}

void AwaitFinalFlushUntil(std::chrono::steady_clock::time_point deadline) {
  while (FinalFlushUnderWay()) {
    if (std::chrono::steady_clock::now() >= deadline) syscall(SYS_exit_group, kCloseExitCode);
    const timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
}

void HandlerThreadLoop() {
  THandlingRequest request;
  bool stopping = false;
  for (;;) {
    // Asked to stop, the thread still serves a fault counted before its request came.
    if (stopping && HandlingsPending() == 0) break;
    if (stopping && !RequestWaiting(gPipeRead)) continue;
    const ssize_t got = read(gPipeRead, &request, sizeof request);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (got != ssize_t(sizeof request)) continue;  // a short read is no request
    if (request.event == 0) {
      stopping = true;
      continue;
    }
    // Registered now, it runs before what exit has left to do, should the program be ending.
    if (gFaultsPending > 0) std::atexit(EndAfterFaultHandling);
    // Whatever faults in the processing, the thread waiting for it is answered and the threads
    // it paused go on.
    gHandlingBusy = true;
    if (!RunFaultGuarded([&request] { ProcessHandlingRequest(request); })) ReleaseAllPaused();
    gHandlingBusy = false;
    EndIfAHandlerAskedTo();
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t woken = write(request.event - 1, &one, sizeof one);
    if (request.callingThreadId == MainThreadTid()) PostThreadMessage(request.callingThreadId, WM_NULL, 0, 0);
    // Raised by the library's own thread, the abort ends the program as it is.
    if (gAbortDeferred.exchange(false)) raise(SIGABRT);
  }
}

// Counts an exception whose thread waits for its handling, as a fault is counted, for the
// program's end: one begun during the end makes it fail. Hidden exceptions are not reports.
class TExceptionPending {
 public:
  explicit TExceptionPending(bool counted) : FCounted(counted) {
    if (!FCounted) return;
    gFaultsPendingIn = getpid();
    ++tOwnExceptionsPending;
    ++gExceptionsPending;
    if (gProgramEnding) gFaultWhileEnding = true;
  }
  ~TExceptionPending() {
    if (!FCounted) return;
    --gExceptionsPending;
    --tOwnExceptionsPending;
  }
  TExceptionPending(const TExceptionPending&) = delete;
  TExceptionPending& operator=(const TExceptionPending&) = delete;

 private:
  bool FCounted;
};

}  // namespace

void HandleException(THandleArgs args) {
  const TLibraryWork handling;
  try {
    const uint32_t self = CurrentThreadTid();
    if (self == gHandlerTid) return;
    const bool underBox = ShowsCrashBox(self);
    if (!underBox && (tAwaitingHandling || (self == MainThreadTid() && MainThreadHandlersRunning()))) return;
    ReleaseMemoryReserve();
    AnsiString preparedStack;
    std::optional<TKovContext> context;
    if (args.context) context = *args.context;
    CompleteExceptParams(args.exceptObject, args.exceptAddr, preparedStack, context);
    TRaiseState& raise = ThreadRaiseState();
    const bool isLast = args.exceptObject && args.exceptObject == raise.lastExceptObject;
    if (InheritsFromName(args.exceptObject, u"EAbort")) {
      if (isLast) ClearLastRaise();
      if (!args.canContinue) _exit(kCloseExitCode);
      return;
    }
    if (!args.esp) args.esp = uint64_t(__builtin_frame_address(0));
    if (!args.ebp) args.ebp = uint64_t(__builtin_frame_address(0));
    if (context && context->ip <= args.exceptAddr && args.exceptAddr - context->ip <= 4) {
      args.esp = context->sp;
      args.ebp = context->bp;
    }
    THandlingRequest request;
    request.callingThreadId = self;
    request.exceptType = args.exceptType;
    request.exceptObject = &args.exceptObject;
    request.exceptAddr = args.exceptAddr;
    request.canContinue = args.canContinue;
    request.currentEsp = args.esp;
    request.currentEbp = args.ebp;
    request.context = context ? &*context : nullptr;
    request.exceptionRecord = raise.lastExceptRecord;
    request.showReport = args.reportText;
    request.source = args.source;
    request.relatedObject = args.relatedObject;
    request.package = args.package;
    request.preparedStackPtr = preparedStack.data();
    request.preparedStackLen = uint32_t(preparedStack.size());
    request.inner = isLast ? &raise.innerChain : nullptr;
    const TExceptionPending pending(args.exceptType != etHidden);
    if (underBox) ProcessUnderBox(request);
    else PassToHandlerThread(request, self == MainThreadTid());
    if (HiddenHandlersRegistered()) NoteHandledException(args.exceptObject);
    ClearLastRaise();
    ReserveMemory();
  } catch (...) {
    // The handling never lets its own fault reach the program.
  }
}

void NoteFaultBegun() {
  gFaultsPendingIn = getpid();
  gFaultMetIn = getpid();
  ++gFaultsPending;
  if (gProgramEnding) gFaultWhileEnding = true;
  // Counted before the seal is looked at: the sealing thread sees this fault or this thread sees
  // the seal. The ending thread's own fault holds the end itself.
  if (gEndSealedIn == getpid() && gEndingTid != SignalSafeTid()) syscall(SYS_exit_group, kCloseExitCode);
}

bool IsEndingThread(uint32_t tid) { return gProgramEnding && tid == gEndingTid; }

bool FaultHandlingInProgress() { return FaultsPendingHere() || gHandlingBusy; }

void DeferAbortToHandlingEnd() { gAbortDeferred = true; }

void AwaitFaultReports() { AwaitPendingFaults(); }

void PrepareHandlingForEnd() {
  gEndingTid = SignalSafeTid();
  gProgramEnding = true;
  if (IKEModuleSettings settings = MainSettings(); settings && !gEndSettings)
    gEndSettings = new IKEModuleSettings(std::move(settings));
  // Left running to the process's end: its object, destroyed with the statics, must not hold it.
  if (gHandlerThread.joinable()) gHandlerThread.detach();
}

bool HandleFaultFromSignal(const TExceptionRecord& record, const TKovContext& context, const uint64_t* frames,
                           int frameCount, bool canContinue) {
  // Counted by NoteFaultBegun when the signal came.
  const TScopeExit uncounted([] { --gFaultsPending; });
  const uint32_t self = SignalSafeTid();
  if (self == gHandlerTid || gPipeWrite < 0) return false;
  THandlingRequest request;
  request.callingThreadId = self;
  request.exceptType = etNormal;
  request.exceptAddr = record.address;
  request.canContinue = canContinue;
  request.source = esExceptProc;
  request.currentEsp = context.sp;
  request.currentEbp = context.bp;
  request.context = &context;
  request.exceptionRecord = record;
  request.preparedStackPtr = reinterpret_cast<const char*>(frames);
  request.preparedStackLen = uint32_t(frameCount) * 8;
  if (ShowsCrashBox(self)) {
    ProcessUnderBox(request);
    return true;
  }
  if (MustHandleInPlace(kLoaderWaitMs)) {
    ProcessInPlace(request);
    return true;
  }
  const int event = eventfd(0, EFD_CLOEXEC);
  if (event < 0) return false;
  request.event = event + 1;
  const bool interfaceWaits = self == MainThreadTid();
  if (interfaceWaits) NoteInterfaceThreadStuck(true);
  HoldFreezeCheck(true);
  const auto endDeadline = std::chrono::steady_clock::now() + kEndWaitLimit;
  const bool written = WriteRequest(request);
  if (written && gProgramEnding) WaitForHandlingWhileEnding(event, endDeadline);
  else if (written) WaitForEvent(event);
  HoldFreezeCheck(false);
  if (interfaceWaits) NoteInterfaceThreadStuck(false);
  close(event);
  if (canContinue)
    AwaitFinalFlushUntil(std::min(endDeadline, std::chrono::steady_clock::now() + kFlushAfterReportLimit));
  return written;
}

void ProcessHandlingRequest(const THandlingRequest& request) {
  try {
    EmptyLibraryTempFolder();
    ReleaseMemoryReserve();
    IKEModuleSettings settings = SettingsForHandling();
    auto exception = std::make_shared<TIKEException>(settings->Module(), EventOf(request), settings);
    ChooseFilter(*exception);
    exception->SetPhase(epQuickFiltering);
    const bool frozen = request.exceptType == etFrozen;
    const TFrozenInterface frozenInterface(frozen);
    bool handled = false;
    if (request.exceptType == etHidden) {
      handled = true;
      RunRegisteredHandlers(nullptr, fetHidden, eaContinueApplication, handled, exception);
    } else {
      RecordCrashTime(NowInSeconds());
    }
    if (!handled) RunRegisteredHandlers(nullptr, fetException, eaContinueApplication, handled, exception);
    exception->SetPhase(epMainPhase);
    if (handled) return;
    // Under a box the threads stay as the box's handling left them.
    const bool pause = !frozen && !HandlingSecondCrash() && exception->SuspendThreads();
    if (pause) PauseThreads(true, exception->CompleteThreadId());
    try {
      if (exception->GetCreateBugReport()) exception->GetBugReport(false, -1);
      RunRegisteredHandlers(nullptr, fetException, eaContinueApplication, handled, exception);
      exception->SetPhase(epPostProcessing);
      if (!handled) RunRegisteredHandlers(nullptr, fetException, eaContinueApplication, handled, exception);
      if (!handled || !exception->GetCanContinue()) PresentAndDecide(exception, handled);
    } catch (...) {
      // The threads are released below whatever happened.
    }
    ResetWatchdogMisses();
    if (pause) PauseThreads(false, 0);
  } catch (...) {
    // A fault in the processing ends it; the caller goes on.
  }
}

bool StartHandlerThread() {
  if (gPipeWrite >= 0) return true;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  gPipeRead = ends[0];
  gPipeWrite = ends[1];
  gHandlerEnded = false;
  static std::once_flag quickExitWatched;
  std::call_once(quickExitWatched, [] { std::at_quick_exit(EndOnQuickExitAfterFaultHandling); });
  std::atomic<bool> named{false};
  gHandlerThread = std::thread([&named] {
    // An author's handler run here may overflow its stack: the fault signal needs a stack to run on.
    EnsureAltStack();
    // Every write of a handling (the report, its attachments, the temporary folder's files) is made
    // here or on a thread started from here: a file-size limit fails the write, never ends the program.
    HoldFileLimitSignal();
    gHandlerTid = CurrentThreadTid();
    SetHandlerThreadId(gHandlerTid);
    RecordThreadName(gHandlerTid, u"kovExcept - HandleExceptionThread");
    named = true;
    MarkLibraryThread();
    HandlerThreadLoop();
    gHandlerEnded = true;
  });
  while (!named) std::this_thread::yield();
  StartLoaderProbe();
  return true;
}

void StopHandlerThread() {
  if (gPipeWrite < 0) return;
  // A fault's report in progress is finished first.
  AwaitPendingFaults();
  const THandlingRequest stop{};
  const bool sent = WriteRequest(stop);
  // A fault counted after the wait above is served before the thread ends: the end waits for it as long.
  const auto start = std::chrono::steady_clock::now();
  const auto waiting = [start] {
    const auto spent = std::chrono::steady_clock::now() - start;
    return spent < std::chrono::milliseconds(550) || (HandlingsPending() > 0 && spent < kEndWaitLimit);
  };
  while (sent && !gHandlerEnded && waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // A handler thread stuck in a report is left to the process's end.
  if (gHandlerThread.joinable() && gHandlerEnded) gHandlerThread.join();
  else if (gHandlerThread.joinable()) gHandlerThread.detach();
  close(gPipeWrite.exchange(-1));
  close(gPipeRead.exchange(-1));
  UpdateThreadRecord(gHandlerTid, {});
  SetHandlerThreadId(0);
  gHandlerTid = 0;
}

void ChooseFilter(TIKEException& exception) {
  const char16_t* prefix = FilterPrefix(exception);
  exception.SetCreateBugReport(!exception.GetPropBool(Prop(prefix, "NoBugRep")));
  exception.SetCreateScreenShot(!exception.GetPropBool(Prop(prefix, "NoScrShot")) && exception.ScreenShotDepth() > 0);
  exception.SetCallHandlers(!exception.GetPropBool(Prop(prefix, "NoHandlers")));
  exception.SetShowSetting(TKEShowSetting(exception.GetPropInt(Prop(prefix, "ShowCfg"))));
  exception.SetShowAssistant(exception.GetPropStr(Prop(prefix, "Assis")));
  exception.SetAppendScreenShot(exception.GetCreateScreenShot());
}

void CompleteExceptParams(std::exception_ptr& object, uint64_t& address, AnsiString& preparedStack,
                          std::optional<TKovContext>& context) {
  if (!object) object = std::current_exception();
  if (!address || preparedStack.empty()) {
    uint64_t thrownAt = 0;
    AnsiString stack;
    if (CppExceptionInfo(object, thrownAt, stack)) {
      if (!address) address = thrownAt;
      if (preparedStack.empty()) preparedStack = stack;
    }
  }
  const TRaiseState& raise = ThreadRaiseState();
  if (!context && object && object == raise.lastExceptObject && address == raise.lastExceptAddr)
    context = raise.lastContext;
}

void ReserveMemory() {
  std::lock_guard lock(gReserveLock);
  if (gReserved) return;
  for (size_t i = 0; i < 8; ++i) {
    void* block = mmap(nullptr, kReserveSizes[i], PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    gReserve[i] = block == MAP_FAILED ? nullptr : block;
  }
  gReserved = true;
}

void ReleaseMemoryReserve() {
  std::lock_guard lock(gReserveLock);
  if (!gReserved) return;
  for (size_t i = 0; i < 8; ++i)
    if (gReserve[i]) munmap(std::exchange(gReserve[i], nullptr), kReserveSizes[i]);
  gReserved = false;
}

bool MemoryReserved() {
  std::lock_guard lock(gReserveLock);
  return gReserved;
}

void AutoSaveCheck(const IKEException& exception, bool secondPass) {
  if (!exception->AutoSave()) return;
  if (exception->AutoSaveIfNotSent() && (!secondPass || exception->GetMailWasSent())) return;
  if (!exception->FirstAutoSave()) return;
  if (exception->GetBugReport(false, -1).empty()) return;
  const TAutomaticAction automatic;
  exception->SaveBugReport(nullptr);
}

void FinishAutoActions(const IKEException& exception, bool wait) {
  if (exception->CriticalBugReportCallbackExists() || (HasCompletePhaseHandler() && exception->GetCallHandlers()))
    exception->GetBugReport();
  AutoSaveCheck(exception, true);
  if (wait) AwaitBackgroundSends();
}

void CloseProgramNow(const IKEException& exception) {
  if (auto close = ExceptActionHooks().close) close(exception);
  _exit(kCloseExitCode);
}
