#include "platform/rtl/ProgramStart.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> DescriptorsOf(pid_t pid) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The program's loader opens its libraries for a moment after the exec; a descriptor handed
// over stays for good, so what is left once that settles (within 5 s) is what it was given.
std::vector<std::string> SettledDescriptorsOf(pid_t pid) {
  const std::vector<std::string> standard{"0", "1", "2"};
  std::vector<std::string> names = DescriptorsOf(pid);
  for (int tries = 0; tries < 50 && names != standard; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    names = DescriptorsOf(pid);
  }
  return names;
}

void EndProgram(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

std::filesystem::path LinkOf(pid_t pid, int descriptor) {
  return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(descriptor));
}

// A file opened without close-on-exec, as a library may leave one, stays with this program, unless
// given as one of the program's standard streams.
TEST(ProgramStart, TheProgramGetsOnlyTheStandardDescriptors) {
  const int unmarked = open("/proc/self/exe", O_RDONLY);
  ASSERT_GE(unmarked, 0);
  int pipeFds[2];
  ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
  const TStandardStreams cases[] = {
      {}, {.output = pipeFds[1]}, {.input = pipeFds[0], .error = pipeFds[1]}, {pipeFds[0], pipeFds[1], unmarked}};
  for (const TStandardStreams& streams : cases) {
    SCOPED_TRACE(std::to_string(streams.input) + " " + std::to_string(streams.output) + " " +
                 std::to_string(streams.error));
    const pid_t pid = StartProgram("sleep", {"30"}, streams);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(SettledDescriptorsOf(pid), (std::vector<std::string>{"0", "1", "2"}));
    const int given[] = {streams.input, streams.output, streams.error};
    for (int standard = STDIN_FILENO; standard <= STDERR_FILENO; ++standard) {
      if (given[standard] < 0) continue;
      EXPECT_EQ(LinkOf(pid, standard), LinkOf(getpid(), given[standard])) << standard;
    }
    EndProgram(pid);
  }
  close(pipeFds[0]);
  close(pipeFds[1]);
  close(unmarked);
}

// A signal its starter holds back is not held in the program.
TEST(ProgramStart, TheProgramStartsWithNoSignalHeld) {
  sigset_t held, before;
  sigemptyset(&held);
  sigaddset(&held, SIGXFSZ);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &held, &before), 0);
  const pid_t pid = StartProgram("sleep", {"30"});
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ASSERT_GT(pid, 0);
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string blocked;
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("SigBlk:")) blocked = line;
  EXPECT_EQ(blocked, "SigBlk:\t0000000000000000");
  EndProgram(pid);
}

TEST(ProgramStart, AMissingProgramIsRefused) {
  EXPECT_EQ(StartProgram("/nonexistent/program", {}), -1);
  EXPECT_EQ(StartProgram("kes-no-such-program", {}), -1);
}

}  // namespace
