// The armed library in this process: exceptions of the thread class reach
// the central handling through the platform's hooks.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "crashreport/kovCatching.h"
#include "crashreport/kovExceptCore.h"
#include "crashreport/kovHandlers.h"
#include "crashreport/kovStrings.h"
#include "platform/win/Threads.h"

namespace {

struct TSeen {
  int reports = 0;
  TExceptSource source = esManual;
  String message;
};
TSeen gSeen;

class TWorker : public TThread {
 public:
  // Passing true to TThread leaves the thread waiting for Start. The base is constructed before
  // FBody, so a thread that ran at once could call an unset function.
  explicit TWorker(std::function<void(TWorker&)> body) : TThread(true), FBody(std::move(body)) {}
  // FBody is destroyed after this body has run, so the wait keeps it alive for as long as Execute
  // may use it.
  ~TWorker() override { WaitFor(); }
  using TThread::Synchronize;

 protected:
  void Execute() override { FBody(*this); }

 private:
  std::function<void(TWorker&)> FBody;
};

// Armed with a handler that notes each exception and keeps it from the dialog
// and the automatic actions.
class ThreadHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is global and would otherwise carry the previous test's count into this one.
    gSeen = {};
    SetMainThreadTid(CurrentThreadTid());
    ASSERT_TRUE(OpenThreadNameBuffer());
    ArmCatching();
    FHandler = RegisterExceptHandler(
        [](const IKEException& exception, bool& handled) {
          ++gSeen.reports;
          gSeen.source = exception->GetSource();
          gSeen.message = exception->GetExceptMessage();
          handled = true;
        },
        stDontSync, epQuickFiltering);
  }
  void TearDown() override {
    // Undoes SetUp in reverse order, so the handler goes before the catching it was registered
    // under.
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
    // Read inside the thread, because the name record is expected to be gone once the thread has
    // ended.
    recorded = ThreadDisplayName(tid, true);
    throw Exception(u"lost in execute");
  });
  worker.Start();
  worker.WaitFor();
  EXPECT_NE(recorded.find(u"TWorker"), String::npos) << WideStrToUtf8(recorded);
  EXPECT_EQ(gSeen.reports, 1);
  EXPECT_EQ(gSeen.source, esTThreadExecute);
  // The reported message gains a full stop that the thrown text lacks.
  EXPECT_EQ(gSeen.message, u"lost in execute.");
  EXPECT_EQ(ThreadDisplayName(tid, true).find(u"TWorker"), String::npos);
}

TEST_F(ThreadHooksTest, ASynchronisedFailureIsReportedWhereItHappenedAndAnAbortGoesBack) {
  std::string inWorker;
  TWorker worker([&](TWorker& self) {
    // Nothing catches around this call: the failure is handled where the lambda ran, so the next
    // line is reached.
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
  // Only the first failure counts; the abort travels back to the worker without a report.
  EXPECT_EQ(gSeen.reports, 1);
  EXPECT_EQ(gSeen.source, esTThreadSynchronize);
  EXPECT_EQ(gSeen.message, u"in the interface.");
}
