// A file's content replaced on a disk that has no room left for the mark telling its unfinished
// file a temporary: a save killed part way leaves nothing behind and the file stays whole.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/rtl/FileReplace.h"
#include "tests/support/ChildWait.h"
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

constexpr uid_t kPerson = 1000;

// Runs the step in a child that is the person, not the administrator: its answer, or 90 when
// the child cannot become the person.
int AsPerson(const std::function<int()>& step) {
  const pid_t child = fork();
  if (child != 0) return test_support::WaitWithLimit(child, std::chrono::seconds(30));
  if (setgroups(0, nullptr) != 0 || setresgid(kPerson, kPerson, kPerson) != 0 ||
      setresuid(kPerson, kPerson, kPerson) != 0)
    _exit(90);
  _exit(step());
}

// A folder where the person may write a file of their own but may make no new one, as a shared
// folder of projects may be: a replace there writes the file in place, which is all that folder
// allows; a file the person may not write, or one that is not there yet, is still refused.
TEST(FileReplace, AFolderThatRefusesNewFilesIsWrittenInPlaceWhereTheFileMayBeWritten) {
  struct Case {
    const char* Trace;
    uid_t Owner;  // of the older file; none when kNone
    rlim_t SizeLimit;
    int Answer;
    bool Replaced;
  };
  constexpr uid_t kNone = static_cast<uid_t>(-1);
  const std::string older = "older project\n";
  const std::string newer(4096, 'n');
  const Case cases[] = {
      {"the person's file", kPerson, RLIM_INFINITY, 0, true},
      {"the person's file, the disk filling part way", kPerson, 2048, EFBIG, false},
      {"the administrator's file", 0, RLIM_INFINITY, EACCES, false},
      {"no file yet", kNone, RLIM_INFINITY, EACCES, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Trace);
    std::string folder = ::testing::TempDir() + "inplaceXXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    const std::string target = folder + "/disc.kbp";
    if (c.Owner != kNone) {
      std::ofstream(target, std::ios::binary) << older;
      ASSERT_EQ(chown(target.c_str(), c.Owner, c.Owner), 0);
      ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    }
    const int answer = AsPerson([&] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit size{c.SizeLimit, c.SizeLimit};
      setrlimit(RLIMIT_FSIZE, &size);
      return ReplaceFileContent(target, ".~", newer.data(), newer.size());
    });
    EXPECT_EQ(answer, c.Answer);
    EXPECT_EQ(test_support::FileText(target), c.Replaced ? newer : c.Owner == kNone ? "" : older);
    struct stat status {};
    if (c.Owner != kNone && stat(target.c_str(), &status) == 0) {
      EXPECT_EQ(status.st_uid, c.Owner);
      EXPECT_EQ(status.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), c.Owner == kNone ? 0 : 1);
    std::filesystem::remove_all(folder);
  }
}

}  // namespace file_replace_test
