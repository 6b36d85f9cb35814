// A program whose faults come late, run without automatic restart so that nothing but the
// library's own end decides its exit status: a worker faulting while the program ends (the end
// racing the report at several spans), a thread started during the end overflowing its stack.
// A fault met while the dynamic loader's lock is held too.
// Each must end with a saved report and a failing exit status, not 0 and not killed by the signal.
// A thread given the id of a thread that ended without its end running is named as itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildWait.h"

namespace {

using test_support::FileText;
using test_support::WaitWithLimit;

struct TLateRun {
  int exitCode = -1;
  std::string report;
  std::vector<std::string> leftFiles;  // what the report folder holds beside the report
  bool restarted = false;
  std::string errors;  // what the program wrote to its standard error
};

TLateRun RunLateProgram(const std::string& scenario, const std::string& span, const char* program = KOV_LATE_CHILD) {
  const std::string home = testing::TempDir() + "kovlate_" + scenario + span + "_" + std::to_string(getpid());
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home + "/kovprogram");
  const pid_t child = fork();
  if (child == 0) {
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    if (!std::freopen((home + "/errors.txt").c_str(), "w", stderr)) _exit(126);
    // The threads get no signal stack from the address sanitizer, as in a build without it.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":use_sigaltstack=0").c_str(), 1);
    execl(program, program, scenario.c_str(), span.c_str(), nullptr);
    _exit(127);
  }
  TLateRun run;
  run.exitCode = WaitWithLimit(child, std::chrono::seconds(30));
  // A restarted program is given its moment to record its start.
  for (int wait = 0; wait < 100 && std::filesystem::exists(home + "/kovprogram/started") &&
                     !std::filesystem::exists(home + "/kovprogram/restarted.txt");
       ++wait)
    usleep(50000);
  run.restarted = std::filesystem::exists(home + "/kovprogram/restarted.txt");
  run.report = FileText(home + "/kovprogram/report.txt");
  run.errors = FileText(home + "/errors.txt");
  for (const auto& entry : std::filesystem::directory_iterator(home + "/kovprogram"))
    if (entry.path().filename().string().find(".tmp") != std::string::npos)
      run.leftFiles.push_back(entry.path().filename());
  std::filesystem::remove_all(home);
  return run;
}

struct TLateCase {
  const char* scenario;
  const char* span;  // how long the program's end goes on, in ms; the worker faults 300 ms into it
  const char* exceptClass;
  int attempts;  // the races are run several times
};

const TLateCase kLateCases[] = {
    // The end goes on shortly after the fault, or at the moment it comes, well before its report
    // is made: the report was lost and the program exited 0.
    {"lateending", "305", "EAccessViolation", 1},
    {"lateending", "900", "EAccessViolation", 1},
    {"endrace", "0", "EAccessViolation", 8},
    // Started once the library's thread hooks were gone, the thread had no stack for the fault
    // signal: the overflow killed the program with no report.
    {"lateoverflow", "0", "EStackOverflow", 1},
    // The main thread faults with the loader's lock held (in a library's initialisation run by
    // dlopen, in a callback of dl_iterate_phdr): the handling waited for the lock for good.
    {"loadfault", "0", "EAccessViolation", 1},
    {"walkfault", "0", "EAccessViolation", 1},
    // A worker does so: once it was ended with the lock held, the program's end waited for good.
    {"workerloadfault", "0", "EAccessViolation", 1},
};

}  // namespace

TEST(ProgramLateTest, ALateOrLoaderHeldFaultGivesTheReportAndAFailingExit) {
  for (const TLateCase& c : kLateCases) {
    for (int attempt = 0; attempt < c.attempts; ++attempt) {
      SCOPED_TRACE(std::string(c.scenario) + " " + c.span + ", attempt " + std::to_string(attempt));
      const TLateRun run = RunLateProgram(c.scenario, c.span);
      EXPECT_GT(run.exitCode, 0);
      EXPECT_LT(run.exitCode, 128);
      EXPECT_NE(run.report.find(std::string("exception class   : ") + c.exceptClass), std::string::npos)
          << run.report.substr(0, 2000);
    }
  }
}

// The thread that faults got the id of a worker of the program's own class that ended without
// its end running: the report named the faulting thread after the ended worker's class.
TEST(ProgramLateTest, AThreadWithAReusedIdIsNamedAsItself) {
  const TLateRun run = RunLateProgram("reusedid", "0");
  if (run.exitCode == 77) GTEST_SKIP() << "no new thread could be given the ended thread's id";
  ASSERT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos) << run.report.substr(0, 2000);
  EXPECT_EQ(run.report.find("TLateNamedWorker"), std::string::npos) << run.report.substr(0, 4000);
}

