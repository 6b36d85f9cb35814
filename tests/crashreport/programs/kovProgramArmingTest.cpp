// A program with threads, signals and processes of its own around the crash library's arming and
// end. Threads blocked in a call as the library arms are given their signal stacks by a signal:
// each call must come back as it would without the library. The program's own real-time signals
// must reach its own handlers. A fault late in the end must give its report and a failing exit,
// whatever the ending thread holds back. A child forked after arming reports its own fault. A
// restart record another user plants holds no start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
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

// Another local user plants a restart record for the program's coming process id, naming process 1
// as the instance to wait for, with the announcement such a record once came with: the program
// takes only a record of its own user's and reaches main at once. It waited for process 1 for good.
TEST(ProgramArmingTest, ARestartRecordPlantedByAnotherUserHoldsNoStart) {
  if (geteuid() != 0) GTEST_SKIP() << "planting as another user needs root";
  char hexPid[16];
  int plantPipe[2];
  ASSERT_EQ(pipe(plantPipe), 0);
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    std::snprintf(hexPid, sizeof hexPid, "%x", unsigned(getpid()));
    const std::string record = std::string("/dev/shm/kovExceptRestart$") + hexPid;
    const std::string announcement = std::string("/dev/shm/sem.kovExceptRestart$") + hexPid;
    const std::string plant =
        "printf '\\001' > \"$1\" && head -c 87 /dev/zero >> \"$1\" && "
        "printf '\\001' > \"$2\" && head -c 31 /dev/zero >> \"$2\"";
    const pid_t planter = fork();
    if (planter == 0) {
      execl("/usr/bin/setpriv", "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "/bin/sh", "-c",
            plant.c_str(), "sh", record.c_str(), announcement.c_str(), nullptr);
      _exit(127);
    }
    int status = 0;
    waitpid(planter, &status, 0);
    const char planted = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 'p' : 'n';
    if (write(plantPipe[1], &planted, 1) != 1) _exit(126);
    execl(KOV_ARMING_CHILD, KOV_ARMING_CHILD, "reachmain", nullptr);
    _exit(127);
  }
  close(plantPipe[1]);
  char planted = 0;
  ASSERT_EQ(read(plantPipe[0], &planted, 1), 1);
  close(plantPipe[0]);
  const int exitCode = test_support::WaitWithLimit(child, std::chrono::seconds(30));
  const auto took = std::chrono::steady_clock::now() - started;
  std::snprintf(hexPid, sizeof hexPid, "%x", unsigned(child));
  std::filesystem::remove(std::string("/dev/shm/kovExceptRestart$") + hexPid);
  std::filesystem::remove(std::string("/dev/shm/sem.kovExceptRestart$") + hexPid);
  if (planted != 'p') GTEST_SKIP() << "the user nobody could not plant the record";
  EXPECT_EQ(exitCode, 64) << "main was reached";
  EXPECT_LT(took, std::chrono::seconds(5));
}
