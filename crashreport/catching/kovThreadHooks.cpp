#include "crashreport/catching/kovThreadHooks.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/catching/kovHandlers.h"
#include "crashreport/catching/kovHandling.h"
#include "crashreport/core/kovLiveSymbols.h"
#include "crashreport/core/kovLiveTrace.h"
#include "crashreport/catching/kovAltStacks.h"
#include "crashreport/catching/kovSignals.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"

namespace {

String ClassNameOf(const TThread& thread) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(thread).name(), nullptr, nullptr, &status),
                                              std::free);
  return Utf8ToWideStr(status == 0 && name ? name.get() : typeid(thread).name());
}

void ThreadStarted(TThread* thread, DWORD creatorTid, const void* creatorAddr) {
  EnsureAltStack();
  UpdateThreadRecord(CurrentThreadTid(), {}, creatorTid, reinterpret_cast<uintptr_t>(creatorAddr),
                     ClassNameOf(*thread));
}

void HandleCurrent(TThread* thread, TExceptSource source) {
  THandleArgs args;
  args.exceptObject = std::current_exception();
  args.relatedObject = thread;
  args.source = source;
  HandleException(std::move(args));
}

void ExecuteFailed(TThread* thread) { HandleCurrent(thread, esTThreadExecute); }

// An abort goes back to the waiting thread as before; anything else is
// reported here and not raised again there.
bool SynchronizeFailed(TThread* thread) {
  if (InheritsFromName(std::current_exception(), u"EAbort")) return false;
  HandleCurrent(thread, esTThreadSynchronize);
  return true;
}

void ThreadFinished(TThread*) { UpdateThreadRecord(CurrentThreadTid(), {}); }

std::atomic<bool> gThreadEntries{false};

// What a thread hands its entry: the routine, its argument and who created it.
struct TStartRecord {
  void* (*routine)(void*);
  void* argument;
  uint32_t creatorTid;
  uint64_t creatorAddr;
};

using TPthreadCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

TPthreadCreate RealPthreadCreate() {
  static const auto real = reinterpret_cast<TPthreadCreate>(dlsym(RTLD_NEXT, "pthread_create"));
  return real;
}

bool InRunTime(uint64_t address) {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_fname) return false;
  const std::string_view file = info.dli_fname;
  return file.find("/libstdc++.") != file.npos || file.find("/libc.") != file.npos;
}

// Standard-library templates such as std::thread's constructor are compiled
// into the program when optimised, yet they are not where a thread was asked for.
bool InStandardLibraryTemplate(uint64_t address) {
  TLiveSymbol symbol;
  return LiveSymbolOf(address, symbol) && symbol.function.rfind(u"std::", 0) == 0;
}

// The code that asked for the thread: the first return address from the
// caller of pthread_create on that lies outside the C and C++ run time.
uint64_t CreatorAddress(uint64_t caller) {
  uint64_t frames[12];
  const int count = CaptureFrames(frames, 12, 0);
  int i = 0;
  while (i < count && frames[i] != caller) ++i;
  for (; i < count; ++i)
    if (!InRunTime(frames[i]) && !InStandardLibraryTemplate(frames[i])) return frames[i];
  return caller;
}

thread_local uint32_t tCreatorTid = 0;

// Every thread starts here: it is recorded with its creator, what its
// routine lets escape is reported and ends only this thread, with the exit
// value -1, and its record goes when it ends.
// The sanitizer takes a thread's exit unwinding (its empty object) for a null reference.
__attribute__((no_sanitize("undefined"))) void* ThreadEntry(void* raw) {
  std::unique_ptr<TStartRecord> record(static_cast<TStartRecord*>(raw));
  const TStartRecord start = *record;
  record.reset();
  const uint32_t tid = CurrentThreadTid();
  tCreatorTid = start.creatorTid;
  EnsureAltStack();
  UpdateThreadRecord(tid, {}, start.creatorTid, uintptr_t(start.creatorAddr));
  void* result = nullptr;
  try {
    result = start.routine(start.argument);
  } catch (abi::__forced_unwind&) {
    UpdateThreadRecord(tid, {});
    throw;  // the thread is being cancelled or exits: that is no failure
  } catch (...) {
    THandleArgs args;
    args.exceptObject = std::current_exception();
    args.source = esThreadFrame;
    HandleException(std::move(args));
    result = kThreadFailedResult;
  }
  UpdateThreadRecord(tid, {});
  return result;
}

// A thread started while the hooks are off (as the program ends, say) still gets a stack for the
// fault signal, so that its stack overflow is reported too.
struct TBareStart {
  void* (*routine)(void*);
  void* argument;
};

void* BareThreadEntry(void* raw) {
  const TBareStart start = *static_cast<TBareStart*>(raw);
  delete static_cast<TBareStart*>(raw);
  EnsureAltStack();
  return start.routine(start.argument);
}

int CreateBareThread(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*), void* argument) {
  if (!FaultHandlersInstalled()) return RealPthreadCreate()(thread, attributes, routine, argument);
  auto start = std::make_unique<TBareStart>(TBareStart{routine, argument});
  const int result = RealPthreadCreate()(thread, attributes, BareThreadEntry, start.get());
  if (result == 0) start.release();  // the new thread owns it now
  return result;
}

}  // namespace

// The system's thread creation, taken in front of it for the whole program:
// while the hooks are on, every new thread runs through ThreadEntry.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument) noexcept {
  if (!gThreadEntries.load(std::memory_order_relaxed)) return CreateBareThread(thread, attributes, routine, argument);
  const uint64_t caller = uint64_t(__builtin_return_address(0));
  auto record =
      std::make_unique<TStartRecord>(TStartRecord{routine, argument, CurrentThreadTid(), CreatorAddress(caller)});
  const int result = RealPthreadCreate()(thread, attributes, ThreadEntry, record.get());
  if (result == 0) record.release();  // the new thread owns it now
  return result;
}

uint32_t ThreadCreatorTid() { return tCreatorTid; }

void InstallThreadCreationHooks() {
  TThreadHooks hooks;
  hooks.started = ThreadStarted;
  hooks.executeFailed = ExecuteFailed;
  hooks.synchronizeFailed = SynchronizeFailed;
  hooks.finished = ThreadFinished;
  SetThreadHooks(hooks);
  RealPthreadCreate();
  gThreadEntries = true;
}

void RemoveThreadCreationHooks() {
  gThreadEntries = false;
  SetThreadHooks({});
}

void InstallMessageHooks() { SetPreRetrieveHook(PauseIfAsked); }

void RemoveMessageHooks() { SetPreRetrieveHook(nullptr); }
