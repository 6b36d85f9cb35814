// Files a person saves over that are not plainly their own: another user's file they may write, a
// pipe, a looping link, a file of two names, a file on a disk that cannot reserve room, one saved
// by two programs at once. Each save either puts the whole new content in place or leaves the
// older file as it was.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/FileReplace.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/ChildWait.h"
#include "tests/support/FullDisk.h"
#include "tests/support/RefusedSystemCall.h"

namespace file_replace_targets_test {
namespace {

constexpr uid_t kPerson = 1000;
constexpr uid_t kOtherUser = 1001;
constexpr int kCannotBecomePerson = 90;

// Runs the step in a child that is the person, not the administrator: its answer, or
// kCannotBecomePerson; -1 when it did not end within the limit.
int AsPerson(const std::function<int()>& step) {
  const pid_t child = fork();
  if (child != 0) return test_support::WaitWithLimit(child, std::chrono::seconds(20));
  if (setgroups(0, nullptr) != 0 || setresgid(kPerson, kPerson, kPerson) != 0 ||
      setresuid(kPerson, kPerson, kPerson) != 0)
    _exit(kCannotBecomePerson);
  _exit(step());
}

// The disk stood in for by a file-size limit: a write past it fails as one onto a full disk.
void LimitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit size{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &size);
}

// From here on, this process meets a file system that reserves no room (as many network and
// user-space ones do): the system's reservation answers that it is not supported.
bool WithoutReservation() { return test_support::RefuseSystemCall(SYS_fallocate, EOPNOTSUPP); }

// A file's content told briefly: its size, its first and last byte.
std::string Described(const std::string& content) {
  if (content.empty()) return "empty";
  return std::to_string(content.size()) + " bytes, from " + std::to_string(content.front()) + " to " +
         std::to_string(content.back());
}

class FileReplaceTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    Folder = ::testing::TempDir() + "targetsXXXXXX";
    ASSERT_NE(mkdtemp(Folder.data()), nullptr);
    Target = Folder + "/disc.kbp";
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  void WriteOlder(const std::string& content, uid_t owner, mode_t mode) {
    std::ofstream(Target, std::ios::binary) << content;
    ASSERT_EQ(chown(Target.c_str(), owner, owner), 0);
    ASSERT_EQ(chmod(Target.c_str(), mode), 0);
  }
  size_t FilesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Folder), {}));
  }

  std::string Folder;
  std::string Target;
};

// A folder that takes no new file from the person, on a disk that reserves no room: the file is
// still written in place, and a disk filling part way leaves the older file as it was.
TEST_F(FileReplaceTargets, AFileWrittenInPlaceOnADiskThatReservesNoRoomIsWholeOrAsItWas) {
  const struct {
    const char* Trace;
    std::string Older;
    std::string Newer;
    rlim_t SizeLimit;
    int Answer;
  } cases[] = {
      {"an older file of two blocks", std::string(8192, 'o'), std::string(4096, 'n'), RLIM_INFINITY, 0},
      {"the disk filling part way", "older project\n", std::string(16384, 'n'), 8192, EFBIG},
  };
  ASSERT_EQ(chmod(Folder.c_str(), 0755), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Trace);
    WriteOlder(c.Older, kPerson, 0644);
    const int answer = AsPerson([&] {
      if (!WithoutReservation()) return kCannotBecomePerson;
      LimitFileSize(c.SizeLimit);
      return ReplaceFileContent(Target, ".~", c.Newer.data(), c.Newer.size());
    });
    EXPECT_EQ(answer, c.Answer) << StringToUtf8(SysErrorMessage(answer));
    const std::string saved = test_support::FileText(Target);
    EXPECT_TRUE(saved == (c.Answer == 0 ? c.Newer : c.Older)) << Described(saved);
    EXPECT_EQ(FilesInFolder(), 1u);
  }
}

// Another user's file the person may write, in a folder shared by everyone (its sticky bit lets
// only a file's owner replace it) or in the person's own folder: the save is made, and the file
// stays its owner's, of its group, so the owner can still read it.
TEST_F(FileReplaceTargets, AnotherUsersFileThePersonMayWriteIsSavedAndStaysTheirs) {
  const struct {
    const char* Trace;
    uid_t FolderOwner;
    mode_t FolderMode;
    mode_t FileMode;
  } cases[] = {
      {"a folder shared by everyone", 0, 01777, 0666},
      {"the person's own folder", kPerson, 0755, 0666},
  };
  const std::string newer = "newer project\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Trace);
    ASSERT_EQ(chown(Folder.c_str(), c.FolderOwner, c.FolderOwner), 0);
    ASSERT_EQ(chmod(Folder.c_str(), c.FolderMode), 0);
    WriteOlder("older project\n", kOtherUser, c.FileMode);
    const int answer = AsPerson([&] { return ReplaceFileContent(Target, ".~", newer.data(), newer.size()); });
    EXPECT_EQ(answer, 0) << StringToUtf8(SysErrorMessage(answer));
    EXPECT_EQ(test_support::FileText(Target), newer);
    struct stat status {};
    ASSERT_EQ(stat(Target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kOtherUser);
    EXPECT_EQ(status.st_gid, kOtherUser);
    EXPECT_EQ(status.st_mode & 07777, c.FileMode);
    EXPECT_EQ(FilesInFolder(), 1u);
  }
}

