// Temporaries of writers gone before they were done: told from a living writer's by its lock
// alone, cleaned with a later write however long the program runs and whatever another program
// did to the folder meanwhile, and never handed to a program the engine's process starts.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "BurnFixture.h"
#include "platform/rtl/FileReplace.h"
#include "tests/support/ChildWait.h"

namespace qeltest {
namespace {

class LeftoverCleanupTest : public BurnFixture {
 protected:
  // A writer's temporary as a writer that is gone left it: marked, locked by nobody. False where
  // the file system keeps no marks (nothing is then ever taken for a leftover).
  static bool PlantLeftover(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool marked = ::write(fd, "left", 4) == 4 && ::fsetxattr(fd, kTemporaryMark, "", 0, 0) == 0;
    ::close(fd);
    return marked;
  }

  // A writer of another process that goes on living: it holds its temporary locked until killed.
  static pid_t HoldTemporary(const fs::path& path) {
    const fs::path ready = path.string() + ".ready";
    AwaitOneThread();
    const pid_t writer = fork();
    if (writer == 0) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::fsetxattr(fd, kTemporaryMark, "", 0, 0) != 0) _exit(1);
      std::ofstream(ready) << "held";
      for (;;) ::pause();
    }
    while (!fs::exists(ready) && waitpid(writer, nullptr, WNOHANG) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    fs::remove(ready);
    return writer;
  }

  // In a child: a disk of its own mounted at `disk` that keeps marks, with every file entry taken
  // but one. "" once so, else why not.
  static std::string DiskWithOneEntryLeft(const fs::path& disk) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8m,nr_inodes=8") != 0)
      return "no mount namespace";
    for (int count = 0;; ++count) {
      const int fd = ::open((disk / ("entry" + std::to_string(count))).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd < 0) break;
      ::close(fd);
    }
    const fs::path first = disk / "entry0";
    if (::setxattr(first.c_str(), kTemporaryMark, "", 0, 0) != 0 && errno == ENOTSUP) return "no marks";
    fs::remove(first);
    return "";
  }

  static void EndWriter(pid_t writer) {
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
  }

  // Runs the case in a child process, so that a mount of its own stays there; gives what it told.
  std::optional<std::string> InChild(const std::function<std::string()>& work) {
    return BurnFixture::InChild(work, 120);
  }
};

