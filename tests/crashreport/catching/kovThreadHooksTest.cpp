// The armed library in this process: exceptions of the thread class reach
// the central handling through the platform's hooks.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>
#include <string>

#include "crashreport/catching/kovCatching.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/catching/kovHandlers.h"
#include "crashreport/catching/kovHandling.h"
#include "crashreport/core/kovLiveSymbols.h"
#include "crashreport/catching/kovThreadHooks.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/win/Threads.h"

namespace {

// Filled in by the handler that SetUp registers and read by the tests after the failing thread has
// been joined, so plain fields are enough.
struct TSeen {
  int reports = 0;
  TExceptSource source = esManual;
  String message;
};
TSeen gSeen;

// A descendant of EAbort, so the abort test also covers classes derived from it, not only EAbort
// itself.
KES_DECLARE_EXCEPTION(EQuietStop, EAbort)

template <typename E>
std::exception_ptr Raised(const char16_t* message) {
  // Throws for real and catches at once; the returned pointer keeps the exception alive after this
  // catch block has ended.
  try {
    throw E(message);
  } catch (...) {
    return std::current_exception();
  }
}

// Runs a test's callable as its Execute and hands it the worker, so that the callable can reach
// Synchronize, made public here. The base is built before FBody, so Execute must not run before
// the test calls Start.
class TWorker : public TThread {
 public:
  explicit TWorker(std::function<void(TWorker&)> body) : TThread(true), FBody(std::move(body)) {}
  // FBody is destroyed right after this body, so the thread has to be finished with it by then,
  // even when a test leaves early.
  ~TWorker() override { WaitFor(); }
  using TThread::Synchronize;

 protected:
  // Nothing is caught here: what the callable throws leaves Execute, which the first test depends
  // on.
  void Execute() override { FBody(*this); }

 private:
  std::function<void(TWorker&)> FBody;
};

// Armed with a handler that notes each exception and keeps it from the dialog
// and the automatic actions.
class ThreadHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is shared by all tests of the process, so each starts from zero reports.
    gSeen = {};
    SetMainThreadTid(CurrentThreadTid());
    ASSERT_TRUE(OpenThreadNameBuffer());
    ArmCatching();
    FHandler = RegisterExceptHandler(
        [](const IKEException& exception, bool& handled) {
          // Counted rather than flagged, so a failure reported twice shows up as 2.
          ++gSeen.reports;
          gSeen.source = exception->GetSource();
          gSeen.message = exception->GetExceptMessage();
          handled = true;
        },
        stDontSync, epQuickFiltering);
  }
  void TearDown() override {
    // Undoes SetUp in reverse order.
    UnregisterHandler(FHandler);
    DisarmCatching();
    CloseThreadNameBuffer();
  }
  int32_t FHandler = 0;
};

}  // namespace

TEST_F(ThreadHooksTest, WhatExecuteLetsEscapeIsReportedAndTheRecordGoes) {
  String recorded;
  std::atomic<uint32_t> tid{0};
  TWorker worker([&](TWorker&) {
    tid = CurrentThreadTid();
    // Looked up from inside the thread, because its record no longer names the class once the
    // thread has ended.
    recorded = ThreadDisplayName(tid, true);
    throw Exception(u"lost in execute");
  });
  worker.Start();
  worker.WaitFor();
  EXPECT_NE(recorded.find(u"TWorker"), String::npos) << WideStrToUtf8(recorded);
  EXPECT_EQ(gSeen.reports, 1);
  EXPECT_EQ(gSeen.source, esTThreadExecute);
  // The message is thrown without a full stop and read back with one.
  EXPECT_EQ(gSeen.message, u"lost in execute.");
  EXPECT_EQ(ThreadDisplayName(tid, true).find(u"TWorker"), String::npos);
}

TEST_F(ThreadHooksTest, ASynchronisedFailureIsReportedWhereItHappenedAndAnAbortGoesBack) {
  std::string inWorker;
  TWorker worker([&](TWorker& self) {
    // The failure must not come back to the worker: if it did, it would leave the callable here
    // and inWorker would stay empty.
    self.Synchronize([] { throw Exception(u"in the interface"); });
    inWorker = "went on";
    try {
      self.Synchronize([] { Abort(); });
    } catch (const EAbort&) {
      inWorker += ", abort came back";
    }
  });
  worker.Start();
  worker.WaitFor();
  EXPECT_EQ(inWorker, "went on, abort came back");
  EXPECT_EQ(gSeen.reports, 1);
  EXPECT_EQ(gSeen.source, esTThreadSynchronize);
  EXPECT_EQ(gSeen.message, u"in the interface.");
}

// What a plain thread saw of its own record.
struct TThreadView {
  uint32_t tid = 0;
  uint32_t creatorTid = 0;
  uintptr_t creatorAddr = 0;
};

