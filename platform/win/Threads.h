#pragma once
// Threads: ids, sleeping, and the class library's thread class.
#include <exception>
#include <functional>
#include <memory>

#include "platform/rtl/SharedHandler.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinTypes.h"

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
void Sleep(DWORD milliseconds);

KES_DECLARE_EXCEPTION(EThread, Exception)

// A thread running Execute. The system thread exists from construction, so
// ThreadID and Handle are known at once. Execute never starts inside the
// constructor (the derived object is not complete yet): a thread created
// suspended starts with Start, one created running with AfterConstruction,
// which whoever constructs it calls once the object is complete. A thread
// that is destroyed before it started never runs Execute. A derived class
// whose Execute uses its own members terminates and waits in its own
// destructor, before those members go.
class TThread {
 public:
  using TThreadMethod = std::function<void()>;
  using TNotifyEvent = std::function<void(TThread* sender)>;

  explicit TThread(bool createSuspended);
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;
  // Terminates and waits for a running thread.
  virtual ~TThread();

  void AfterConstruction();
  void Start();
  void Terminate();
  // Waits for Execute to end and returns ReturnValue. On the interface thread
  // the calls of Synchronize keep being served meanwhile.
  int WaitFor();

  bool Terminated() const;
  bool Finished() const;
  bool Suspended() const;
  bool FreeOnTerminate() const;
  // The thread deletes itself after Execute and OnTerminate.
  void SetFreeOnTerminate(bool value);
  DWORD ThreadID() const;
  // Signalled once the thread has finished (WaitForSingleObject).
  HANDLE Handle() const;
  int ReturnValue() const;
  // What Execute let escape; null when it ended normally.
  std::exception_ptr FatalException() const;

  // Runs on the interface thread after Execute ends; the interface thread may set it while the
  // thread runs.
  TSharedHandler<TNotifyEvent> OnTerminate;

  // Runs method on the interface thread and waits for it; what it throws is
  // rethrown here. On the interface thread itself it runs at once.
  static void Synchronize(TThread* thread, const TThreadMethod& method);
  // Like Synchronize without waiting; what it throws goes to the loop's
  // exception handler.
  static void Queue(TThread* thread, const TThreadMethod& method);

 protected:
  virtual void Execute() = 0;
  void Synchronize(const TThreadMethod& method) { Synchronize(this, method); }
  void Queue(const TThreadMethod& method) { Queue(this, method); }
  void SetReturnValue(int value);

 private:
  struct State;
  void Run();
  void RunExecute();
  std::shared_ptr<State> FState;
  bool FCreateSuspended;
};

// The crash library's places in the thread class; each runs only when set.
struct TThreadHooks {
  // On the new thread just before Execute: the thread and code that created it.
  void (*started)(TThread* thread, DWORD creatorTid, const void* creatorAddr) = nullptr;
  // On the thread, while it handles what Execute let escape.
  void (*executeFailed)(TThread* thread) = nullptr;
  // On the interface thread, while it handles what a synchronised method
  // raised: true when the exception was taken there, so that nothing is
  // raised again in the waiting thread.
  bool (*synchronizeFailed)(TThread* thread) = nullptr;
  // On the thread when Execute and OnTerminate are done.
  void (*finished)(TThread* thread) = nullptr;
};
void SetThreadHooks(TThreadHooks hooks);
