/*
 * Runs the restart code with real processes: a forked child plays the crashed program and a small
 * shell script plays the new instance. The child calls RestartProgram and has to end with code 2,
 * while the script leaves a file in a temporary folder that the parent polls for. One test uses
 * the process id in that file to take and decode the restart record; another reads from it whether
 * a descriptor was still open in the script.
 */
#include <gmock/gmock.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/delivery/kovExceptRestart.h"
#include "crashreport/core/kovNamedObjects.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/RefusedSystemCall.h"

TEST(RestartTest, CommandLinesSplitAtBlanksOutsideQuotes) {
  // The two blanks after prog yield no empty argument, whereas the empty pair of quotes does.
  EXPECT_THAT(SplitCommandLine("prog  -a \"two words\" \"\" x"),
              ::testing::ElementsAre("prog", "-a", "two words", "", "x"));
}

TEST(RestartTest, TheNewInstanceTakesOverTheCrashTimesAndTheOldOneEndsWithTwo) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("kovrestart" + std::to_string(getpid()));
  fs::create_directories(folder);
  // The script writes under a .part name and then renames, so the poll below cannot read a
  // half-written id.
  const fs::path script = folder / "successor";
  // The successor names its process id, as the program would when it reads its record.
  std::ofstream(script) << "#!/bin/sh\necho $$ > '" << (folder / "pid").string() << ".part'\nmv '"
                        << (folder / "pid").string() << ".part' '" << (folder / "pid").string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  const pid_t crashed = fork();
  // RestartProgram must not return in the child, which would otherwise run on into the parent's
  // checks.
  if (crashed == 0) {
    RecordCrashTime(1234567);
    RestartProgram(Utf8ToString(script.string()), true);
  }
  int status = 0;
  ASSERT_EQ(waitpid(crashed, &status, 0), crashed);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // The new instance is no child of the test, so waitpid cannot follow it; its file is polled for
  // up to 200 x 25 ms, 5 seconds.
  for (int i = 0; i < 200 && !fs::exists(folder / "pid"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  uint32_t successor = 0;
  std::ifstream(folder / "pid") >> successor;
  // A missing or unreadable file also ends up as 0 here.
  ASSERT_NE(successor, 0u);
  TRestartRecord record{};
  ASSERT_TRUE(TakeRestartRecord(successor, record));
  uint32_t oldProcess = 0;
  TCrashTimes times{};
  DecodeRestartRecord(record, oldProcess, times);
  EXPECT_EQ(oldProcess, uint32_t(crashed));
  EXPECT_EQ(times[0], 1234567u);
  fs::remove_all(folder);
}

namespace {

// Well above the numbers that open hands out first, so the script is unlikely to have a file of
// its own there.
constexpr int kHeldDescriptor = 100;

// From here on, this process meets a system without close_range, as older kernels are.
bool WithoutCloseRange() { return test_support::RefuseSystemCall(SYS_close_range, ENOSYS); }

}  // namespace

// A file the crashed program held open, not marked close-on-exec, is not the new instance's, with
// close_range or without. Without it, the new instance was handed every file.
TEST(RestartTest, TheNewInstanceHoldsNoneOfTheCrashedProgramsFiles) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("kovrestartfiles" + std::to_string(getpid()));
  const fs::path answer = folder / "held";
  for (const bool closeRange : {true, false}) {
    SCOPED_TRACE(closeRange ? "with close_range" : "without close_range");
    // Clears the answer of the previous round, which the poll would otherwise take for this one's.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path script = folder / "successor";
    std::ofstream(script) << "#!/bin/sh\nif [ -e /proc/$$/fd/" << kHeldDescriptor
                          << " ]; then held=yes; else held=no; fi\n"
                          << "echo $held > '" << answer.string() << ".part'\nmv '" << answer.string() << ".part' '"
                          << answer.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    const pid_t crashed = fork();
    if (crashed == 0) {
      if (!closeRange && !WithoutCloseRange()) _exit(90);
      // A descriptor made by dup2 has close-on-exec off, so it would survive into the script
      // unless RestartProgram sees to it.
      if (dup2(open("/dev/null", O_RDONLY), kHeldDescriptor) != kHeldDescriptor) _exit(91);
      RestartProgram(Utf8ToString(script.string()), true);
    }
    int status = 0;
    ASSERT_EQ(waitpid(crashed, &status, 0), crashed);
    // 90 or 91 here means that the child's preparation failed before the restart was tried.
    ASSERT_EQ(WEXITSTATUS(status), 2);
    for (int i = 0; i < 200 && !fs::exists(answer); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::string held;
    std::ifstream(answer) >> held;
    EXPECT_EQ(held, "no");
  }
  fs::remove_all(folder);
}
