#include "crashreport/catching/kovSignals.h"

#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>

#include "crashreport/catching/kovAltStacks.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovFaultGuard.h"
#include "crashreport/catching/kovHandling.h"
#include "crashreport/core/kovLiveTrace.h"
#include "crashreport/catching/kovSysExceptions.h"
#include "crashreport/core/kovLibraryWork.h"

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGINT, SIGABRT};
// A fault this close to the stack pointer ran into the stack's guard.
constexpr uint64_t kGuardReach = 64 * 1024;

struct sigaction gPrevious[std::size(kFaultSignals)];
std::atomic<bool> gInstalled{false};
thread_local bool tInFault = false;

bool IsWrite(const ucontext_t& context) {
  return (context.uc_mcontext.gregs[REG_ERR] & 2) != 0;  // the page fault's write bit
}

[[noreturn]] void TakeDefaultCourse(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  // Held as before the handler was made not deferred: the exit below gives the status.
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, nullptr);
  raise(signal);
  _exit(128 + signal);
}

// Raised on the thread itself (abort(), an assert, raise()) rather than sent from elsewhere.
bool RaisedHere(const siginfo_t& info) { return info.si_code == SI_TKILL && info.si_pid == getpid(); }

// Raised by the processor or by the thread itself: a guarded call is ended by it.
bool EndsGuardedCall(int signal, const siginfo_t& info) {
  if (signal == SIGABRT) return RaisedHere(info);
  return (info.si_code > 0 || RaisedHere(info)) &&
         (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL);
}

// A SIGABRT sent rather than raised (a supervisor's watchdog, a plug-in's kill()) while a report is
// made does not cut the report short: it takes effect once the handling is over.
bool HeldBackWhileHandling(const siginfo_t& info) {
  if (info.si_code > 0 || RaisedHere(info) || !FaultHandlingInProgress()) return false;
  DeferAbortToHandlingEnd();
  return true;
}

// A jump or call to an address holding no code faults at the instruction's own address.
bool AtNoCode(int signal, const siginfo_t& info, uint64_t ip) {
  uint8_t first = 0;
  return (signal == SIGSEGV && uint64_t(info.si_addr) == ip) ||
         !ReadMemorySafely(reinterpret_cast<void*>(ip), &first, 1);
}

void OnFault(int signal, siginfo_t* info, void* raw) {
  if (EndsGuardedCall(signal, *info)) JumpToFaultGuard();
  if (signal == SIGABRT && HeldBackWhileHandling(*info)) return;
  // The library's own abort (after an uncaught exception's report) ends the program as it is.
  if (tInFault || !gInstalled || (signal == SIGABRT && InLibraryWork())) TakeDefaultCourse(signal);
  tInFault = true;
  NoteFaultBegun();
  ucontext_t& uc = *static_cast<ucontext_t*>(raw);
  const TKovContext context = KovContextOf(uc);
  TExceptionRecord record;
  record.code = ExceptionCodeOf(signal, *info, context.sp);
  record.address = context.ip;
  if (record.code == kAccessViolation) {
    record.numParams = 2;
    record.params[0] = IsWrite(uc) ? 1 : 0;
    record.params[1] = uint64_t(info->si_addr);
  }
  uint64_t frames[kMaxLiveFrames];
  const int count = CaptureSignalFrames(uc, AtNoCode(signal, *info, context.ip), frames, kMaxLiveFrames);
  const uint32_t tid = uint32_t(syscall(SYS_gettid));
  // The main thread, or the one running the program's end, cannot go on; another thread ends
  // after its report.
  const bool canContinue = tid != MainThreadTid() && !IsEndingThread(tid);
  NoteThreadFault(tid, context.ip);
  const bool taken = HandleFaultFromSignal(record, context, frames, count, canContinue);
  NoteThreadFault(tid, 0);
  if (taken && canContinue) EndThreadAtOnce();
  TakeDefaultCourse(signal);
}

}  // namespace

uint32_t ExceptionCodeOf(int signal, const siginfo_t& info, uint64_t sp) {
  switch (signal) {
    case SIGSEGV: {
      const uint64_t address = uint64_t(info.si_addr);
      const uint64_t distance = address > sp ? address - sp : sp - address;
      // The guard below a stack cannot be read; a bad call into a buffer on the stack can.
      uint8_t probe = 0;
      const bool guard = !ReadMemorySafely(reinterpret_cast<const void*>(address), &probe, 1);
      return address && distance <= kGuardReach && guard ? kStackOverflow : kAccessViolation;
    }
    case SIGBUS: return kAccessViolation;
    case SIGFPE:
      switch (info.si_code) {
        case FPE_INTDIV: return kIntDivideByZero;
        case FPE_INTOVF: return kIntOverflow;
        case FPE_FLTDIV: return kFltDivideByZero;
        case FPE_FLTOVF: return kFltOverflow;
        case FPE_FLTUND: return kFltDenormal;
        case FPE_FLTRES: return kFltInexact;
        case FPE_FLTSUB: return 0xC000008C;
        default: return kFltInvalid;
      }
    case SIGILL: return info.si_code == ILL_PRVOPC ? kPrivInstruction : 0xC000001D;
    case SIGINT: return kControlC;
    case SIGABRT: return kAbnormalTermination;
    default: return 0;
  }
}

void InstallFaultHandlers() {
  if (gInstalled) return;
  PrepareLiveCapture();
  EnsureAltStack();
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  // Not deferred: a fault met while one is handled reaches a guard instead of ending the program.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kFaultSignals); ++i) sigaction(kFaultSignals[i], &action, &gPrevious[i]);
  gInstalled = true;
}

void RemoveFaultHandlers() {
  if (!gInstalled) return;
  gInstalled = false;
  for (size_t i = 0; i < std::size(kFaultSignals); ++i) sigaction(kFaultSignals[i], &gPrevious[i], nullptr);
}

bool FaultHandlersInstalled() {
  struct sigaction current {};
  sigaction(SIGSEGV, nullptr, &current);
  return (current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == OnFault;
}
