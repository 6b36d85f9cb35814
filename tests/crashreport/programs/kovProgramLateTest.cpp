// A program whose faults come late, run without automatic restart so that nothing but the
// library's own end decides its exit status: a worker faulting while the program ends (the end
// racing the report at several spans), a thread started during the end overflowing its stack.
// A fault met while the dynamic loader's lock is held too.
// Each must end with a saved report and a failing exit status, not 0 and not killed by the signal;
// a thread that ran before the library armed has no stack to report its overflow on, and its
// overflow kills the program.
// A thread given the id of a thread that ended without its end running is named as itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/crashreport/support/CrashChildRun.h"

namespace {

using crash_child_run::TChildRun;

TChildRun RunLateProgram(const std::string& scenario, const std::string& span, const char* program = KOV_LATE_CHILD) {
  return crash_child_run::RunCrashChild({program, scenario + span, {scenario, span}, true});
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
      const TChildRun run = RunLateProgram(c.scenario, c.span);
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
  const TChildRun run = RunLateProgram("reusedid", "0");
  if (run.exitCode == 77) GTEST_SKIP() << "no new thread could be given the ended thread's id";
  ASSERT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos) << run.report.substr(0, 2000);
  EXPECT_EQ(run.report.find("TLateNamedWorker"), std::string::npos) << run.report.substr(0, 4000);
}

// Faults met while the loader runs a library's initialisation or end, two faults at once with one
// under the loader's lock, faults in the program's own signal handler and exit routine, a
// worker fault while the program ends by two exits at once, and a worker fault while stdio's last
// flush of the end sends a megabyte of a buffered stream into a slow pipe (past the library's last
// routine of the end, the fault ended the program with status 1 and no report).
const TLateCase kLoaderAndEndCases[] = {
    {"dlclosefault", "0", "EAccessViolation", 1},       {"workerdlclosefault", "0", "EAccessViolation", 1},
    {"moduleendfault", "0", "EAccessViolation", 1},     {"loadoverflow", "0", "EStackOverflow", 1},
    {"workerloadoverflow", "0", "EStackOverflow", 1},   {"twofaults", "0", "EAccessViolation", 3},
    {"mainandloadfault", "0", "EAccessViolation", 3},   {"slowloader", "0", "EAccessViolation", 1},
    {"signalhandlerfault", "0", "EAccessViolation", 1}, {"atexitfault", "0", "EAccessViolation", 1},
    {"twoexits", "0", "EAccessViolation", 3},           {"flushfault", "0", "EAccessViolation", 3},
};

TEST(ProgramLateTest, AFaultUnderTheLoaderOrInTheProgramsOwnEndGivesTheReportAndAFailingExit) {
  for (const TLateCase& c : kLoaderAndEndCases) {
    for (int attempt = 0; attempt < c.attempts; ++attempt) {
      SCOPED_TRACE(std::string(c.scenario) + ", attempt " + std::to_string(attempt));
      const TChildRun run = RunLateProgram(c.scenario, c.span);
      EXPECT_GT(run.exitCode, 0);
      EXPECT_LT(run.exitCode, 128);
      EXPECT_NE(run.report.find(std::string("exception class   : ") + c.exceptClass), std::string::npos)
          << run.report.substr(0, 2000);
      EXPECT_TRUE(run.leftFiles.empty()) << run.leftFiles.front();
    }
  }
}

// The program ends by quick_exit while a worker's fault is being reported: the end went on at once,
// with exit 0 and no report. The program ends only once the report is under way: ended a moment
// after starting the worker, it could end before a loaded machine ran the worker at all.
TEST(ProgramLateTest, AWorkerFaultWhileTheProgramEndsByQuickExitIsReported) {
  const TChildRun run = RunLateProgram("quickexit", "0");
  EXPECT_GT(run.exitCode, 0);
  EXPECT_LT(run.exitCode, 128);
  EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos);
}