// Faults met while the loader runs a library's initialisation or end, two faults at once with one
// under the loader's lock, faults in the program's own signal handler and exit routine, and a
// worker fault while the program ends by two exits at once.
const TLateCase kLoaderAndEndCases[] = {
    {"dlclosefault", "0", "EAccessViolation", 1},       {"workerdlclosefault", "0", "EAccessViolation", 1},
    {"moduleendfault", "0", "EAccessViolation", 1},     {"loadoverflow", "0", "EStackOverflow", 1},
    {"workerloadoverflow", "0", "EStackOverflow", 1},   {"twofaults", "0", "EAccessViolation", 3},
    {"mainandloadfault", "0", "EAccessViolation", 3},   {"slowloader", "0", "EAccessViolation", 1},
    {"signalhandlerfault", "0", "EAccessViolation", 1}, {"atexitfault", "0", "EAccessViolation", 1},
    {"twoexits", "0", "EAccessViolation", 3},
};

TEST(ProgramLateTest, AFaultUnderTheLoaderOrInTheProgramsOwnEndGivesTheReportAndAFailingExit) {
  for (const TLateCase& c : kLoaderAndEndCases) {
    for (int attempt = 0; attempt < c.attempts; ++attempt) {
      SCOPED_TRACE(std::string(c.scenario) + ", attempt " + std::to_string(attempt));
      const TLateRun run = RunLateProgram(c.scenario, c.span);
      EXPECT_GT(run.exitCode, 0);
      EXPECT_LT(run.exitCode, 128);
      EXPECT_NE(run.report.find(std::string("exception class   : ") + c.exceptClass), std::string::npos)
          << run.report.substr(0, 2000);
      EXPECT_TRUE(run.leftFiles.empty()) << run.leftFiles.front();
    }
  }
}

// The program ends by quick_exit while a worker's fault is being reported: the end went on at once,
// with exit 0 and no report.
TEST(ProgramLateTest, AWorkerFaultWhileTheProgramEndsByQuickExitIsReported) {
  const TLateRun run = RunLateProgram("quickexit", "0");
  EXPECT_GT(run.exitCode, 0);
  EXPECT_LT(run.exitCode, 128);
  EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos);
}

// A report made while the program ends is saved whole: no cut temporary file is left beside it.
TEST(ProgramLateTest, AReportMadeWhileTheProgramEndsLeavesNoCutFile) {
  for (const char* span : {"305", "330", "400", "900"}) {
    SCOPED_TRACE(span);
    const TLateRun run = RunLateProgram("lateending", span);
    EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos);
    EXPECT_TRUE(run.leftFiles.empty()) << run.leftFiles.front();
  }
}

// Threads start and end without pause while the program ends and the library stops: the program
// ends as it asked, with no fault of the library's own. A thread's record was updated in the
// thread-name list the library's stop had just freed.
TEST(ProgramLateTest, ThreadsStartingWhileTheLibraryStopsLetTheProgramEndCleanly) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    SCOPED_TRACE(attempt);
    const TLateRun run = RunLateProgram("stopstart", "0");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report, "");
    EXPECT_EQ(run.errors.find("AddressSanitizer"), std::string::npos) << run.errors.substr(0, 3000);
  }
}

// With restart after a fault, a fault under the loader's lock restarts the program once its
// report is saved, on the main thread and on a worker.
TEST(ProgramLateTest, AFaultUnderTheLoaderLockRestartsTheProgramAfterItsReport) {
  for (const char* scenario : {"loadfault", "workerloadfault", "dlclosefault", "loadoverflow", "twofaults"}) {
    SCOPED_TRACE(scenario);
    const TLateRun run = RunLateProgram(scenario, "0", KOV_LATE_RESTART_CHILD);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.restarted);
    EXPECT_NE(run.report.find("exception class   : "), std::string::npos) << run.report.substr(0, 2000);
  }
}

// Each thread's signal stack goes with the thread: threads started and ended one after another
// leave no memory mapped behind them. A megabyte each stayed mapped to the program's end.
TEST(ProgramLateTest, AThreadsSignalStackGoesWhenTheThreadEnds) {
  const TLateRun run = RunLateProgram("manythreads", "300");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.report, "");
}
