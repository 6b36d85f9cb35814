// A program with threads, signals and processes of its own around the crash library's arming and
// end. Threads blocked in a call as the library arms are given their signal stacks by a signal:
// each call must come back as it would without the library. The program's own real-time signals
// must reach its own handlers. A fault late in the end must give its report and a failing exit,
// whatever the ending thread holds back. A child forked after arming reports its own fault.
#include <gtest/gtest.h>

#include <string>

#include "tests/crashreport/support/CrashChildRun.h"

namespace kov_program_arming_test {

using crash_child_run::TChildRun;

TChildRun RunArmingProgram(const std::string& scenario) {
  return crash_child_run::RunCrashChild({KOV_ARMING_CHILD, "arming_" + scenario, {scenario}, true});
}

void ExpectReportAndFailingExit(const TChildRun& run) {
  EXPECT_GT(run.exitCode, 0);
  EXPECT_LT(run.exitCode, 128);
  EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos) << run.report.substr(0, 2000);
  EXPECT_TRUE(run.leftFiles.empty()) << run.leftFiles.front();
}

}  // namespace kov_program_arming_test

using namespace kov_program_arming_test;

// Threads in usleep, nanosleep, sleep, sem_wait, poll, select and read as the library arms: the
// signal that gives each its stack cut the sleeps, poll and select short with EINTR.
TEST(ProgramArmingTest, CallsBlockedAsTheLibraryArmsAreNotCutShort) {
  const TChildRun run = RunArmingProgram("blockedcalls");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("cut short"), std::string::npos) << run.errors;
}

// The program's own handlers of SIGRTMIN+8 and SIGRTMIN+9, installed before the library armed:
// the library took SIGRTMIN+8 over as it armed, and SIGRTMIN+9 in the end: the program's raise of
// it in its last finalisation ended the program with status 1 and no report.
TEST(ProgramArmingTest, TheProgramsOwnRealTimeSignalsReachItsHandlers) {
  for (const char* scenario : {"ownsignals", "ownsignalsatend"}) {
    SCOPED_TRACE(scenario);
    const TChildRun run = RunArmingProgram(scenario);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.report, "");
  }
}

// The program's own handlers of SIGRTMIN+6 and SIGRTMIN+7, installed before the library armed,
// then a fault on the main thread while a worker sleeps: the library took SIGRTMIN+6 over for its
// stack capture as it armed, and the program's handler missed its raise. The report is still made,
// with the worker's stack.
TEST(ProgramArmingTest, TheProgramsHandlersOnTheLibrarysUsualSignalsStayAndAFaultIsReported) {
  const TChildRun run = RunArmingProgram("ownsignalsfault");
  ExpectReportAndFailingExit(run);
  EXPECT_EQ(run.errors.find("own signals seen"), std::string::npos) << run.errors;
  EXPECT_NE(run.report.find("WaitAsTheOwnSignalsWorker"), std::string::npos) << run.report.substr(0, 6000);
}

// Faults late in the end: a worker faults in the last finalisation while the ending thread holds
// the real-time signals back, two workers fault at once there, an exit routine of the program's
// own joins a worker that faults as it waits.
TEST(ProgramArmingTest, FaultsLateInTheEndAreReportedAndFail) {
  for (const char* scenario : {"heldrealtime", "twofaultsatend", "joinexit"}) {
    SCOPED_TRACE(scenario);
    ExpectReportAndFailingExit(RunArmingProgram(scenario));
  }
}

// A child forked after the library armed faults: it ends failing with its own report; the parent,
// which did not fault, ends 0.
TEST(ProgramArmingTest, AFaultInAChildForkedAfterArmingFailsTheChildOnly) {
  const TChildRun run = RunArmingProgram("forkfault");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos);
}

// A program with many thread-specific keys of its own and a worker allocating without pause as
// the library arms: the worker must go on allocating.
TEST(ProgramArmingTest, AWorkerAllocatingAsTheLibraryArmsGoesOn) {
  const TChildRun run = RunArmingProgram("allocating");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
}