// A pipe of the person's where a file was, in a folder that takes no new file: nothing reads the
// pipe, and the save still ends, refused, the pipe left as it was.
TEST_F(FileReplaceTargets, APipeInAFolderThatTakesNoNewFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(chmod(Folder.c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(Target.c_str(), 0644), 0);
  ASSERT_EQ(chown(Target.c_str(), kPerson, kPerson), 0);
  const std::string newer = "newer project\n";
  const int answer = AsPerson([&] { return ReplaceFileContent(Target, ".~", newer.data(), newer.size()); });
  EXPECT_NE(answer, -1) << "the save waits for a reader of the pipe";
  EXPECT_NE(answer, 0);
  struct stat status {};
  ASSERT_EQ(lstat(Target.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A link in a folder everyone may add to and only owners remove from (as /tmp), leading to the
// person's project: followed when the person or the folder's owner made it; planted by another
// user, the save is refused saying why, as the system's guard refuses to follow it. The project
// stays as it was, and the link stays.
TEST_F(FileReplaceTargets, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
  constexpr uid_t kNobody = 65534;
  const struct {
    const char* Trace;
    uid_t Maker;
    mode_t FolderMode;
    bool Followed;
  } cases[] = {
      {"planted by another user", kNobody, 01777, false},
      {"made by the person", kPerson, 01777, true},
      {"made by the folder's owner", 0, 01777, true},
      {"planted by another user in a folder without the sticky bit", kNobody, 0777, true},
  };
  const std::string home = Folder + "/home", project = home + "/disc.kbp", shared = Folder + "/shared";
  const std::string planted = shared + "/disc.kbp", older = "older project\n", newer = "newer project\n";
  ASSERT_EQ(chmod(Folder.c_str(), 0755), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Trace);
    std::filesystem::create_directories(home);
    ASSERT_EQ(chown(home.c_str(), kPerson, kPerson), 0);
    std::ofstream(project, std::ios::binary | std::ios::trunc) << older;
    ASSERT_EQ(chown(project.c_str(), kPerson, kPerson), 0);
    std::filesystem::create_directories(shared);
    ASSERT_EQ(chmod(shared.c_str(), c.FolderMode), 0);
    const pid_t maker = fork();
    if (maker == 0)
      _exit(setresuid(c.Maker, c.Maker, c.Maker) == 0 && symlink(project.c_str(), planted.c_str()) == 0 ? 0 : 1);
    ASSERT_EQ(test_support::WaitWithLimit(maker, std::chrono::seconds(20)), 0);
    const int answer = AsPerson([&] {
      try {
        SaveFileContent(FileNameToString(planted), newer.data(), newer.size());
        return 0;
      } catch (const EFCreateError& e) {
        return e.Message().find(u"such a link is not followed") != String::npos ? 1 : 2;
      }
    });
    EXPECT_EQ(answer, c.Followed ? 0 : 1) << "1: refused with the reason, 2: refused without";
    EXPECT_EQ(test_support::FileText(project), c.Followed ? newer : older);
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
    std::filesystem::remove(planted);
  }
}

// Two links leading to each other lead to no file: the save says so, and both links stay.
TEST_F(FileReplaceTargets, ASaveThroughLinksLeadingRoundIsRefusedAndTheLinksStay) {
  const std::string other = Folder + "/other.kbp";
  ASSERT_EQ(symlink("other.kbp", Target.c_str()), 0);
  ASSERT_EQ(symlink("disc.kbp", other.c_str()), 0);
  const std::string newer = "newer project\n";
  EXPECT_THROW(SaveFileContent(FileNameToString(Target), newer.data(), newer.size()), EFCreateError);
  struct stat status {};
  ASSERT_EQ(lstat(Target.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(FilesInFolder(), 2u);
}

// A file of two names, as a person links a project into a second folder: a save through one
// name is read through the other, and the file keeps both.
TEST_F(FileReplaceTargets, AFileOfTwoNamesSavedThroughOneReadsTheSameThroughTheOther) {
  const std::string second = Folder + "/second.kbp";
  WriteOlder("older project\n", kPerson, 0644);
  ASSERT_EQ(link(Target.c_str(), second.c_str()), 0);
  const std::string newer = "newer project\n";
  EXPECT_EQ(ReplaceFileContent(Target, ".~", newer.data(), newer.size()), 0);
  EXPECT_EQ(test_support::FileText(second), newer);
  struct stat status {};
  ASSERT_EQ(stat(Target.c_str(), &status), 0);
  EXPECT_EQ(status.st_nlink, 2u);
}

// A colleague's right to the file, given on it alone, and a note the person put on it: both
// stay with the file through a save.
TEST_F(FileReplaceTargets, ASaveKeepsTheRightsAndNotesGivenOnTheFile) {
  // Read and write for its owner and for the other user, read for the rest.
  const std::vector<uint8_t> colleagueMayWrite = {
      2,    0, 0, 0,                          // version
      1,    0, 6, 0, 0xff, 0xff, 0xff, 0xff,  // the owner
      2,    0, 6, 0, 0xe9, 0x03, 0,    0,     // user 1001
      4,    0, 4, 0, 0xff, 0xff, 0xff, 0xff,  // the group
      0x10, 0, 6, 0, 0xff, 0xff, 0xff, 0xff,  // the mask
      0x20, 0, 4, 0, 0xff, 0xff, 0xff, 0xff,  // others
  };
  const std::string note = "burnt on the first of the month";
  const struct {
    const char* Name;
    std::string Value;
  } cases[] = {
      {"system.posix_acl_access", std::string(colleagueMayWrite.begin(), colleagueMayWrite.end())},
      {"user.note", note},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteOlder("older project\n", kPerson, 0644);
    if (setxattr(Target.c_str(), c.Name, c.Value.data(), c.Value.size(), 0) != 0)
      GTEST_SKIP() << "the disk keeps no " << c.Name;
    const std::string newer = "newer project\n";
    EXPECT_EQ(ReplaceFileContent(Target, ".~", newer.data(), newer.size()), 0);
    EXPECT_EQ(test_support::FileText(Target), newer);
    std::string kept(256, '\0');
    const ssize_t size = getxattr(Target.c_str(), c.Name, kept.data(), kept.size());
    kept.resize(size > 0 ? static_cast<size_t>(size) : 0);
    EXPECT_TRUE(kept == c.Value) << kept.size() << " bytes kept";
  }
}

// A file on a disk mounted read-only: the save says the disk is read-only, not that the person
// has no right to the file.
TEST_F(FileReplaceTargets, ASaveOnAReadOnlyDiskSaysTheDiskIsReadOnly) {
  const int code = test_support::RunOnSmallDisk(Folder, "size=64k", [&] {
    std::ofstream(Target, std::ios::binary) << "older project\n";
    if (mount(nullptr, Folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return test_support::kNoFullDisk;
    const std::string newer = "newer project\n";
    return ReplaceFileContent(Target, ".~", newer.data(), newer.size());
  });
  if (code == test_support::kNoFullDisk) GTEST_SKIP() << "no mount namespace for a read-only disk";
  EXPECT_EQ(code, EROFS) << StringToUtf8(SysErrorMessage(code));
}

// Two copies of the program saving one file at once in a folder that takes no new file: the file
// ends as one of the two saves, whole, never a part of one and a part of the other. On a disk in
// memory, so the many rounds take no time flushing.
TEST_F(FileReplaceTargets, TwoSavesAtOnceInPlaceLeaveOneOfThemWhole) {
  constexpr int kRounds = 10, kSaveFailed = 100, kMixed = 101;
  const std::string longer(1 << 23, 'a'), shorter(1 << 12, 'b');
  const int code = test_support::RunOnSmallDisk(Folder, "size=64m,mode=0755", [&] {
    std::ofstream(Target, std::ios::binary) << "older project\n";
    if (chown(Target.c_str(), kPerson, kPerson) != 0) return kSaveFailed;
    for (int round = 0; round < kRounds; ++round) {
      const pid_t first = fork();
      if (first == 0) _exit(AsPerson([&] { return ReplaceFileContent(Target, ".~", longer.data(), longer.size()); }));
      // The shorter save starts a little later each round, so it meets the longer one at each step.
      const int second = AsPerson([&] {
        usleep(static_cast<useconds_t>(round * 100));
        return ReplaceFileContent(Target, ".~", shorter.data(), shorter.size());
      });
      if (test_support::WaitWithLimit(first, std::chrono::seconds(30)) != 0 || second != 0) return kSaveFailed;
      const std::string saved = test_support::FileText(Target);
      if (saved != longer && saved != shorter) return kMixed;
    }
    return 0;
  });
  if (code == test_support::kNoFullDisk) GTEST_SKIP() << "no mount namespace for a disk in memory";
  EXPECT_EQ(code, 0) << kSaveFailed << ": a save failed, " << kMixed << ": the file is part of each save";
}

}  // namespace
}  // namespace file_replace_targets_test
