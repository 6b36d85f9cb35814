/*
 * Runs TThread objects on system threads that exist from construction but wait until Start. The
 * object and its thread share a State, guarded by KernelLock(), and KernelSignal() announces its
 * changes. Once released, Run calls Execute, passes OnTerminate to the interface thread, and then
 * marks the finished object that WaitFor and the destructor wait for. Hooks set by SetThreadHooks
 * are called around these steps.
 */
#include <chrono>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "platform/rtl/Fire.h"
#include "platform/win/KernelObjects.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/QueueInternal.h"
#include "platform/win/SyncObjs.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/Threads.h"

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

namespace {

std::mutex gThreadHooksLock;
TThreadHooks gThreadHooks;

// Returns a copy, so the hooks are called without the lock held.
TThreadHooks ThreadHooks() {
  std::lock_guard lock(gThreadHooksLock);
  return gThreadHooks;
}

}  // namespace

void SetThreadHooks(TThreadHooks hooks) {
  std::lock_guard lock(gThreadHooksLock);
  gThreadHooks = hooks;
}

// Shared by the object and its system thread; guarded by KernelLock().
struct TThread::State {
  std::thread thread;
  // The kernel object behind Handle; it is marked finished as Run's last step before a possible
  // self-deletion.
  std::shared_ptr<ThreadObject> finishedObject = std::make_shared<ThreadObject>();
  HANDLE handle = nullptr;
  // Zero until the new thread has entered Run; the constructor waits for that change.
  DWORD threadId = 0;
  bool started = false;
  bool cancelled = false;  // destroyed before Start: Execute never runs
  bool terminated = false;
  bool freeOnTerminate = false;
  int returnValue = 0;
  std::exception_ptr fatal;
  DWORD creatorTid = 0;
  const void* creatorAddr = nullptr;
};

TThread::TThread(bool createSuspended) : FState(std::make_shared<State>()), FCreateSuspended(createSuspended) {
  FState->creatorTid = GetCurrentThreadId();
  FState->creatorAddr = __builtin_return_address(0);
  {
    std::lock_guard lock(KernelLock());
    FState->handle = AddHandleLocked(FState->finishedObject);
  }
  // Run can't get past its wait until Start or the destructor, so the thread member is assigned
  // before Run uses the rest of the object.
  FState->thread = std::thread([this] { Run(); });
  std::unique_lock lock(KernelLock());
  KernelSignal().wait(lock, [this] { return FState->threadId != 0; });
}

// A thread deleting itself can't join itself, so it detaches. Any other caller asks for
// termination, waits and joins.
TThread::~TThread() {
  if (FState->thread.get_id() == std::this_thread::get_id()) {
    FState->thread.detach();  // freeing itself at the end of Run
  } else {
    {
      std::lock_guard lock(KernelLock());
      FState->terminated = true;
      // Without this a thread that was never started would stay parked in Run, and the wait below
      // would not end.
      if (!FState->started) FState->cancelled = true;
      KernelSignal().notify_all();
    }
    // Calls sent to this thread are served while waiting: the ending thread may be blocked in
    // Synchronize for OnTerminate, and a plain join would then deadlock.
    WaitServingCalls([this] { return FState->finishedObject->Finished(); }, KernelClock::time_point::max());
    FState->thread.join();
  }
  CloseHandle(FState->handle);
}

void TThread::Run() {
  // A copy of its own keeps the state alive even when the object goes away.
  std::shared_ptr<State> state = FState;
  bool runExecute = false;
  {
    std::unique_lock lock(KernelLock());
    state->threadId = GetCurrentThreadId();
    KernelSignal().notify_all();
    KernelSignal().wait(lock, [&] { return state->started || state->cancelled; });
    runExecute = !state->cancelled;
  }
  if (runExecute) {
    RunExecute();
    if (OnTerminate) {
      try {
        // Synchronize rethrows here what the handler throws; it must be caught, since an exception
        // leaving a thread function ends the process.
        Synchronize(this, [this] { Fire(OnTerminate, this); });
      } catch (...) {
        HandleLoopException(std::current_exception());
      }
    }
  }
  // Called before the thread is marked finished, because after that a waiting destructor may
  // complete and the object may be gone.
  if (runExecute)
    if (auto finished = ThreadHooks().finished) finished(this);
  bool freeSelf = false;
  {
    std::lock_guard lock(KernelLock());
    state->finishedObject->SetFinished(true);
    // Decided under the same lock as the finished mark, as the object may not be touched
    // afterwards unless this thread owns its deletion. A cancelled thread is already being
    // destroyed and must not delete itself.
    freeSelf = state->freeOnTerminate && runExecute;
    KernelSignal().notify_all();
  }
  if (freeSelf) delete this;
}

