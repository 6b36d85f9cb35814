#include "platform/rtl/ProgramStart.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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

// A file opened without close-on-exec, as a library may leave one, stays with this program.
TEST(ProgramStart, TheProgramGetsOnlyTheStandardDescriptors) {
  const int unmarked = open("/proc/self/exe", O_RDONLY);
  ASSERT_GE(unmarked, 0);
  int pipeFds[2];
  ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
  for (const int output : {-1, pipeFds[1]}) {
    const pid_t pid = StartProgram("sleep", {"30"}, output);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(SettledDescriptorsOf(pid), (std::vector<std::string>{"0", "1", "2"}));
    if (output >= 0) {
      EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/1"),
                std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(output)));
    }
    EndProgram(pid);
  }
  close(pipeFds[0]);
  close(pipeFds[1]);
  close(unmarked);
}

TEST(ProgramStart, AMissingProgramIsRefused) {
  EXPECT_EQ(StartProgram("/nonexistent/program", {}), -1);
  EXPECT_EQ(StartProgram("kes-no-such-program", {}), -1);
}

}  // namespace
