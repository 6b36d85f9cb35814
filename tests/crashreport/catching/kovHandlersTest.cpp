// Registered handlers, the main thread's synchronised calls, the cooperative
// pausing of threads and the freeze watchdog, in this process.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/catching/kovHandlers.h"
#include "crashreport/catching/kovWatchdog.h"
#include "platform/win/MessageLoop.h"

namespace {

using namespace std::chrono_literals;

// Exercises process-wide state directly: the handler lists, the main thread id, thread pausing and
// the watchdog. Handlers report by appending to this list or by storing the id of the thread they
// ran on. The fixture declares the current thread to be the main one and unregisters what a test
// kept. Whether that thread serves messages is the deciding condition in the synchronisation and
// watchdog tests, so they alternate between running a message loop and blocking.
std::vector<std::string> gCalls;

IKEException NewException(TExceptType type = etNormal) {
  TExceptEvent event;
  event.exceptType = type;
  auto exception = std::make_shared<TIKEException>(nullptr, event, ModuleSettings(nullptr));
  exception->SetDontCompleteYet(true);
  return exception;
}

class HandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    SetMainThreadTid(CurrentThreadTid());
  }
  void TearDown() override {
    // The handler lists outlive a test, so a handler left behind would run in later ones, possibly
    // with references to locals that are gone.
    for (int32_t id : FIds) UnregisterHandler(id);
  }
  void Keep(int32_t id) { FIds.push_back(id); }
  std::vector<int32_t> FIds;
};

TExceptHandlerOO Recorder(std::string name, bool setsHandled) {
  // The name is captured by value because the handler is called long after Recorder has returned.
  return [name, setsHandled](const IKEException&, bool& handled) {
    gCalls.push_back(name);
    if (setsHandled) handled = true;
  };
}

// Runs the body on a thread of its own while this (the main) thread serves
// its messages, as the handler thread does while the program runs.
void OnOtherThreadServing(const std::function<void()>& body) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    body();
    done = true;
    // Posted after done is set: the message wakes the loop, which then finds its condition true.
    // In the other order the loop could check too early and go on waiting.
    PostThreadMessage(MainThreadTid(), WM_NULL, 0, 0);
  });
  RunNestedLoop([&] { return done.load(); });
  worker.join();
}

}  // namespace

TEST_F(HandlersTest, PassesCallMethodsFirstAndStopAtHandledOnlyUpToTheMainPhase) {
  // "method" marks the exception handled, so in this phase neither "method2" nor "plain" may
  // appear in the log.
  Keep(RegisterExceptHandlerOO(Recorder("method", true), stDontSync, epQuickFiltering));
  Keep(RegisterExceptHandlerOO(Recorder("method2", false), stDontSync, epQuickFiltering));
  Keep(RegisterExceptHandler([](const IKEException&, bool&) { gCalls.push_back("plain"); }, stDontSync,
                             epQuickFiltering));
  Keep(RegisterExceptHandlerOO(Recorder("late", true), stDontSync, epPostProcessing));
  Keep(RegisterExceptHandlerOO(Recorder("late2", false), stDontSync, epPostProcessing));
  const IKEException exception = NewException();
  struct {
    TExceptPhase phase;
    std::vector<std::string> calls;
    bool handled;
  } const cases[] = {
      {epQuickFiltering, {"method"}, true},
      {epPostProcessing, {"late", "late2"}, false},  // later phases cannot suppress anything
      {epMainPhase, {}, false},
  };
  for (const auto& item : cases) {
    gCalls.clear();
    // The same exception is moved from phase to phase, and only handlers registered for its
    // current phase are expected to run.
    exception->SetPhase(item.phase);
    bool handled = false;
    RunRegisteredHandlers(nullptr, fetException, eaContinueApplication, handled, exception);
    EXPECT_EQ(gCalls, item.calls) << int(item.phase);
    EXPECT_EQ(handled, item.handled) << int(item.phase);
  }
}

TEST_F(HandlersTest, AHandledSendStopsTheSecondPass) {
  Keep(RegisterActionHandler(
      [](TExceptAction action, const IKEException&, bool& handled) {
        gCalls.push_back(std::to_string(int(action)));
        // Only the send is marked handled, so it logs its first pass, 0, and stops. The save logs
        // both of its passes, 1 and 4.
        handled = action == eaSendBugReport;
      },
      stDontSync));
  const IKEException exception = NewException();
  const HWND someWindow = reinterpret_cast<HWND>(1);
  for (TExceptAction action : {eaSendBugReport, eaSaveBugReport}) {
    bool handled = false;
    RunRegisteredHandlers(someWindow, fetAction, action, handled, exception);
  }
  EXPECT_EQ(gCalls, (std::vector<std::string>{"0", "1", "4"}));
}