// Has the signature of a pthread start routine, so it can be passed to pthread_create directly or
// called from a std::thread's lambda.
void* LookAtOwnRecord(void* raw) {
  auto* view = static_cast<TThreadView*>(raw);
  view->tid = CurrentThreadTid();
  ThreadDisplayName(view->tid, true, &view->creatorAddr, &view->creatorTid);
  return nullptr;
}

TEST_F(ThreadHooksTest, EveryThreadKnowsItsCreatorUntilItEnds) {
  TThreadView view;
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, nullptr, LookAtOwnRecord, &view), 0);
  pthread_join(thread, nullptr);
  EXPECT_EQ(view.creatorTid, CurrentThreadTid());
  TLiveSymbol creator;
  ASSERT_TRUE(LiveSymbolOf(view.creatorAddr, creator));
  // The test macro builds the class name from the test's name, so renaming the test means changing
  // this string too.
  EXPECT_NE(creator.function.find(u"EveryThreadKnowsItsCreatorUntilItEnds"), String::npos)
      << WideStrToUtf8(creator.function);
  // Starts at 1, so the 0 expected below must have been written by the lookup.
  uintptr_t creatorAfter = 1;
  ThreadDisplayName(view.tid, true, &creatorAfter);
  EXPECT_EQ(creatorAfter, 0u);

  TThreadView fromRunTime;
  std::thread([&fromRunTime] { LookAtOwnRecord(&fromRunTime); }).join();
  EXPECT_EQ(fromRunTime.creatorTid, CurrentThreadTid());
  EXPECT_TRUE(LiveSymbolOf(fromRunTime.creatorAddr, creator));
  // std::thread calls pthread_create from within libstdc++; the creator recorded should be the
  // code that asked for the thread, not the runtime in between.
  EXPECT_EQ(creator.module.find(u"libstdc++"), String::npos) << WideStrToUtf8(creator.module);
}

TEST_F(ThreadHooksTest, WhatAThreadRoutineLetsEscapeEndsOnlyThatThread) {
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, nullptr, [](void*) -> void* { throw Exception(u"lost in the routine"); }, nullptr),
            0);
  void* result = nullptr;
  pthread_join(thread, &result);
  // An exception leaving a thread routine normally ends the whole process through std::terminate;
  // here the join returns and hands over the failure value.
  EXPECT_EQ(result, kThreadFailedResult);
  EXPECT_EQ(gSeen.reports, 1);
  EXPECT_EQ(gSeen.source, esThreadFrame);
  EXPECT_EQ(gSeen.message, u"lost in the routine.");
}

// An abort is the program's own way out of an action: never reported; where
// the program can go on, it goes on, else it ends at once.
TEST_F(ThreadHooksTest, AnAbortIsNeverReportedAndEndsOnlyWhatCannotContinue) {
  for (const std::exception_ptr& abort : {Raised<EAbort>(u"stop"), Raised<EQuietStop>(u"quiet")}) {
    THandleArgs args;
    args.exceptObject = abort;
    args.canContinue = true;
    HandleException(std::move(args));
  }
  EXPECT_EQ(gSeen.reports, 0);
  // This style starts the test binary afresh for the child instead of continuing from a bare fork,
  // which matters in a process that may have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child has to exit with 1 inside the statement; if HandleException returned, the death test
  // would fail. The empty pattern accepts whatever is written to standard error.
  EXPECT_EXIT(
      {
        THandleArgs args;
        args.exceptObject = Raised<EQuietStop>(u"quiet");
        args.canContinue = false;
        HandleException(std::move(args));
      },
      testing::ExitedWithCode(1), "");
}

// Exceptions the program catches itself reach the handlers for hidden
// exceptions when their catch block ends, unless they go on or were reported.
TEST_F(ThreadHooksTest, ExceptionsTheProgramCatchesReachTheHiddenExceptionHandlers) {
  // Static, so the lambda can use it without a capture; cleared because it outlives a repeated run
  // of the test.
  static std::vector<String> heard;
  heard.clear();
  const int32_t hidden = RegisterHiddenHandler(
      [](const IKEException& exception, bool&) { heard.push_back(exception->GetExceptMessage()); }, stDontSync);
  try {
    throw Exception(u"caught quietly");
  } catch (const Exception&) {
  }
  try {
    try {
      throw Exception(u"passed on");
    } catch (...) {
      // The inner block ends by passing the exception on, so it is heard once, when the outer
      // block ends, not twice.
      throw;
    }
  } catch (...) {
  }
  try {
    throw Exception(u"reported");
  } catch (...) {
    THandleArgs args;
    args.exceptObject = std::current_exception();
    // Reported here, so it counts in gSeen and is missing from heard although its catch block ends
    // like the others.
    HandleException(std::move(args));
  }
  // Removed before the last throw, whose message must therefore not appear in heard.
  UnregisterHandler(hidden);
  try {
    throw Exception(u"after the handler went");
  } catch (...) {
  }
  EXPECT_EQ(heard, (std::vector<String>{u"caught quietly.", u"passed on."}));
  EXPECT_EQ(gSeen.reports, 1);
  EXPECT_EQ(gSeen.message, u"reported.");
}
