// A program whose fault meets its own end, its own signal handlers or its own output: each must end
// with a saved report and a failing exit status, neither killed by a signal nor held to the test's
// limit, and the program's own signal handlers are never called by the library.
#include <gtest/gtest.h>

#include <string>

#include "tests/crashreport/support/CrashChildRun.h"

namespace program_ending_test {

using crash_child_run::TChildRun;

TChildRun RunEndingProgram(const std::string& scenario, const std::string& detail) {
  return crash_child_run::RunCrashChild({KOV_ENDING_CHILD, scenario + detail, {scenario, detail}, true});
}

void ExpectReportAndFailure(const TChildRun& run) {
  EXPECT_GT(run.exitCode, 0) << run.errors.substr(0, 2000);
  EXPECT_LT(run.exitCode, 128) << run.errors.substr(0, 2000);
  EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos)
      << run.report.substr(0, 2000) << run.errors.substr(0, 2000);
  EXPECT_TRUE(run.leftFiles.empty()) << run.leftFiles.front();
}

struct TEndingCase {
  const char* scenario;
  const char* detail;
};

}  // namespace program_ending_test

using program_ending_test::RunEndingProgram;
using program_ending_test::TChildRun;

// A fault met while a flush of every stream holds stdio's lock: the thread that reads the pipe the
// end's last flush fills faults as the first bytes come, or the writer of a stream of the program's
// own (fopencookie) faults as the end's last flush, or the program's own fflush(NULL) just before
// exit, writes its buffered line on the main thread. At the end the program was held a minute
// (past the test's limit) and then ended with no report; in its own flush, it was held for good.
TEST(ProgramEndingTest, AFaultDuringAFlushOfEveryStreamIsReported) {
  const program_ending_test::TEndingCase cases[] = {
      {"flushreader", "0"}, {"cookieflush", "end"}, {"cookieflush", "all"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scenario) + " " + c.detail);
    program_ending_test::ExpectReportAndFailure(RunEndingProgram(c.scenario, c.detail));
  }
}

// The program's output goes to a file under a limit on file sizes (a service's log with ulimit -f):
// the report written to standard output met the limit, and its signal killed the program. The
// limit holds for every file of the process, so a report larger than it cannot be saved either:
// the report is saved whole or the program says it was not, and ends failing, leaving no cut file.
TEST(ProgramEndingTest, AReportToOutputUnderAFileSizeLimitDoesNotKillTheProgram) {
  for (const char* where : {"main", "worker", "atexit"}) {
    SCOPED_TRACE(where);
    const TChildRun run = RunEndingProgram("outputlimited", where);
    EXPECT_GT(run.exitCode, 0) << run.errors.substr(0, 2000);
    EXPECT_LT(run.exitCode, 128) << run.errors.substr(0, 2000);
    const bool saved = run.report.find("exception class   : EAccessViolation") != std::string::npos;
    const bool told = run.errors.find("File too large. It was not saved.") != std::string::npos;
    EXPECT_TRUE(saved || told) << run.errors.substr(0, 2000);
    EXPECT_TRUE(run.leftFiles.empty()) << run.leftFiles.front();
  }
}

// The program's own handlers on real-time signals: installed before the library arms on the ones
// it would usually take, on all of them, or in main (as most programs install theirs) on the ones
// it took. The program goes on after a worker's fault and says what its handlers saw: the
// library's stack capture must reach none of them, the faulting thread's own stack is read, and
// the other threads' stacks are still read where a signal was left free at arming. With handlers
// installed in main the library's capture signal ran them (six calls), every stack read "not
// accessible" (the faulting thread's too) and the report took over 8 s; with every real-time
// signal taken, the faulting thread's own stack was lost as well.
TEST(ProgramEndingTest, TheProgramsOwnRealTimeSignalHandlersAreLeftAlone) {
  const program_ending_test::TEndingCase cases[] = {
      {"ownrtearly", "early"}, {"ownrtall", "early"}, {"ownrtlate", "late"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    const TChildRun run = RunEndingProgram(c.scenario, c.detail);
    EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("own handler calls: 0\n"), std::string::npos) << run.errors.substr(0, 2000);
    // The faulting thread's own stack is read on that thread, with no signal of the library's.
    EXPECT_EQ(run.report.find(">> stack not accessible, exception location"), std::string::npos)
        << run.report.substr(0, 6000);
    if (std::string(c.scenario) != "ownrtall") {
      EXPECT_EQ(run.report.find(">> stack not accessible"), std::string::npos) << run.report.substr(0, 6000);
    }
  }
}