// A killed writer's id may be a living process's by the time the next write looks (ids are
// reused): the leftover goes all the same, since no writer holds it locked.
TEST_F(LeftoverCleanupTest, ALeftoverGoesThoughItsWritersIdIsALivingProcesssNow) {
  BurnAndRead(RandomBytes(1 << 20, 3));
  const fs::path temporary = root / "tmp", images = root / "images";
  fs::create_directories(temporary);
  fs::create_directories(images);
  ASSERT_EQ(engine.Call<int32_t>("SetTmpPath", U16(temporary.string()).c_str()), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  const std::string living = std::to_string(getppid());
  struct Case {
    const char* What;
    fs::path Leftover;
    std::function<std::string()> Write;
  };
  const Case cases[] = {
      {"a disc copy's image", temporary / ("qvcopy." + living + "-Ab3dEf"), [&] { return CopyDisk(); }},
      {"an image file's temporary", images / ("copy.iso.part." + living + "-Ab3dEf"),
       [&] { return CreateImage(images / "copy.iso", 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    if (!PlantLeftover(c.Leftover)) GTEST_SKIP() << "the file system keeps no marks";
    EXPECT_EQ(c.Write(), "");
    EXPECT_FALSE(fs::exists(c.Leftover)) << "a killed writer's leftover was kept";
  }
}

// A writer still alive when the engine first wrote beside it, killed later: its temporary goes
// with a later write of the same name in the same program.
TEST_F(LeftoverCleanupTest, ATemporaryOfAWriterThatDiesLaterGoesWithALaterWrite) {
  BurnAndRead("x");
  const fs::path images = root / "images";
  fs::create_directories(images);
  const fs::path held = images / "copy.iso.part.4242-Gh5iJk";
  const pid_t writer = HoldTemporary(held);
  ASSERT_TRUE(fs::exists(held));
  if (waitpid(writer, nullptr, WNOHANG) != 0) GTEST_SKIP() << "the file system keeps no marks";
  EXPECT_EQ(CreateImage(images / "copy.iso", 1), "");
  EXPECT_TRUE(fs::exists(held)) << "a living writer's temporary was removed";
  EndWriter(writer);
  EXPECT_EQ(CreateImage(images / "copy.iso", 1), "");
  EXPECT_FALSE(fs::exists(held)) << "the temporary of a writer that died later was kept";
}

// Another program's leftover put in the folder while the engine wrote there itself is seen:
// the engine's own change does not hide it.
TEST_F(LeftoverCleanupTest, ALeftoverPutThereWhileAnImageIsWrittenGoesWithItsNamesWrite) {
  BurnAndRead(RandomBytes(4 << 20, 5));
  const fs::path images = root / "images";
  fs::create_directories(images);
  const fs::path leftover = images / "other.iso.part.4243-Lm6nOp";
  bool planted = false;
  std::once_flag once;
  recorder.Hook = [&](const std::string& event) {
    if (event == "process") std::call_once(once, [&] { planted = PlantLeftover(leftover); });
  };
  EXPECT_EQ(CreateImage(images / "one.iso", 1), "");
  recorder.Hook = nullptr;
  if (!planted) GTEST_SKIP() << "the file system keeps no marks";
  EXPECT_EQ(CreateImage(images / "other.iso", 1), "");
  EXPECT_FALSE(fs::exists(leftover)) << "a leftover put there during the engine's own write was kept";
}

// A disc copy's image is held open while it is burnt: a program started meanwhile (the program
// opening a help page, a drive tool) must not get the descriptor, which would keep the lock and
// the image's space after the copy.
TEST_F(LeftoverCleanupTest, ACopysImageIsNotHandedToAProgramStartedMeanwhile) {
  BurnAndRead(RandomBytes(1 << 20, 7));
  const fs::path temporary = root / "tmp";
  fs::create_directories(temporary);
  ASSERT_EQ(engine.Call<int32_t>("SetTmpPath", U16(temporary.string()).c_str()), 0);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  std::set<std::string> inherited;
  int seen = 0;
  recorder.Hook = [&](const std::string& event) {
    if (event != "process") return;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      const fs::path target = fs::read_symlink(entry.path(), error);
      if (error || !target.filename().string().starts_with("qvcopy.")) continue;
      ++seen;
      const int flags = ::fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
      if (flags >= 0 && (flags & FD_CLOEXEC) == 0) inherited.insert(target.filename().string());
    }
  };
  EXPECT_EQ(CopyDisk(), "");
  recorder.Hook = nullptr;
  EXPECT_GT(seen, 0) << "the copy's image was open while it ran";
  EXPECT_EQ(inherited, std::set<std::string>{}) << "descriptors a started program would inherit";
}

// On a file system keeping whole seconds (ext4 of small inodes, as on older disks) a leftover
// put in the folder in the same second as the engine's last write there has the folder's same
// times: a later write of its name finds it once that second can be told from the next.
TEST_F(LeftoverCleanupTest, ALeftoverPutInTheSameSecondOnAWholeSecondFileSystemGoes) {
  BurnAndRead("x");
  const fs::path disk = root / "disk", image = root / "disk.img";
  fs::create_directories(disk);
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return "no mount namespace";
    const std::string make = "truncate -s 16M '" + image.string() + "' && mkfs.ext4 -q -F -I 128 '" + image.string() +
                             "' >/dev/null 2>&1 && mount -o loop '" + image.string() + "' '" + disk.string() +
                             "' 2>/dev/null";
    if (std::system(make.c_str()) != 0) return "no whole-second file system";
    struct stat before {
    }, after{};
    const fs::path leftover = disk / "other.iso.part.4244-Qr7sTu";
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (CreateImage(disk / "one.iso", 1) != "") return "the first image was not written";
      ::stat(disk.c_str(), &before);
      if (!PlantLeftover(leftover)) return "no marks";
      ::stat(disk.c_str(), &after);
      if (before.st_ctim.tv_sec == after.st_ctim.tv_sec && before.st_size == after.st_size) break;
      fs::remove(leftover);  // the second turned over between them: the folder's times tell
    }
    if (before.st_ctim.tv_nsec != 0) return "no whole-second file system";
    // Past the span in which the folder's times could not tell a later change.
    while (time(nullptr) <= after.st_ctim.tv_sec + 2) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (CreateImage(disk / "other.iso", 1) != "") return "the second image was not written";
    return fs::exists(leftover) ? "kept" : "removed";
  });
  ASSERT_TRUE(told);
  if (*told == "no mount namespace" || *told == "no whole-second file system" || *told == "no marks")
    GTEST_SKIP() << *told;
  EXPECT_EQ(*told, "removed");
}

