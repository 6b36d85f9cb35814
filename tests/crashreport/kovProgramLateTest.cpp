// A program whose faults come late, run without automatic restart so that nothing but the
// library's own end decides its exit status: a worker faulting while the program ends (the end
// racing the report at several spans), a thread started during the end overflowing its stack.
// A fault met while the dynamic loader's lock is held too.
// Each must end with a saved report and a failing exit status, not 0 and not killed by the signal.
// A thread given the id of a thread that ended without its end running is named as itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/ChildWait.h"

namespace {

using test_support::FileText;
using test_support::WaitWithLimit;

struct TLateRun {
  int exitCode = -1;
  std::string report;
};

TLateRun RunLateProgram(const std::string& scenario, const std::string& span) {
  const std::string home = testing::TempDir() + "kovlate_" + scenario + span + "_" + std::to_string(getpid());
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home + "/kovprogram");
  const pid_t child = fork();
  if (child == 0) {
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // The threads get no signal stack from the address sanitizer, as in a build without it.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":use_sigaltstack=0").c_str(), 1);
    execl(KOV_LATE_CHILD, KOV_LATE_CHILD, scenario.c_str(), span.c_str(), nullptr);
    _exit(127);
  }
  TLateRun run;
  run.exitCode = WaitWithLimit(child, std::chrono::seconds(30));
  run.report = FileText(home + "/kovprogram/report.txt");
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