// A worker faulted and the program went on; later it ends by quick_exit(0) or exit(0), from the
// main thread or from another worker: its end says it failed, with nothing wrong of its own. Ended
// from a worker, a thread started during that end failed the address sanitizer's own check of a new
// thread ("AsanTSDGet"), and that failure's status 1 stood for the program's.
TEST(ProgramEndingTest, AnEndAfterAFaultTheProgramWentOnFromFails) {
  for (const char* how : {"quick_exit", "exit", "workerquick_exit", "workerexit"}) {
    SCOPED_TRACE(how);
    const TChildRun run = RunEndingProgram("endafterfault", how);
    program_ending_test::ExpectReportAndFailure(run);
    EXPECT_EQ(run.errors.find("AddressSanitizer"), std::string::npos) << run.errors.substr(0, 3000);
  }
}

// An author's handler that ends the program otherwise than by exit on the handling thread: an
// action handler calling quick_exit, a handler whose helper thread calls exit (the handler joins
// it), one that ends its own thread by pthread_exit, one that calls std::terminate, one that gives
// up through the C library's errx (which calls exit from inside the C library).
TEST(ProgramEndingTest, AHandlerEndingTheProgramOrItsThreadOtherwiseStillGivesTheReport) {
  for (const char* handler :
       {"actionquickexit", "handlerthreadexit", "handlerpthreadexit", "handlerterminate", "handlererrx"}) {
    for (const char* thread : {"main", "worker"}) {
      SCOPED_TRACE(std::string(handler) + " " + thread);
      program_ending_test::ExpectReportAndFailure(RunEndingProgram(handler, thread));
    }
  }
}

// A fault meeting the end: a thread-local of the main thread faults in its destructor as exit runs
// it; a pool's worker faults as the pool's static destructor stops and joins it; a worker calls
// exit(0) while the main thread's fault is being reported.
TEST(ProgramEndingTest, AFaultMeetingTheEndIsReportedAndFails) {
  for (const char* scenario : {"threadlocalend", "pooljoin", "mainfaultworkerexit"}) {
    SCOPED_TRACE(scenario);
    program_ending_test::ExpectReportAndFailure(RunEndingProgram(scenario, "0"));
  }
}

// A program with no fault ends by exit(0) while a worker waits in fgets for its standard input (a
// console's command reader): the C library's own end flushes past the stream's lock, but the
// library's last exit routine flushed every stream under its lock and waited for good.
TEST(ProgramEndingTest, AnExitWhileAWorkerReadsInputEndsAsAsked) {
  const TChildRun run = RunEndingProgram("inputreader", "none");
  EXPECT_EQ(run.exitCode, 0) << "-1: still running at the test's limit";
  EXPECT_EQ(run.report, "");
}

// The same input reader waits while the main thread faults, or while a worker faults and the
// program goes on to exit(0): the report is made, and the end after it flushed under the lock too.
TEST(ProgramEndingTest, AFaultWhileAWorkerReadsInputIsReportedAndTheProgramEnds) {
  for (const char* fault : {"main", "worker"}) {
    SCOPED_TRACE(fault);
    program_ending_test::ExpectReportAndFailure(RunEndingProgram("inputreader", fault));
  }
}

// Calls where no code is, beyond a stray pointer: into heap data (a freed object's method table),
// and a return through a frame a buffer overrun wrote over; on the main thread and on a worker.
TEST(ProgramEndingTest, ACallIntoDataOrThroughASmashedFrameIsReported) {
  for (const char* how : {"data", "smashed"}) {
    for (const char* thread : {"main", "worker"}) {
      SCOPED_TRACE(std::string(how) + " " + thread);
      program_ending_test::ExpectReportAndFailure(RunEndingProgram(how, thread));
    }
  }
}