void TThread::RunExecute() {
  const TThreadHooks hooks = ThreadHooks();
  if (hooks.started) hooks.started(this, FState->creatorTid, FState->creatorAddr);
  try {
    Execute();
  } catch (...) {
    // Called inside the handler, so the exception is still current for the hook, and before the
    // lock is taken.
    if (hooks.executeFailed) hooks.executeFailed(this);
    std::lock_guard lock(KernelLock());
    FState->fatal = std::current_exception();
  }
}

void TThread::AfterConstruction() {
  if (!FCreateSuspended) Start();
}

// Works once: a second call raises, as does one on a finished thread.
void TThread::Start() {
  std::lock_guard lock(KernelLock());
  if (FState->started || FState->finishedObject->Finished())
    throw EThread(u"Cannot call Start on a running or suspended thread");
  FState->started = true;
  KernelSignal().notify_all();
}

// Sets a flag and interrupts nothing; Execute has to ask Terminated and return by itself.
void TThread::Terminate() {
  std::lock_guard lock(KernelLock());
  FState->terminated = true;
}

int TThread::WaitFor() {
  if (GetCurrentThreadId() == ThreadID()) throw EThread(u"A thread cannot wait for itself");
  WaitServingCalls([this] { return FState->finishedObject->Finished(); }, KernelClock::time_point::max());
  return ReturnValue();
}

bool TThread::Terminated() const {
  std::lock_guard lock(KernelLock());
  return FState->terminated;
}

bool TThread::Finished() const {
  std::lock_guard lock(KernelLock());
  return FState->finishedObject->Finished();
}

bool TThread::Suspended() const {
  std::lock_guard lock(KernelLock());
  return !FState->started;
}

bool TThread::FreeOnTerminate() const {
  std::lock_guard lock(KernelLock());
  return FState->freeOnTerminate;
}

void TThread::SetFreeOnTerminate(bool value) {
  std::lock_guard lock(KernelLock());
  FState->freeOnTerminate = value;
}

DWORD TThread::ThreadID() const {
  std::lock_guard lock(KernelLock());
  return FState->threadId;
}

// Needs no lock: the handle is set in the constructor and not changed after.
HANDLE TThread::Handle() const { return FState->handle; }

int TThread::ReturnValue() const {
  std::lock_guard lock(KernelLock());
  return FState->returnValue;
}

void TThread::SetReturnValue(int value) {
  std::lock_guard lock(KernelLock());
  FState->returnValue = value;
}

std::exception_ptr TThread::FatalException() const {
  std::lock_guard lock(KernelLock());
  return FState->fatal;
}

void TThread::Synchronize(TThread* thread, const TThreadMethod& method) {
  const auto failed = ThreadHooks().synchronizeFailed;
  if (!failed) {
    RunOnThread(InterfaceThreadId(), method, true);
    return;
  }
  // The method is captured by reference, which holds because this call waits until it has run.
  // When the hook returns true the exception ends there and the waiting thread goes on as after
  // success; otherwise it is thrown again.
  RunOnThread(
      InterfaceThreadId(),
      [thread, failed, &method] {
        try {
          method();
        } catch (...) {
          if (!failed(thread)) throw;
        }
      },
      true);
}

void TThread::Queue(TThread*, const TThreadMethod& method) { RunOnThread(InterfaceThreadId(), method, false); }