// A fault after the library's last routine of the program's end: in an exit routine or a
// quick_exit routine registered before the library, or in a finalisation of a lower priority than
// the library's, on the main thread or on a worker while that routine goes on. The worker's fault
// was lost: exit 0 and no report.
TEST(ProgramLateTest, AFaultAfterTheLibrarysLastEndRoutineIsReportedAndFails) {
  for (const char* routine : {"lastatexit", "lastquickexit", "lastfinalisation"}) {
    for (const char* thread : {"main", "worker"}) {
      SCOPED_TRACE(std::string(routine) + " " + thread);
      const TChildRun run = RunLateProgram(routine, thread);
      EXPECT_GT(run.exitCode, 0);
      EXPECT_LT(run.exitCode, 128);
      EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos)
          << run.report.substr(0, 2000);
      EXPECT_TRUE(run.leftFiles.empty()) << run.leftFiles.front();
    }
  }
}

// A thread that ran before the library started (started the usual way, or made by a bare clone)
// overflows its stack: it has no stack for the fault signal, as the library arming gives none to
// threads already running. The program still ends failing, killed by the signal, never with 0.
TEST(ProgramLateTest, AStackOverflowOnAThreadStartedBeforeTheLibraryEndsTheProgramFailing) {
  for (const char* scenario : {"earlythreadoverflow", "earlycloneoverflow"}) {
    SCOPED_TRACE(scenario);
    const TChildRun run = RunLateProgram(scenario, "0");
    EXPECT_EQ(run.exitCode, 128 + SIGSEGV) << run.errors;
  }
}

// A report made while the program ends is saved whole: no cut temporary file is left beside it.
TEST(ProgramLateTest, AReportMadeWhileTheProgramEndsLeavesNoCutFile) {
  for (const char* span : {"305", "330", "400", "900"}) {
    SCOPED_TRACE(span);
    const TChildRun run = RunLateProgram("lateending", span);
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
    const TChildRun run = RunLateProgram("stopstart", "0");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report, "");
    EXPECT_EQ(run.errors.find("AddressSanitizer"), std::string::npos) << run.errors.substr(0, 3000);
  }
}

// With restart after a fault, a fault under the loader's lock restarts the program once its
// report is saved, on the main thread and on a worker; so does heap damage met with the heap's
// lock held (a block freed twice, a damaged fast-list link), where the restart waited for that
// lock for good. The new instance holds the standard streams only, not the file the crashed one
// held open; it was handed that file.
TEST(ProgramLateTest, AFaultUnderTheLoaderOrHeapLockRestartsTheProgramAfterItsReport) {
  for (const char* scenario :
       {"loadfault", "workerloadfault", "dlclosefault", "loadoverflow", "twofaults", "heapfreetwice", "heaplink"}) {
    SCOPED_TRACE(scenario);
    const TChildRun run = RunLateProgram(scenario, "0", KOV_LATE_RESTART_CHILD);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(run.restartedWith.empty());
    EXPECT_LT(run.restartedAfter, std::chrono::seconds(5));
    EXPECT_EQ(run.restartedHeld, "0\n1\n2\n");
    EXPECT_NE(run.report.find("exception class   : "), std::string::npos) << run.report.substr(0, 2000);
  }
}

// Each thread's signal stack goes with the thread: threads started and ended one after another
// leave no memory mapped behind them. A megabyte each stayed mapped to the program's end.
TEST(ProgramLateTest, AThreadsSignalStackGoesWhenTheThreadEnds) {
  const TChildRun run = RunLateProgram("manythreads", "300");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.report, "");
}

