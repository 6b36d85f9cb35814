#include "crashreport/catching/kovCapture.h"

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovExceptObject.h"
#include "crashreport/core/kovLibraryWork.h"
#include "crashreport/catching/kovHandlers.h"
#include "crashreport/catching/kovHandling.h"
#include "crashreport/core/kovLiveTrace.h"
#include "crashreport/foundation/kovStackTrace.h"

namespace {

constexpr int kThrowFrames = 32;
constexpr int kThrowSlots = 64;

struct TThrowRecord {
  const void* object = nullptr;
  uint64_t address = 0;
  int count = 0;
  uint64_t frames[kThrowFrames] = {};
};

std::atomic<bool> gCppHooks{false};
std::mutex gThrowsLock;
TThrowRecord gThrows[kThrowSlots];
int gNextThrow = 0;
std::terminate_handler gPreviousTerminate = nullptr;

thread_local TRaiseState tRaise;
// Held, not only its address: once freed, the next exception may be made at
// the same address (optimised builds without the sanitizers' quarantine do).
thread_local std::exception_ptr tHandled;

using TCxaThrow = void (*)(void*, void*, void (*)(void*));

TCxaThrow RealThrow() {
  static const auto real = reinterpret_cast<TCxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
  return real;
}

void RecordThrow(const void* object, uint64_t address) {
  TThrowRecord record;
  record.object = object;
  record.address = address;
  record.count = CaptureFrames(record.frames, kThrowFrames, address);
  std::lock_guard lock(gThrowsLock);
  gThrows[gNextThrow] = record;
  gNextThrow = (gNextThrow + 1) % kThrowSlots;
}

// The thrown object an exception pointer holds (the run time keeps it as
// its only member).
const void* ThrownObject(const std::exception_ptr& object) {
  const void* raw = nullptr;
  static_assert(sizeof(std::exception_ptr) == sizeof(void*));
  std::memcpy(&raw, &object, sizeof raw);
  return raw;
}

using TCxaEndCatch = void (*)();

TCxaEndCatch RealEndCatch() {
  static const auto real = reinterpret_cast<TCxaEndCatch>(dlsym(RTLD_NEXT, "__cxa_end_catch"));
  return real;
}

// A catch block of the program ends with its exception done (none goes on
// being thrown): the handlers for hidden exceptions hear of it.
void WatchHiddenException() {
  if (InLibraryWork() || std::uncaught_exceptions() > 0 || !HiddenHandlersRegistered() ||
      CurrentThreadTid() == HandlerThreadId())
    return;
  const TLibraryWork watching;
  const std::exception_ptr object = std::current_exception();
  if (object && object == tHandled) {
    tHandled = nullptr;  // its catch block is over: heard once, as reported
    return;
  }
  if (object) {
    THandleArgs args;
    args.exceptType = etHidden;
    args.exceptObject = object;
    args.source = esHidden;
    HandleException(std::move(args));
  }
}

// The exception nobody caught goes into the report as the inner exception
// of the termination, with the place and stack of its throw.
void KeepAsInner(const std::exception_ptr& uncaught, const std::exception_ptr& termination) {
  TInnerException inner;
  inner.object = uncaught;
  CppExceptionInfo(uncaught, inner.address, inner.preparedStack);
  tRaise.innerChain.assign(1, inner);
  tRaise.lastExceptObject = termination;
}

}  // namespace

// The run time's end of a catch block, taken in front of it like the throw
// entry: the hidden-exception watch.
extern "C" void __cxa_end_catch() {
  if (gCppHooks.load(std::memory_order_relaxed)) WatchHiddenException();
  RealEndCatch()();
}

void NoteHandledException(const std::exception_ptr& object) { tHandled = object; }

// The run time's throw entry, taken in front of it for the whole program: a
// throw is recorded with its address and stack while the hooks are on.
// The type is the run time's type record, declared as the compiler does.
extern "C" [[noreturn]] void __cxa_throw(void* object, void* type, void (*destructor)(void*)) {
  if (gCppHooks.load(std::memory_order_relaxed)) RecordThrow(object, uint64_t(__builtin_return_address(0)));
  RealThrow()(object, type, destructor);
  __builtin_unreachable();
}

TRaiseState& ThreadRaiseState() { return tRaise; }

void RecordRaise(const std::exception_ptr& object, uint64_t address, const TExceptionRecord* record,
                 const TKovContext* context) {
  TRaiseState& state = tRaise;
  if (state.lastExceptObject && state.lastExceptObject != object) {
    TInnerException inner;
    inner.object = state.lastExceptObject;
    inner.address = state.lastExceptAddr;
    inner.context = state.lastContext;
    state.innerChain.insert(state.innerChain.begin(), inner);
  }
  state.lastExceptRecord = record ? *record : TExceptionRecord{};
  state.lastExceptObject = object;
  state.lastExceptAddr = address;
  state.lastContext = context ? std::optional<TKovContext>(*context) : std::nullopt;
}

void ClearLastRaise() {
  TRaiseState& state = tRaise;
  state.lastExceptObject = nullptr;
  state.lastExceptAddr = 0;
  state.lastExceptRecord = {};
  state.innerChain.clear();
}

void InstallCppExceptionHooks() {
  PrepareLiveCapture();
  RealThrow();
  RealEndCatch();
  gCppHooks = true;
  gPreviousTerminate = std::set_terminate(CppTerminateHook);
}

void RemoveCppExceptionHooks() {
  gCppHooks = false;
  if (std::get_terminate() == CppTerminateHook) std::set_terminate(gPreviousTerminate);
}

bool CppExceptionInfo(const std::exception_ptr& object, uint64_t& address, AnsiString& preparedStack) {
  // The exception the thread is handling first: the terminate handler's own
  // object stands for the uncaught one.
  for (const std::exception_ptr& candidate : {std::current_exception(), object}) {
    const void* thrown = ThrownObject(candidate);
    if (!thrown) continue;
    std::lock_guard lock(gThrowsLock);
    for (int i = 1; i <= kThrowSlots; ++i) {
      const TThrowRecord& record = gThrows[(gNextThrow - i + kThrowSlots) % kThrowSlots];
      if (record.object != thrown) continue;
      address = record.address;
      preparedStack = PackFrames(record.frames, record.count);
      return true;
    }
  }
  return false;
}

void CppTerminateHook() {
  const TLibraryWork terminating;
  const std::exception_ptr uncaught = std::current_exception();
  std::exception_ptr termination;
  try {
    throw BcbTermination(u"Abnormal program termination");
  } catch (...) {
    termination = std::current_exception();
  }
  if (uncaught) KeepAsInner(uncaught, termination);
  THandleArgs args;
  args.exceptObject = termination;
  args.canContinue = false;
  args.source = esBcbAbnormalProgramTermination;
  HandleException(std::move(args));
  std::abort();
}
