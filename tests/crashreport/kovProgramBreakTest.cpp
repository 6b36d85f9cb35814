// A program whose own code misbehaves while the crash library handles its fault (a plug-in or
// handler that aborts, ends the program, waits for a lock the faulting code holds or overflows
// its stack), or whose end races a fault: each must still end with a saved report, the
// program restarted and a failing exit status, before the 30 s limit that marks a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/ChildWait.h"

namespace {

using test_support::FileText;
using test_support::WaitWithLimit;

struct TBreakRun {
  int exitCode = -1;
  std::string report, restartedWith;
};

TBreakRun RunBreakProgram(const std::string& scenario, const std::string& thread, int attempt) {
  const std::string home =
      testing::TempDir() + "kovbreak_" + scenario + thread + std::to_string(attempt) + "_" + std::to_string(getpid());
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home + "/kovprogram");
  const pid_t child = fork();
  if (child == 0) {
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    execl(KOV_PROGRAM_BREAK_CHILD, KOV_PROGRAM_BREAK_CHILD, scenario.c_str(), thread.c_str(), nullptr);
    _exit(127);
  }
  TBreakRun run;
  run.exitCode = WaitWithLimit(child, std::chrono::seconds(30));
  const std::string restarted = home + "/kovprogram/restarted.txt";
  for (int i = 0; run.exitCode >= 0 && i < 200 && !std::filesystem::exists(restarted); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  run.restartedWith = FileText(restarted);
  run.report = FileText(home + "/kovprogram/report.txt");
  std::filesystem::remove_all(home);
  return run;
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
      const TBreakRun run = RunBreakProgram(c.scenario, c.thread, attempt);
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
