// A program whose own code misbehaves while the crash library handles its fault (a plug-in or
// handler that aborts, ends the program, waits for a lock the faulting code holds or overflows
// its stack), or whose end races a fault: each must still end with a saved report, the
// program restarted and a failing exit status, before the 30 s limit that marks a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/crashreport/support/CrashChildRun.h"

namespace {

using crash_child_run::TChildRun;

TChildRun RunBreakProgram(const std::string& scenario, const std::string& thread, int attempt) {
  return crash_child_run::RunCrashChild(
      {KOV_PROGRAM_BREAK_CHILD, scenario + thread + std::to_string(attempt), {scenario, thread}});
}

struct TBreakCase {
  const char* scenario;
  const char* thread;
  const char* exceptClass;
  int attempts;            // the races are run several times
  const char* pluginMark;  // what the report says of the misbehaving plug-in, if any
};

const char kPluginFailed[] = ">> internal error in plugin";
const char kPluginGivenUp[] = ">> plugin given up";

const TBreakCase kBreakCases[] = {
    // The plug-in waits for a lock the faulting code holds, or spins: given up after a bound, the report is
    // finished without it and the program restarted.
    {"pluginlock", "main", "EAccessViolation", 1, kPluginGivenUp},
    {"pluginlock", "worker", "EAccessViolation", 1, kPluginGivenUp},
    {"pluginspin", "main", "EAccessViolation", 1, kPluginGivenUp},
    // An assert() failing in a plug-in ends the plug-in as a fault would, not the program unreported.
    {"pluginabort", "main", "EAccessViolation", 1, kPluginFailed},
    {"pluginabort", "worker", "EAccessViolation", 1, kPluginFailed},
    // abort() in an exception handler that runs on the handling thread ends the handler, not the handling.
    {"handlerabort", "main", "EAccessViolation", 1, nullptr},
    {"handlerabort", "worker", "EAccessViolation", 1, nullptr},
    // A plug-in that ends the program ends only itself: the report is made and the program restarted.
    {"pluginexit", "main", "EAccessViolation", 1, kPluginGivenUp},
};

}  // namespace

TEST(ProgramBreakTest, MisbehavingAuthorCodeOrARacingEndStillGivesTheReport) {
  for (const TBreakCase& c : kBreakCases) {
    for (int attempt = 0; attempt < c.attempts; ++attempt) {
      SCOPED_TRACE(std::string(c.scenario) + " on " + c.thread + ", attempt " + std::to_string(attempt));
      const TChildRun run = RunBreakProgram(c.scenario, c.thread, attempt);
      EXPECT_GT(run.exitCode, 0);
      EXPECT_EQ(run.restartedWith, std::string(c.scenario) + "\n" + c.thread + "\n");
      EXPECT_NE(run.report.find(std::string("exception class   : ") + c.exceptClass), std::string::npos)
          << run.report.substr(0, 2000);
      if (c.pluginMark) {
        EXPECT_NE(run.report.find(c.pluginMark), std::string::npos) << run.report.substr(0, 4000);
      }
    }
  }
}
