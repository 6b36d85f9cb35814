#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/Conversions.h"
#include "platform/win/FolderLock.h"
#include "platform/win/Registry.h"
#include "tests/support/ChildWait.h"

namespace {

namespace fs = std::filesystem;

class RegistryLinkLockTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/dev/shm/kes-registry-link-XXXXXX";
    char fallback[] = "/tmp/kes-registry-link-XXXXXX";
    const char* made = mkdtemp(pattern);
    folder_ = made ? made : mkdtemp(fallback);
    SetRegistryFolder(folder_.string());
  }
  void TearDown() override {
    fs::remove_all(folder_);
    SetRegistryFolder(folder_.string());
  }
  fs::path folder_;
};

// Two programs share one store: one's folder holds a link to the other's store. Both write at
// once, and every value either wrote is kept, the link too.
TEST_F(RegistryLinkLockTest, AStoreReachedThroughALinkIsLockedWhereItIs) {
  const fs::path shared = folder_ / "shared", linked = folder_ / "linked";
  fs::create_directories(shared);
  fs::create_directories(linked);
  SetRegistryFolder(shared.string());
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"Software\\Share", true));
    registry.WriteInteger(u"Seed", 1);
  }
  fs::create_symlink(shared / "registry.ini", linked / "registry.ini");
  pid_t writers[2];
  for (int process = 0; process < 2; ++process) {
    writers[process] = fork();
    ASSERT_GE(writers[process], 0);
    if (writers[process] == 0) {
      SetRegistryFolder((process == 0 ? linked : shared).string());
      TRegistry registry;
      if (!registry.OpenKey(u"Software\\Share", true)) _exit(1);
      try {
        for (int i = 0; i < 300; ++i) registry.WriteInteger(u"P" + IntToStr(process) + u"-" + IntToStr(i), i);
      } catch (const Exception&) {
        _exit(2);
      }
      _exit(0);
    }
  }
  for (const pid_t writer : writers) EXPECT_EQ(test_support::WaitWithLimit(writer, std::chrono::seconds(120)), 0);
  SetRegistryFolder(shared.string());
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"Software\\Share"));
  int missing = 0;
  for (int process = 0; process < 2; ++process)
    for (int i = 0; i < 300; ++i) missing += !registry.ValueExists(u"P" + IntToStr(process) + u"-" + IntToStr(i));
  EXPECT_EQ(missing, 0);
  EXPECT_TRUE(fs::is_symlink(linked / "registry.ini"));
}

// A lock holder stopped while another program makes and removes files in the store's folder
// every two seconds: the write fails rather than waiting for ever.
TEST_F(RegistryLinkLockTest, AStoppedLockHolderInABusyFolderFailsTheWriteInTime) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const TFolderLock lock(folder_.string());
    const char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    raise(SIGSTOP);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0)
    for (int i = 0;; ++i) {
      std::ofstream(folder_ / ("recent-" + std::to_string(i % 2))) << i;
      ::unlink((folder_ / ("recent-" + std::to_string((i + 1) % 2))).c_str());
      sleep(2);
    }
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    try {
      TRegistry registry;
      registry.OpenKey(u"Software\\Share", true);
      registry.WriteInteger(u"Count", 1);
    } catch (const Exception&) {
      _exit(0);
    }
    _exit(1);
  }
  EXPECT_EQ(test_support::WaitWithLimit(writer, std::chrono::seconds(25)), 0);
  for (const pid_t child : {writer, other, holder}) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  close(ready[0]);
  close(ready[1]);
}

// A store read-only for a moment: made writable again, another process's writes are seen and
// this process's writes are taken again, without a restart.
TEST_F(RegistryLinkLockTest, AStoreReadOnlyForAMomentIsReadAgainWhenWritable) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(u"Software\\Share", true));
  registry.WriteInteger(u"First", 1);
  const fs::path store = folder_ / "registry.ini";
  ASSERT_EQ(chmod(store.c_str(), 0444), 0);
  EXPECT_THROW(registry.WriteInteger(u"Refused", 2), Exception);
  ASSERT_EQ(chmod(store.c_str(), 0644), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    SetRegistryFolder(folder_.string());
    TRegistry its;
    if (!its.OpenKey(u"Software\\Share", true)) _exit(1);
    its.WriteInteger(u"Other", 3);
    _exit(0);
  }
  EXPECT_EQ(test_support::WaitWithLimit(other, std::chrono::seconds(60)), 0);
  EXPECT_TRUE(registry.ValueExists(u"Other"));
  EXPECT_NO_THROW(registry.WriteInteger(u"Again", 4));
}

// A damaged store reached through a link: the damaged file is moved aside, and the link stays,
// so the store is still shared with the folder it leads to.
TEST_F(RegistryLinkLockTest, ADamagedStoreBehindALinkKeepsTheLink) {
  const fs::path shared = folder_ / "shared", linked = folder_ / "linked";
  fs::create_directories(shared);
  fs::create_directories(linked);
  std::ofstream(shared / "registry.ini") << "not a store\n[[[\n";
  fs::create_symlink(shared / "registry.ini", linked / "registry.ini");
  SetRegistryFolder(linked.string());
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"Software\\Share", true));
    registry.WriteInteger(u"Count", 1);
  }
  EXPECT_TRUE(fs::is_symlink(linked / "registry.ini"));
  SetRegistryFolder(shared.string());
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"Software\\Share"));
  EXPECT_EQ(registry.ReadInteger(u"Count"), 1);
}

}  // namespace
