// The catching machinery in child programs: each fails in its own way, and
// its report file and exit code show what the library made of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Runs a separate program once per scenario and judges it by its exit code, its output and its
// report file. RunChild forks, starts the child with a scenario name and a report path, waits with
// a limit and gathers everything into one result. A table lists the expected exception class,
// message start and function name for each fault, and HeaderValue picks single header lines out of
// the report. Remaining tests cover exact access violation texts, a frozen main thread and a run
// that must install no handlers.
struct TChildRun {
  int exitCode = -1;
  bool timedOut = false;
  std::string output, report;
};

// Runs the child with a time limit; a child that overstays is killed.
TChildRun RunChild(const std::string& scenario) {
  // Scenario and process id together keep the folders of different scenarios and of test processes
  // running side by side apart.
  const std::string folder = testing::TempDir() + "kovchild_" + scenario + "_" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  const std::string reportPath = folder + "/report.txt", outputPath = folder + "/output.txt";
  const pid_t child = fork();
  if (child == 0) {
    // Redirected before execl, since the open descriptor carries over into the new program.
    FILE* output = std::freopen(outputPath.c_str(), "w", stdout);
    (void)output;
    execl(KOV_CRASH_CHILD, KOV_CRASH_CHILD, scenario.c_str(), reportPath.c_str(), nullptr);
    // Reached only if execl fails. _exit skips the exit handlers and stream buffers copied from
    // the test process, and 127 then fails the exit code checks.
    _exit(127);
  }
  TChildRun run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      // Waits without WNOHANG this time, so the killed child is reaped and status is filled in.
      waitpid(child, &status, 0);
      run.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A child ended by a signal gets 128 plus its number, as in a shell: SIGKILL, number 9, gives
  // 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ostringstream report, output;
  // A file that was never created simply yields an empty string, which the product scenario relies
  // on.
  report << std::ifstream(reportPath).rdbuf();
  output << std::ifstream(outputPath).rdbuf();
  run.report = report.str();
  run.output = output.str();
  std::filesystem::remove_all(folder);
  return run;
}

struct TFaultCase {
  const char* scenario;
  const char* exceptClass;
  const char* messageStart;  // the message as the report's header shows it
  const char* function;      // the call stack names it
};

const TFaultCase kFaultCases[] = {
    {"nullread", "EAccessViolation", "Access violation at address $", "ReadNullPointer"},
    {"rowrite", "EAccessViolation", "Access violation at address $", "WriteReadOnlyPage"},
    {"divzero", "EDivByZero", "Division by zero.", "DivideByZero"},
    {"uncaught", "BcbTermination", "Abnormal program termination.", "ThrowUncaught"},
    // The frame of a call that is its function's last instruction.
    {"throwatend", "BcbTermination", "Abnormal program termination.", "KovCallsThrowerLast"},
    {"stackoverflow", "EStackOverflow", "Stack overflow.", "RecurseWithoutEnd"},
    // abort() ends the program as an uncaught exception does, whoever calls it.
    {"abort", "BcbTermination", "Abnormal program termination.", "AbortTheProgram"},
    {"assert", "BcbTermination", "Abnormal program termination.", "FailAnAssertion"},
    {"doublefree", "BcbTermination", "Abnormal program termination.", "FreeTwice"},
};

// Returns the text between the first ": " after the name and the end of that line, or an empty
// string if the name is absent. With the separator at 17 and the line end at 29, it takes 29 - 17
// - 2 = 10 characters from 19, enough for "EDivByZero".
std::string HeaderValue(const std::string& report, const std::string& name) {
  const size_t at = report.find(name);
  if (at == std::string::npos) return {};
  const size_t colon = report.find(": ", at);
  return report.substr(colon + 2, report.find("\r\n", colon) - colon - 2);
}

}  // namespace

TEST(CatchingTest, FaultsInAChildProduceReportsAndCloseTheProgram) {
  for (const TFaultCase& fault : kFaultCases) {
    SCOPED_TRACE(fault.scenario);
    const TChildRun run = RunChild(fault.scenario);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1);  // the close exit code: the main thread cannot go on
    EXPECT_EQ(HeaderValue(run.report, "exception class"), fault.exceptClass);
    // rfind with position 0 can match only at the start, so this is a prefix test; the address
    // that follows "$" differs between runs.
    EXPECT_EQ(HeaderValue(run.report, "exception message").rfind(fault.messageStart, 0), 0u)
        << HeaderValue(run.report, "exception message");
    EXPECT_NE(run.report.find(fault.function), std::string::npos) << run.report;
  }
}

TEST(CatchingTest, AccessViolationsNameModuleKindAndAddress) {
  const TChildRun read = RunChild("nullread");
  EXPECT_NE(HeaderValue(read.report, "exception message").find("in module 'kov_crash_child'. Read of address $0."),
            std::string::npos)
      << read.report;
  const TChildRun write = RunChild("rowrite");
  // The null read has the fixed address $0, but the page written to can lie anywhere, so the text
  // is compared only up to the "$".
  EXPECT_NE(HeaderValue(write.report, "exception message").find("in module 'kov_crash_child'. Write of address $"),
            std::string::npos)
      << write.report;
}

TEST(CatchingTest, AFrozenInterfaceThreadIsReportedAndClosedAsTheSettingsSay) {
  const TChildRun run = RunChild("frozen");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(HeaderValue(run.report, "exception message"), "The application seems to be frozen.");
  EXPECT_NE(run.report.find("FreezeInterfaceThread"), std::string::npos) << run.report;
}

TEST(CatchingTest, TheProductInstallsNoSignalHandler) {
  const TChildRun run = RunChild("product");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "no handlers\n");
  EXPECT_TRUE(run.report.empty());
}
