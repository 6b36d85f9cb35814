// Report plug-ins that end their thread or the program, fork, send signals or hang together, and a
// fault when no thread can be made: each program must still end with a saved report, a failing
// exit status and, where it can, a restart, leaving nothing of itself behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/ChildWait.h"

namespace {

using test_support::FileText;
using test_support::WaitWithLimit;

struct TPluginRun {
  int exitCode = -1;
  std::string report, restartedWith;
  pid_t forked = 0;  // what a forking plug-in's child was, if it wrote it
};

// sendAbort: once the plug-in runs, the test sends the program SIGABRT, as a supervisor whose
// watchdog the crashed program no longer answers does.
TPluginRun RunPluginProgram(const std::string& scenario, const std::string& thread, const std::string& extra = {},
                            bool sendAbort = false) {
  const std::string home =
      testing::TempDir() + "kovpluginbreak_" + scenario + thread + extra + "_" + std::to_string(getpid());
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home + "/kovprogram");
  // Writable by the ordinary user a "nothread" program becomes.
  for (const std::string& folder : {home, home + "/kovprogram"})
    std::filesystem::permissions(folder, std::filesystem::perms::all);
  const pid_t child = fork();
  if (child == 0) {
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    execl(KOV_PLUGIN_BREAK_CHILD, KOV_PLUGIN_BREAK_CHILD, scenario.c_str(), thread.c_str(),
          extra.empty() ? nullptr : extra.c_str(), nullptr);
    _exit(127);
  }
  if (sendAbort) {
    for (int i = 0; i < 400 && !std::filesystem::exists(home + "/kovprogram/pluginrunning"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(child, SIGABRT);
  }
  TPluginRun run;
  run.exitCode = WaitWithLimit(child, std::chrono::seconds(30));
  const std::string restarted = home + "/kovprogram/restarted.txt";
  for (int i = 0; run.exitCode >= 0 && extra.empty() && i < 200 && !std::filesystem::exists(restarted); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  run.restartedWith = FileText(restarted);
  run.report = FileText(home + "/kovprogram/report.txt");
  const std::string forked = FileText(home + "/kovprogram/forked");
  if (!forked.empty()) run.forked = pid_t(std::stol(forked));
  std::filesystem::remove_all(home);
  return run;
}

struct TPluginCase {
  const char* scenario;
  const char* thread;
  const char* extra;  // "nothread": no thread can be made when the program faults
  const char* mark;   // what the report must say in the plug-in's section, if anything
  bool restarts;      // the program restarts as configured (not when it can make no process)
};

const char kAnyMark[] = "nullreader:\r\n>> ";

const TPluginCase kPluginCases[] = {
    // pthread_exit() in a plug-in: CallGuarded's catch (...) swallows the thread's forced unwinding,
    // and the C library aborts the process ("FATAL: exception not rethrown"): exit 134, no report.
    {"pthreadexit", "main", "", kAnyMark, true},
    {"pthreadexit", "worker", "", kAnyMark, true},
    // quick_exit() in a plug-in runs no thread-local destructor: the program ends with the plug-in's
    // status 3, no report.
    {"quickexit", "main", "", kAnyMark, true},
    {"quickexit", "worker", "", kAnyMark, true},
    // errx() in a plug-in ends the program through the C library's own exit, past the library's
    // stand-in for exit: given up as one that called exit.
    {"errx", "main", "", kAnyMark, true},
    {"errx", "worker", "", kAnyMark, true},
    // Three plug-ins that wait for the same lock are given up one after another: 3 s each, the
    // report comes after 10-16 s.
    {"hang3", "main", "", ">> plugin given up", true},
    // A header plug-in and a section plug-in that wait: 3 s each.
    {"headsection", "main", "", ">> plugin given up", true},
    // A plug-in that kills its own process with SIGABRT (not abort()): exit 134, no report. The abort
    // waits for the report, so the plug-in's answer is kept.
    {"killabort", "main", "", "nullreader:\r\nafter kill", true},
    // A plug-in that faults by raise(SIGSEGV) is waited for 3 s and marked as not answering.
    {"raisesegv", "main", "", ">> internal error in plugin", true},
    // No thread can be made: StartCompletion's std::thread throws, the handling ends: exit 139 (main)
    // or 134 (worker), no report; a plug-in called in place has no bound at all.
    {"answer", "main", "nothread", "plugin answered", false},
    {"answer", "worker", "nothread", "plugin answered", false},
    {"hang1", "main", "nothread", ">> plugin given up", false},
};

}  // namespace

TEST(PluginBreakTest, MisbehavingPlugInsStillGiveTheReport) {
  for (const TPluginCase& c : kPluginCases) {
    SCOPED_TRACE(std::string(c.scenario) + " on " + c.thread + " " + c.extra);
    const TPluginRun run = RunPluginProgram(c.scenario, c.thread, c.extra);
    EXPECT_GT(run.exitCode, 0);
    EXPECT_NE(run.exitCode, 128 + SIGABRT);
    EXPECT_NE(run.exitCode, 128 + SIGSEGV);
    if (c.restarts) {
      EXPECT_EQ(run.restartedWith, std::string(c.scenario) + "\n" + c.thread + "\n");
    }
    EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos) << run.report.substr(0, 2000);
    EXPECT_NE(run.report.find(c.mark), std::string::npos)
        << run.report.substr(std::min(run.report.find("nullreader:"), run.report.size()), 400);
  }
}

// A supervisor sends SIGABRT to the program while its report is being made (its watchdog is no
// longer answered): the report in progress is finished and saved first.
TEST(PluginBreakTest, AnAbortSentFromOutsideWhileTheReportIsMadeKeepsTheReport) {
  const TPluginRun run = RunPluginProgram("waitforsignal", "main", "", true);
  EXPECT_GT(run.exitCode, 0);
  EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos);
}

// A plug-in forks and its child returns without exec: the child's only thread ends, the C library
// runs exit(0) in it, and the library's end waits there a minute for a handling whose thread the
// child does not have (AwaitPendingFaults): a copy of the crashed program, with all its open files,
// outlives it by a minute.
TEST(PluginBreakTest, AForkingPlugInLeavesNoCopyOfTheProgramBehind) {
  const TPluginRun run = RunPluginProgram("forkreturns", "main");
  EXPECT_NE(run.report.find("nullreader:\r\nforked"), std::string::npos);
  ASSERT_GT(run.forked, 0);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_NE(kill(run.forked, 0), 0) << "the plug-in's child " << run.forked << " is still running";
  if (kill(run.forked, 0) == 0) kill(run.forked, SIGKILL);
}
