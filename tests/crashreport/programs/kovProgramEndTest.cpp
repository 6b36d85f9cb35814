// A program whose fault meets the crash library's own limits (a handler that overflows its
// stack, the program's end racing the fault, threads that block every signal, a call into a
// buffer on the stack): each must still end with a saved report naming the right exception
// class, the program restarted and a failing exit status, before it is given up after 30 s.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/crashreport/support/CrashChildRun.h"

namespace {

using crash_child_run::TChildRun;

TChildRun RunEndProgram(const std::string& scenario, const std::string& thread, int attempt) {
  return crash_child_run::RunCrashChild(
      {KOV_PROGRAM_END_CHILD, scenario + thread + std::to_string(attempt), {scenario, thread}});
}

struct TEndCase {
  const char* scenario;
  const char* thread;
  const char* exceptClass;
  int attempts;  // the races are run several times
};

const TEndCase kEndCases[] = {
    // A handler run on the handling thread overflows its stack: the fault must reach the guard around it.
    {"handlerrecurse", "main", "EAccessViolation", 1},
    {"handlerrecurse", "worker", "EAccessViolation", 1},
    // The main thread faults 2 ms before a worker calls exit(0): the end waits for the fault's report.
    {"exitduringreport", "main", "EAccessViolation", 6},
    // A worker faults while a destructor of a global made before the library runs, after the library's own.
    {"lateending", "worker", "EAccessViolation", 1},
    // Threads that block every signal cannot have their stacks taken: the report goes on without them, not
    // waiting for each (40 such threads held a report for more than 40 s; 75, while the program ended, lost it).
    {"blockedthreads", "main", "EAccessViolation", 1},
    {"blockedthreads", "worker", "EAccessViolation", 1},
    {"blockedending", "worker", "EAccessViolation", 1},
    // A call into a buffer on the stack is a bad call, not a stack overflow.
    {"stackcall", "main", "EAccessViolation", 1},
};

}  // namespace

TEST(ProgramEndTest, AFaultMetAtTheLibrarysLimitsStillGivesTheReport) {
  for (const TEndCase& c : kEndCases) {
    for (int attempt = 0; attempt < c.attempts; ++attempt) {
      SCOPED_TRACE(std::string(c.scenario) + " on " + c.thread + ", attempt " + std::to_string(attempt));
      const TChildRun run = RunEndProgram(c.scenario, c.thread, attempt);
      EXPECT_GT(run.exitCode, 0);
      EXPECT_EQ(run.restartedWith, std::string(c.scenario) + "\n" + c.thread + "\n");
      EXPECT_NE(run.report.find(std::string("exception class   : ") + c.exceptClass), std::string::npos)
          << run.report.substr(0, 2000);
    }
  }
}
