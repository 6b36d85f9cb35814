// A file's content replaced on a disk that has no room left for the mark telling its unfinished
// file a temporary: a save killed part way leaves nothing behind and the file stays whole.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/rtl/FileReplace.h"
#include "tests/support/FullDisk.h"

namespace file_replace_test {

// Takes every file entry the disk has left but one.
void LeaveOneFileEntry(const std::string& folder) {
  int count = 0;
  for (;; ++count) {
    const int fd = open((folder + "/entry" + std::to_string(count)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) break;
    close(fd);
  }
  if (count > 0) unlink((folder + "/entry0").c_str());
}

// A save of more than the size limit lets it write: the answer 0 when it fails saying the disk is
// full before it is killed.
int SaveKilledPartWay(const std::string& target) {
  const pid_t saver = fork();
  if (saver == 0) {
    const rlimit size{64, 64};
    setrlimit(RLIMIT_FSIZE, &size);
    const std::string bytes(4096, 'n');
    _exit(ReplaceFileContent(target, ".~", bytes.data(), bytes.size()) == ENOSPC ? 0 : 1);
  }
  int status = 0;
  if (waitpid(saver, &status, 0) != saver) return 2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

int LeftoversBeside(const std::string& target) {
  int count = 0;
  const std::string prefix = std::filesystem::path(target).filename().string() + ".~";
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(target).parent_path()))
    if (entry.path().filename().string().starts_with(prefix)) ++count;
  return count;
}

TEST(FileReplace, ASaveWithNoRoomForTheTemporarysMarkLeavesNoUnfinishedFile) {
  std::string folder = ::testing::TempDir() + "replaceXXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const int code = test_support::RunOnSmallDisk(folder, "size=1m,nr_inodes=8", [&] {
    const std::string target = folder + "/layout.ini";
    if (ReplaceFileContent(target, ".~", "[A]\n", 4) != 0) return 10;
    LeaveOneFileEntry(folder);
    const int saved = SaveKilledPartWay(target);
    // The next save looks for leftovers first.
    RemoveStaleTemporaries(target, ".~");
    std::ifstream kept(target, std::ios::binary);
    const std::string content(std::istreambuf_iterator<char>(kept), {});
    return LeftoversBeside(target) != 0 ? 30 : content != "[A]\n" ? 40 : saved != 0 ? 20 + saved : 0;
  });
  std::filesystem::remove_all(folder);
  if (code == test_support::kNoFullDisk) GTEST_SKIP() << "no mount namespace for a small disk";
  EXPECT_EQ(code, 0) << "30: a leftover stays, 40: the file changed, 21-23: the save did not say the disk is full";
}

}  // namespace file_replace_test