TEST_F(HandlersTest, SynchronisedHandlersRunOnTheMainThreadOrFallBack) {
  StartHandlerSync();
  std::atomic<uint32_t> alwaysTid{0}, onSuccessTid{0};
  Keep(RegisterExceptHandlerOO([&](const IKEException&, bool&) { alwaysTid = CurrentThreadTid(); }, stTrySyncCallAlways,
                               epQuickFiltering));
  Keep(RegisterExceptHandlerOO([&](const IKEException&, bool&) { onSuccessTid = CurrentThreadTid(); },
                               stTrySyncCallOnSuccess, epQuickFiltering));
  const IKEException exception = NewException();
  exception->SetPhase(epQuickFiltering);
  const uint32_t main = CurrentThreadTid();
  // The main thread runs its message loop during this call, so both kinds of handler can be
  // carried over to it.
  OnOtherThreadServing([&] {
    bool handled = false;
    RunRegisteredHandlers(nullptr, fetException, eaContinueApplication, handled, exception);
  });
  EXPECT_EQ(alwaysTid, main);
  EXPECT_EQ(onSuccessTid, main);

  // The main thread does not answer the probe: only the "always" kind runs, here.
  alwaysTid = onSuccessTid = 0;
  uint32_t handlingTid = 0;
  std::thread handling([&] {
    handlingTid = CurrentThreadTid();
    bool handled = false;
    RunRegisteredHandlers(nullptr, fetException, eaContinueApplication, handled, exception);
  });
  // The main thread blocks in join and serves no messages, so a synchronised call has nobody to
  // answer it.
  handling.join();
  EXPECT_EQ(alwaysTid, handlingTid);
  EXPECT_EQ(onSuccessTid, 0u);

  // A freeze never asks the frozen main thread.
  alwaysTid = 0;
  const IKEException freeze = NewException(etFrozen);
  freeze->SetPhase(epQuickFiltering);
  // The main thread does serve messages here, so staying off it must follow from the etFrozen type
  // and not from a missing answer.
  OnOtherThreadServing([&] {
    bool handled = false;
    RunRegisteredHandlers(nullptr, fetException, eaContinueApplication, handled, freeze);
  });
  EXPECT_NE(alwaysTid, main);
  EXPECT_NE(alwaysTid, 0u);
  StopHandlerSync();
  ProcessMessages();
}

TEST_F(HandlersTest, APausedProgramThreadHoldsAndResumes) {
  ASSERT_TRUE(OpenThreadNameBuffer());
  SetMainThreadTid(1);  // no thread of this test is held as the main thread
  std::atomic<bool> stop{false};
  std::atomic<int> programLoops{0}, foreignLoops{0};
  std::atomic<uint32_t> programTid{0}, foreignTid{0};
  auto loop = [&](std::atomic<int>& loops, std::atomic<uint32_t>& tid) {
    tid = CurrentThreadTid();
    while (!stop) {
      // Pausing is cooperative: a thread is held only when it gets here, so the loop must call
      // this on each round.
      PauseIfAsked();
      ++loops;
      std::this_thread::sleep_for(1ms);
    }
  };
  std::thread program(loop, std::ref(programLoops), std::ref(programTid));
  std::thread foreign(loop, std::ref(foreignLoops), std::ref(foreignTid));
  while (!programTid || !foreignTid) std::this_thread::yield();
  // Created by code of this program; the other one's creator is unknown.
  UpdateThreadRecord(programTid, u"worker", CurrentThreadTid(), reinterpret_cast<uintptr_t>(&NewException));
  EXPECT_TRUE(IsProgramThread(programTid));
  EXPECT_FALSE(IsProgramThread(foreignTid));

  PauseThreads(true, 0);
  // Gives the program thread time to reach its next PauseIfAsked before the counters are sampled.
  std::this_thread::sleep_for(50ms);
  const int heldAt = programLoops, foreignAt = foreignLoops;
  std::this_thread::sleep_for(100ms);
  // One more round is allowed, for a thread that was already past the pause point when the sample
  // was taken.
  EXPECT_LE(programLoops - heldAt, 1);
  EXPECT_GT(foreignLoops, foreignAt);
  PauseThreads(false, 0);
  std::this_thread::sleep_for(100ms);
  EXPECT_GT(programLoops, heldAt + 1);
  // Set only after the threads were resumed, since a thread still held would never see the flag
  // and join would hang.
  stop = true;
  program.join();
  foreign.join();
  ReleaseAllPaused();
  CloseThreadNameBuffer();
}

TEST_F(HandlersTest, TheWatchdogReportsTenMissedProbesAndBacksOff) {
  std::vector<uint32_t> intervals;
  std::atomic<int> reports{0};
  SetFreezeReporter([&] {
    // Read inside the reporter to catch the interval in force at each report, before the next span
    // starts.
    intervals.push_back(WatchdogProbeInterval());
    ++reports;
  });
  const auto start = std::chrono::steady_clock::now();
  StartWatchdog(1000);
  ASSERT_TRUE(WatchdogRunning());
  // The 20 second limit makes a watchdog that never reports fail the test instead of hanging it.
  while (reports < 2 && std::chrono::steady_clock::now() - start < 20s)
    std::this_thread::sleep_for(10ms);  // frozen: no message is served
  ASSERT_EQ(reports, 2);
  // Ten probes of a tenth of the timeout each, then 1.5 times the span.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 2400ms);
  EXPECT_EQ(intervals, (std::vector<uint32_t>{100, 150}));

  // A responsive main thread is never reported.
  const auto served = std::chrono::steady_clock::now();
  // Serves messages for longer than the 1000 ms timeout, which also brings the interval back from
  // its backed-off value to 100.
  RunNestedLoop([&] { return std::chrono::steady_clock::now() - served > 1500ms; });
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(WatchdogProbeInterval(), 100u);

  // Nested holds keep it still; the last resume lets it watch again.
  HoldFreezeCheck(true);
  HoldFreezeCheck(true);
  // Two holds and one release leave one hold in force, so the 1500 ms without message handling
  // that follow must bring no third report.
  HoldFreezeCheck(false);
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(reports, 2);
  HoldFreezeCheck(false);
  const auto resumed = std::chrono::steady_clock::now();
  while (reports < 3 && std::chrono::steady_clock::now() - resumed < 20s) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(reports, 3);
  StopWatchdog();
  EXPECT_FALSE(WatchdogRunning());
  // The reporter refers to locals of this test, so it is removed before they go out of scope,
  // after the watchdog has stopped.
  SetFreezeReporter(nullptr);
  ProcessMessages();
}