// A disk that keeps marks but has no room left for the temporary's: an image job killed while it
// writes leaves nothing a later write of its name would keep, so none of its temporary stays.
TEST_F(LeftoverCleanupTest, AnImageKilledOnADiskWithNoRoomForTheTemporarysMarkLeavesNothing) {
  BurnAndRead(RandomBytes(1 << 20, 9));
  const fs::path disk = root / "marks";
  fs::create_directories(disk);
  std::optional<std::string> told = InChild([&]() -> std::string {
    // Every file entry the disk has left but one, which the temporary takes.
    if (std::string failed = DiskWithOneEntryLeft(disk); !failed.empty()) return failed;
    const pid_t writer = fork();
    if (writer == 0) {
      recorder.Hook = [](const std::string& event) {
        if (event == "process") raise(SIGKILL);
      };
      CreateImage(disk / "copy.iso", 1);
      _exit(0);
    }
    test_support::WaitWithLimit(writer, std::chrono::seconds(60));
    CreateImage(disk / "copy.iso", 1);  // looks for leftovers first
    std::string left;
    for (const auto& entry : fs::directory_iterator(disk))
      if (entry.path().filename().string().starts_with("copy.iso")) left += entry.path().filename().string() + "\n";
    return left;
  });
  ASSERT_TRUE(told);
  if (*told == "no mount namespace" || *told == "no marks") GTEST_SKIP() << *told;
  EXPECT_EQ(*told, "") << "a killed image's temporary stays";
}

// The same disk for a disc copy's image: a copy killed while it reads the disc into its image
// leaves nothing a later copy would keep, so no image of it stays in the temporary folder.
TEST_F(LeftoverCleanupTest, ACopyKilledOnADiskWithNoRoomForItsImagesMarkLeavesNothing) {
  BurnAndRead(RandomBytes(1 << 20, 11));
  const fs::path disk = root / "copymarks";
  fs::create_directories(disk);
  ASSERT_EQ(engine.Call<int32_t>("SetBurnDevice", u'F'), 0);
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8m,nr_inodes=8") != 0)
      return "no mount namespace";
    if (engine.Call<int32_t>("SetTmpPath", U16(disk.string()).c_str()) != 0) return "no temporary folder";
    for (int count = 0;; ++count) {
      const int fd = ::open((disk / ("entry" + std::to_string(count))).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd < 0) break;
      ::close(fd);
    }
    fs::remove(disk / "entry0");
    const pid_t copier = fork();
    if (copier == 0) {
      recorder.Hook = [](const std::string& event) {
        if (event == "process") raise(SIGKILL);
      };
      CopyDisk();
      _exit(0);
    }
    test_support::WaitWithLimit(copier, std::chrono::seconds(60));
    CopyDisk();  // looks for leftovers first
    std::string left;
    for (const auto& entry : fs::directory_iterator(disk))
      if (entry.path().filename().string().starts_with("qvcopy.")) left += entry.path().filename().string() + "\n";
    return left;
  });
  ASSERT_TRUE(told);
  if (*told == "no mount namespace" || *told == "no temporary folder") GTEST_SKIP() << *told;
  EXPECT_EQ(*told, "") << "a killed copy's image stays";
}

// A disc copy whose temporary folder lies on a disk with no room left for its image's mark: the
// copy fails saying the disk is full before it writes anything, and no image is left in the
// folder, since nothing would ever tell it a killed copy's.
TEST_F(LeftoverCleanupTest, ADiscCopyWhoseImageCannotBeMarkedFailsSayingTheDiskIsFull) {
  BurnAndRead(RandomBytes(1 << 20, 10));
  const fs::path disk = root / "marks";
  fs::create_directories(disk);
  std::optional<std::string> told = InChild([&]() -> std::string {
    if (std::string failed = DiskWithOneEntryLeft(disk); !failed.empty()) return failed;
    engine.Call<int32_t>("SetTmpPath", U16(disk.string()).c_str());
    if (engine.Call<int32_t>("SetBurnDevice", u'F') != 0) return "F not the burn device";
    std::string outcome = CopyDisk() + "; left:";
    for (const auto& entry : fs::directory_iterator(disk))
      if (!entry.path().filename().string().starts_with("entry")) outcome += " " + entry.path().filename().string();
    return outcome;
  });
  ASSERT_TRUE(told);
  if (*told == "no mount namespace" || *told == "no marks") GTEST_SKIP() << *told;
  EXPECT_EQ(*told, "Read or write error: " + disk.string() + ": the disk is full; left:");
}

}  // namespace
}  // namespace qeltest
