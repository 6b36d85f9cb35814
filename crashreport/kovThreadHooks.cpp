/*
 * Connects the platform's thread and message hooks to the crash library. A starting thread is
 * entered in the thread records with its creator and class name, and exceptions from its Execute
 * or from a synchronised call are passed to HandleException. The thread hooks are set and cleared
 * as one set, the message hook separately.
 */
#include "crashreport/kovThreadHooks.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "crashreport/kovExceptCore.h"
#include "crashreport/kovHandlers.h"
#include "crashreport/kovHandling.h"
#include "crashreport/kovSignals.h"
#include "crashreport/kovStrings.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"

namespace {

String ClassNameOf(const TThread& thread) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence the free deleter. If it fails, the mangled name is
  // reported.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(thread).name(), nullptr, nullptr, &status), std::free);
  return Utf8ToWideStr(status == 0 && name ? name.get() : typeid(thread).name());
}

void ThreadStarted(TThread* thread, DWORD creatorTid, const void* creatorAddr) {
  // Must run on the new thread itself, since the record is keyed by CurrentThreadTid.
  EnsureAltStack();
  UpdateThreadRecord(CurrentThreadTid(), {}, creatorTid, reinterpret_cast<uintptr_t>(creatorAddr),
                     ClassNameOf(*thread));
}

void HandleCurrent(TThread* thread, TExceptSource source) {
  THandleArgs args;
  // Yields an exception only while one is being handled, so the hooks have to be called from
  // inside a catch block.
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

}  // namespace

void InstallThreadCreationHooks() {
  TThreadHooks hooks;
  hooks.started = ThreadStarted;
  hooks.executeFailed = ExecuteFailed;
  hooks.synchronizeFailed = SynchronizeFailed;
  hooks.finished = ThreadFinished;
  SetThreadHooks(hooks);
}

void RemoveThreadCreationHooks() { SetThreadHooks({}); }

void InstallMessageHooks() { SetPreRetrieveHook(PauseIfAsked); }

void RemoveMessageHooks() { SetPreRetrieveHook(nullptr); }