namespace program_late_end_test {

struct TEndCase {
  const char* scenario;
  const char* detail;  // how the program ends, or the faulting thread
  const char* exceptClass;
  int attempts = 1;  // the races are run several times
};

// A worker's fault while the program ends by returning from main, by quick_exit with a slow
// routine of its own (its report saved, it ended with 0 one time in three), or by std::terminate
// just after the fault (either is reported); two workers' faults at once during the end; an
// exception out of a static destructor or out of a worker's function while the program ends (the
// first met freed memory, the second ended with 0 unreported); an exit or quick_exit routine
// registered once the library armed that aborts, overflows its stack or lets an exception out (out
// of an exit routine, it met freed memory).
const TEndCase kEndCases[] = {
    {"endby", "return", "EAccessViolation"},
    {"endby", "quick_exit", "EAccessViolation", 6},
    {"endby", "terminate", ""},
    {"twoendfaults", "0", "EAccessViolation"},
    {"throwingend", "main", ""},
    {"throwingend", "worker", ""},
    {"endroutine", "abort", ""},
    {"endroutine", "overflow", "EStackOverflow"},
    {"endroutine", "throw", ""},
    {"endroutine", "quickabort", ""},
    {"endroutine", "quickoverflow", "EStackOverflow"},
    {"endroutine", "quickthrow", ""},
};

}  // namespace program_late_end_test

TEST(ProgramLateTest, AFaultOrExceptionWhileTheProgramEndsAnyWayIsReportedAndFails) {
  for (const auto& c : program_late_end_test::kEndCases) {
    for (int attempt = 0; attempt < c.attempts; ++attempt) {
      SCOPED_TRACE(std::string(c.scenario) + " " + c.detail + ", attempt " + std::to_string(attempt));
      const TChildRun run = RunLateProgram(c.scenario, c.detail);
      EXPECT_GT(run.exitCode, 0);
      EXPECT_LT(run.exitCode, 128);
      EXPECT_NE(run.report.find(std::string("exception class   : ") + c.exceptClass), std::string::npos)
          << run.report.substr(0, 2000);
      EXPECT_TRUE(run.leftFiles.empty()) << run.leftFiles.front();
    }
  }
}

// A program that forks once the library is armed, its child faulting on its main thread or on a
// worker: the child makes its report and ends failing, neither hanging nor killed by the signal.
TEST(ProgramLateTest, AFaultInAForkedChildIsReportedAndFails) {
  for (const char* thread : {"main", "worker"}) {
    SCOPED_TRACE(thread);
    const TChildRun run = RunLateProgram("forkfault", thread);
    EXPECT_GT(run.exitCode, 0);
    EXPECT_LT(run.exitCode, 128);
    EXPECT_NE(run.exitCode, 9) << "the child had not ended within 20 s";
    EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos) << run.report.substr(0, 2000);
  }
}

// An author's exception handler or action handler that calls exit(0) or quick_exit(0), or an action
// handler that overflows its stack: the report is still saved, and the program's end says it
// failed. A handler calling exit or quick_exit held the program a minute, then it ended with 1
// and no report.
TEST(ProgramLateTest, AHandlerThatEndsTheProgramOrOverflowsStillGivesTheReport) {
  for (const char* handler : {"handlerexit", "handlerquickexit", "actionexit", "actionrecurse"}) {
    for (const char* thread : {"main", "worker"}) {
      SCOPED_TRACE(std::string(handler) + " " + thread);
      const TChildRun run = RunLateProgram(handler, thread);
      EXPECT_GT(run.exitCode, 0);
      EXPECT_LT(run.exitCode, 128);
      EXPECT_NE(run.report.find("exception class   : EAccessViolation"), std::string::npos)
          << run.report.substr(0, 2000);
    }
  }
}

// Run with a limit on the size of the files it may write (as a full disk stops a write), the
// program is not killed by the limit's signal while it saves its report (it was, leaving an empty
// report and a cut temporary file): it ends failing, with nothing cut left behind.
TEST(ProgramLateTest, AReportThatCannotBeWrittenWholeStillEndsTheProgramAsFailed) {
  const TChildRun run = RunLateProgram("fileslimited", "0");
  EXPECT_GT(run.exitCode, 0);
  EXPECT_LT(run.exitCode, 128) << run.errors;
  EXPECT_TRUE(run.leftFiles.empty()) << run.leftFiles.front();
}
