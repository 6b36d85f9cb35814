/*
 * Runs worker threads against the test's own thread, which plays the interface thread.
 * FunctionThread takes the body of Execute as a function, so a test can write the worker's part
 * beside its expectations. Results come back through WaitFor's return value, captured variables
 * and the exception kept in FatalException. Synchronised and queued calls need the interface
 * thread to take part, so the tests let them through with WaitFor or a nested loop.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "platform/win/MessageLoop.h"
#include "platform/win/SyncObjs.h"
#include "platform/win/Threads.h"

namespace {

// Runs a function as its Execute.
class FunctionThread : public TThread {
 public:
  // The body is given the thread itself, so it can reach Queue, Synchronize and SetReturnValue,
  // which the using declarations below make public.
  FunctionThread(bool suspended, std::function<void(FunctionThread&)> body)
      : TThread(suspended), body_(std::move(body)) {}
  // The wait belongs here and not in a base destructor: body_ is destroyed right after this one,
  // and Execute may still be running it. Terminate comes first so that a body polling Terminated()
  // ends. A thread still suspended has no run to wait for.
  ~FunctionThread() override {
    Terminate();
    if (!Suspended()) WaitFor();
  }
  using TThread::Queue;
  using TThread::SetReturnValue;
  using TThread::Synchronize;

 protected:
  void Execute() override { body_(*this); }

 private:
  std::function<void(FunctionThread&)> body_;
};

// The worker stays in Synchronize until its call has run here, so WaitFor must run such calls
// while it waits; otherwise the two threads would block each other.
TEST(ThreadTest, SynchronizeRunsOnTheInterfaceThreadWhileItWaits) {
  const DWORD interfaceThread = GetCurrentThreadId();
  std::vector<DWORD> runOn;
  FunctionThread thread(false, [&](FunctionThread& self) {
    for (int i = 0; i < 3; ++i) self.Synchronize([&] { runOn.push_back(GetCurrentThreadId()); });
    self.SetReturnValue(42);
  });
  // Called by hand once the constructor is through and body_ is in place; the tests with a
  // suspended thread call Start instead.
  thread.AfterConstruction();
  EXPECT_EQ(thread.WaitFor(), 42);
  EXPECT_EQ(runOn, (std::vector<DWORD>(3, interfaceThread)));
  // A timeout of 0 only polls: the handle must still be signalled after WaitFor.
  EXPECT_EQ(WaitForSingleObject(thread.Handle(), 0), WAIT_OBJECT_0);
}

// Two exceptions take two ways. The one raised on the interface thread comes out of Synchronize in
// the worker, which catches it; the one that leaves Execute is kept in FatalException.
TEST(ThreadTest, ExceptionsAreCapturedAndSynchronizeRethrowsInTheWorker) {
  std::string caughtInWorker;
  FunctionThread thread(false, [&](FunctionThread& self) {
    try {
      self.Synchronize([] { throw std::runtime_error("in the interface"); });
    } catch (const std::exception& e) {
      caughtInWorker = e.what();
    }
    throw std::runtime_error("in execute");
  });
  thread.AfterConstruction();
  thread.WaitFor();
  EXPECT_EQ(caughtInWorker, "in the interface");
  // This has to stop the test on failure, because rethrowing a null exception pointer is
  // undefined.
  ASSERT_TRUE(thread.FatalException());
  EXPECT_THROW(std::rethrow_exception(thread.FatalException()), std::runtime_error);
}

TEST(ThreadTest, SuspendedThreadRunsOnlyAfterStart) {
  std::atomic<int> runs = 0;
  {
    // Leaves its scope without a Start, so its destructor skips the wait and the count stays 0.
    FunctionThread neverStarted(true, [&](FunctionThread&) { ++runs; });
    EXPECT_TRUE(neverStarted.Suspended());
  }
  EXPECT_EQ(runs, 0);
  FunctionThread thread(true, [&](FunctionThread&) { ++runs; });
  thread.Start();
  EXPECT_THROW(thread.Start(), EThread);
  thread.WaitFor();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(thread.Finished());
}

TEST(ThreadTest, TerminateIsSeenByExecute) {
  // Declared before the thread so that it outlives the worker that signals it. Waiting for it
  // makes sure Execute is already running when Terminate is called.
  TEvent running;
  FunctionThread thread(false, [&](FunctionThread& self) {
    running.SetEvent();
    while (!self.Terminated()) Sleep(1);
  });
  thread.AfterConstruction();
  ASSERT_EQ(running.WaitFor(), wrSignaled);
  thread.Terminate();
  thread.WaitFor();
  EXPECT_TRUE(thread.Finished());
}

TEST(ThreadTest, FreeOnTerminateDeletesAfterOnTerminateRanOnTheInterface) {
  // Static because a member function of a local class cannot use the test's automatic variables;
  // set again below in case the test is repeated in one process.
  static std::atomic<bool> sDestroyed;
  sDestroyed = false;
  class SelfFreeing : public TThread {
   public:
    SelfFreeing() : TThread(true) {}
    ~SelfFreeing() override {
      sDestroyed = true;
      PostThreadMessage(InterfaceThreadId(), WM_NULL, 0, 0);  // lets the loop look at the flag
    }

   protected:
    void Execute() override {}
  };
  DWORD onTerminateThread = 0;
  auto* thread = new SelfFreeing;
  // The flag and the handler are set before Start, since the object may delete itself at any time
  // afterwards and must not be touched.
  thread->SetFreeOnTerminate(true);
  thread->OnTerminate = [&](TThread*) { onTerminateThread = GetCurrentThreadId(); };
  thread->Start();
  RunNestedLoop([] { return sDestroyed.load(); });
  EXPECT_EQ(onTerminateThread, GetCurrentThreadId());
}

TEST(ThreadTest, QueuedCallsRunLaterInTheLoopInOrder) {
  std::vector<int> order;
  FunctionThread thread(false, [&](FunctionThread& self) {
    // Each call takes i by value, as it runs after the loop has moved on.
    for (int i = 0; i < 3; ++i) self.Queue([&order, i] { order.push_back(i); });
  });
  thread.AfterConstruction();
  // A plain wait suffices because Queue does not hold the worker up. The calls run in the loop
  // below, on this thread, so the vector needs no lock.
  WaitForSingleObject(thread.Handle(), INFINITE);
  RunNestedLoop([&] { return order.size() == 3; });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace

namespace {

struct THookCalls {
  DWORD creatorTid = 0;
  const void* creatorAddr = nullptr;
  std::string executeFailed;
  int synchronizeFailed = 0, finished = 0;
};
THookCalls gHookCalls;

// Gives the load address of the program or library that contains the address, or null if none
// does.
const void* ModuleOf(const void* address) {
  Dl_info info{};
  return dladdr(address, &info) ? info.dli_fbase : nullptr;
}

}  // namespace

TEST(ThreadTest, HooksSeeTheCreatorTheEscapedExceptionAndTakenSynchronisedOnes) {
  gHookCalls = {};
  TThreadHooks hooks;
  hooks.started = [](TThread*, DWORD creatorTid, const void* creatorAddr) {
    gHookCalls.creatorTid = creatorTid;
    gHookCalls.creatorAddr = creatorAddr;
  };
  hooks.executeFailed = [](TThread*) {
    try {
      // A bare throw raises the exception being handled again, so the hook has to be called from
      // within a catch block.
      throw;
    } catch (const std::exception& e) {
      gHookCalls.executeFailed = e.what();
    }
  };
  // Takes what the interface thread raised unless it says "again".
  hooks.synchronizeFailed = [](TThread*) {
    ++gHookCalls.synchronizeFailed;
    try {
      throw;
    } catch (const std::exception& e) {
      // True means the hook took the exception and Synchronize returns normally; false sends it on
      // to the worker. So "taken" passes silently and "again" arrives in caughtInWorker, while
      // both count in synchronizeFailed.
      return std::string(e.what()) != "again";
    }
  };
  hooks.finished = [](TThread*) { ++gHookCalls.finished; };
  SetThreadHooks(hooks);
  std::string caughtInWorker = "nothing";
  FunctionThread thread(false, [&](FunctionThread& self) {
    self.Synchronize([] { throw std::runtime_error("taken"); });
    try {
      self.Synchronize([] { throw std::runtime_error("again"); });
    } catch (const std::exception& e) {
      caughtInWorker = e.what();
    }
    throw std::runtime_error("in execute");
  });
  thread.AfterConstruction();
  thread.WaitFor();
  SetThreadHooks({});
  EXPECT_EQ(gHookCalls.creatorTid, GetCurrentThreadId());
  // The creating code is this program's: the derived class's constructor.
  EXPECT_EQ(ModuleOf(gHookCalls.creatorAddr), ModuleOf(reinterpret_cast<const void*>(&ModuleOf)));
  EXPECT_EQ(gHookCalls.synchronizeFailed, 2);
  EXPECT_EQ(caughtInWorker, "again");
  EXPECT_EQ(gHookCalls.executeFailed, "in execute");
  EXPECT_EQ(gHookCalls.finished, 1);
  EXPECT_TRUE(thread.FatalException());
}
