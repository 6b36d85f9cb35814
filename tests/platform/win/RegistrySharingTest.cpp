// The settings store shared by processes of the program that read as well as write, written
// through a link, left alone when read-only, and given up on when a lock holder stopped.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/FolderLock.h"
#include "platform/win/Registry.h"
#include "tests/support/ChildWait.h"

namespace {

namespace fs = std::filesystem;

class RegistrySharingTest : public testing::Test {
 protected:
  void SetUp() override {
    // In memory where there is such a folder: saves are not slowed by the disc, so processes
    // meet often enough in a short run.
    char pattern[] = "/dev/shm/kes-registry-share-XXXXXX";
    char fallback[] = "/tmp/kes-registry-share-XXXXXX";
    const char* made = mkdtemp(pattern);
    folder_ = made ? made : mkdtemp(fallback);
    SetRegistryFolder(folder_.string());
  }
  void TearDown() override {
    fs::remove_all(folder_);
    SetRegistryFolder(folder_.string());
  }
  fs::path StoreFile() const { return folder_ / "registry.ini"; }
  static void Write(const String& name, int value) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"Software\\Share", true));
    registry.WriteInteger(name, value);
  }
  // The value as a new process of the program reads it; -1 when missing.
  int Reread(const String& name) const {
    SetRegistryFolder(folder_.string());
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(u"Software\\Share") || !registry.ValueExists(name)) return -1;
    return registry.ReadInteger(name);
  }

  fs::path folder_;
};

// Writes its own values for a while, reading one of another process's before each write; tells
// through the pipe how many it wrote.
[[noreturn]] void ReadAndWrite(int process, int processes, std::chrono::milliseconds time, int pipe) {
  std::mt19937 random(static_cast<unsigned>(process + 1));
  int written = 0;
  try {
    TRegistry registry;
    if (!registry.OpenKey(u"Software\\Share", true)) _exit(1);
    for (const auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end; ++written) {
      const int other = static_cast<int>(random() % static_cast<unsigned>(processes));
      registry.ValueExists(u"P" + IntToStr(other) + u"-" + IntToStr(static_cast<int>(random() % (written + 1))));
      registry.WriteInteger(u"P" + IntToStr(process) + u"-" + IntToStr(written), written);
    }
  } catch (const Exception&) {
    _exit(2);  // a write that failed
  }
  _exit(write(pipe, &written, sizeof written) == sizeof written ? 0 : 3);
}

TEST_F(RegistrySharingTest, ProcessesReadingAndWritingAtOnceLoseNothing) {
  for (const int processes : {2, 3}) {
    fs::remove(StoreFile());
    SetRegistryFolder(folder_.string());
    std::vector<std::pair<pid_t, int>> children;
    for (int process = 0; process < processes; ++process) {
      int counts[2];
      ASSERT_EQ(pipe(counts), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) ReadAndWrite(process, processes, std::chrono::milliseconds(2500), counts[1]);
      close(counts[1]);
      children.emplace_back(child, counts[0]);
    }
    std::vector<int> written;
    for (const auto& [child, counts] : children) {
      int count = -1;
      EXPECT_EQ(read(counts, &count, sizeof count), static_cast<ssize_t>(sizeof count));
      close(counts);
      EXPECT_EQ(test_support::WaitWithLimit(child, std::chrono::seconds(60)), 0);
      written.push_back(count);
    }
    SetRegistryFolder(folder_.string());
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKeyReadOnly(u"Software\\Share"));
    for (int process = 0; process < processes; ++process) {
      int lost = 0;
      for (int i = 0; i < written[static_cast<size_t>(process)]; ++i)
        if (!reader.ValueExists(u"P" + IntToStr(process) + u"-" + IntToStr(i))) ++lost;
      EXPECT_EQ(lost, 0) << "of " << written[static_cast<size_t>(process)] << " written by process " << process
                         << " of " << processes;
    }
  }
}

constexpr uid_t kPerson = 1000;

// Runs the step in a child, as the person when asked (else as this user): the child's pid.
pid_t ChildRunning(bool asPerson, const std::function<int()>& step) {
  const pid_t child = fork();
  if (child != 0) return child;
  if (asPerson && (setgroups(0, nullptr) != 0 || setresgid(kPerson, kPerson, kPerson) != 0 ||
                   setresuid(kPerson, kPerson, kPerson) != 0))
    _exit(90);
  _exit(step());
}

// How long the writer and the reader run: a few seconds, or as KES_SHARING_SECONDS asks.
std::chrono::milliseconds SharingTime() {
  const char* seconds = std::getenv("KES_SHARING_SECONDS");
  return std::chrono::milliseconds(seconds ? std::atoi(seconds) * 1000 : 3000);
}

// A store the program cannot replace by a new file, so it is saved over its own bytes: one of two
// names (the second by hard link), or in a folder the person may not add files to. One or two
// processes write it while another reads it all the while: the reader never takes a save under
// way for damage, a setting held before stays, no value written is lost, and both names hold the
// last save.
TEST_F(RegistrySharingTest, AStoreSavedInPlaceWhileAnotherProcessReadsLosesNothing) {
  const struct {
    const char* Trace;
    bool SecondName;
    bool AsPerson;
    int Writers;
  } cases[] = {{"a store of two names", true, false, 1},
               {"a folder the person may not add files to", false, true, 1},
               {"a store of two names with two writers", true, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Trace);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    SetRegistryFolder(folder_.string());
    Write(u"Held", 7);
    const fs::path second = folder_ / "registry-copy.ini";
    if (c.SecondName) fs::create_hard_link(StoreFile(), second);
    if (c.AsPerson) {
      ASSERT_EQ(chown(StoreFile().c_str(), kPerson, kPerson), 0);
      ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
    }
    const auto time = SharingTime();
    std::vector<std::pair<pid_t, int>> writers;
    for (int index = 0; index < c.Writers; ++index) {
      int counts[2];
      ASSERT_EQ(pipe(counts), 0);
      const pid_t writer = ChildRunning(c.AsPerson, [&] {
        SetRegistryFolder(folder_.string());
        int written = 0;
        try {
          TRegistry registry;
          if (!registry.OpenKey(u"Software\\Share", false)) return 1;
          for (const auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;
               ++written)
            registry.WriteInteger(u"W" + IntToStr(index) + u"-" + IntToStr(written), written);
        } catch (const Exception&) {
          return 2;
        }
        return write(counts[1], &written, sizeof written) == sizeof written ? 0 : 3;
      });
      close(counts[1]);
      writers.emplace_back(writer, counts[0]);
    }
    const pid_t reader = ChildRunning(c.AsPerson, [&] {
      SetRegistryFolder(folder_.string());
      TRegistry registry;
      try {
        for (const auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end;) {
          registry.CloseKey();
          if (!registry.OpenKeyReadOnly(u"Software\\Share") || registry.ReadInteger(u"Held") != 7) return 4;
        }
      } catch (const Exception&) {
        return 4;
      }
      return RegistryStoreProblem().empty() ? 0 : 5;
    });
    std::vector<int> written;
    for (const auto& [writer, counts] : writers) {
      int count = -1;
      EXPECT_EQ(read(counts, &count, sizeof count), static_cast<ssize_t>(sizeof count));
      close(counts);
      EXPECT_EQ(test_support::WaitWithLimit(writer, std::chrono::seconds(120)), 0);
      written.push_back(count);
    }
    EXPECT_EQ(test_support::WaitWithLimit(reader, std::chrono::seconds(120)), 0)
        << "4: a setting held before was gone, 5: the reader reported the store damaged";
    for (const auto& entry : fs::directory_iterator(folder_))
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    EXPECT_EQ(Reread(u"Held"), 7);
    for (int index = 0; index < c.Writers; ++index) {
      const int count = written[static_cast<size_t>(index)];
      int lost = 0;
      for (int i = 0; i < count; ++i) lost += Reread(u"W" + IntToStr(index) + u"-" + IntToStr(i)) != i;
      EXPECT_EQ(lost, 0) << "of " << count << " written by writer " << index;
      RecordProperty(std::string(c.Trace) + ", writer " + std::to_string(index), count);
    }
    if (c.SecondName) {
      EXPECT_EQ(fs::hard_link_count(StoreFile()), 2u);
      EXPECT_EQ(test_support::FileText(second.string()), test_support::FileText(StoreFile().string()));
    }
  }
}

// A text another process keeps making longer and shorter is read whole each time, never refused
// because it grew between asking its size and reading it.
TEST_F(RegistrySharingTest, ATextAnotherProcessLengthensReadsWhole) {
  Write(u"Held", 7);
  const auto time = SharingTime();
  const pid_t writer = ChildRunning(false, [&] {
    SetRegistryFolder(folder_.string());
    try {
      TRegistry registry;
      if (!registry.OpenKey(u"Software\\Share", false)) return 1;
      for (int written = 0;; ++written) {
        registry.WriteString(u"Grows", String(written % 2 ? 400 : 1, u'g'));
        if (written % 64 == 0 && kill(getppid(), 0) != 0) return 0;
      }
    } catch (const Exception&) {
      return 2;
    }
  });
  int reads = 0, refused = 0;
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"Software\\Share"));
  for (const auto end = std::chrono::steady_clock::now() + time; std::chrono::steady_clock::now() < end; ++reads) {
    try {
      const String text = registry.ReadString(u"Grows");
      EXPECT_TRUE(text.empty() || text == String(text.size() == 1 ? 1 : 400, u'g')) << StringToUtf8(text);
    } catch (const Exception&) {
      ++refused;
    }
  }
  kill(writer, SIGKILL);
  test_support::WaitWithLimit(writer, std::chrono::seconds(60));
  EXPECT_EQ(refused, 0) << "of " << reads << " reads";
}

// A pipe where the store is: its first load does not wait for a writer of the pipe; it says the
// store is no regular file and takes no setting.
TEST_F(RegistrySharingTest, APipeAtTheStoresPlaceIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(StoreFile().c_str(), 0600), 0);
  const pid_t child = ChildRunning(false, [&] {
    SetRegistryFolder(folder_.string());
    TRegistry registry;
    registry.OpenKeyReadOnly(u"Software\\Share");
    return RegistryStoreProblem().find(u"not a regular file") != String::npos ? 0 : 1;
  });
  EXPECT_EQ(test_support::WaitWithLimit(child, std::chrono::seconds(1)), 0) << "-1: the load waited on the pipe";
  EXPECT_TRUE(fs::is_fifo(StoreFile()));
}

// As an INI file: a write reaches a link's target and the link stays; a read-only store is
// refused and stays as it was.
TEST_F(RegistrySharingTest, AStoreThatIsALinkOrReadOnlyStaysSo) {
  Write(u"Before", 1);
  fs::create_directory(folder_ / "real");
  fs::rename(StoreFile(), folder_ / "real" / "store.ini");
  fs::create_symlink("real/store.ini", StoreFile());
  SetRegistryFolder(folder_.string());
  Write(u"Linked", 2);
  EXPECT_TRUE(fs::is_symlink(StoreFile()));
  EXPECT_EQ(Reread(u"Linked"), 2);
  EXPECT_EQ(Reread(u"Before"), 1);

  fs::remove(StoreFile());
  fs::rename(folder_ / "real" / "store.ini", StoreFile());
  chmod(StoreFile().c_str(), 0444);
  const std::string before = test_support::FileText(StoreFile().string());
  SetRegistryFolder(folder_.string());
  TRegistry registry;
  bool refused = !registry.OpenKey(u"Software\\Share", true);
  if (!refused) {
    EXPECT_THROW(registry.WriteInteger(u"Lost", 3), ERegistryException);
  }
  EXPECT_EQ(test_support::FileText(StoreFile().string()), before);
  EXPECT_EQ(fs::status(StoreFile()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(Reread(u"Lost"), -1);
}

// A killed save's temporary file goes with the next save; a live process's stays.
TEST_F(RegistrySharingTest, AKilledSavesTemporaryFileGoes) {
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const fs::path stale = folder_ / ("registry.ini.tmp-" + std::to_string(gone) + "-Ab3xYz");
  const fs::path live = folder_ / "registry.ini.tmp-1-Ab3xYz";
  std::ofstream(stale) << "; Tresilo registry store 1\n";
  std::ofstream(live) << "; Tresilo registry store 1\n";
  // Both made as temporaries are (the system marks its own).
  ASSERT_EQ(setxattr(stale.c_str(), kTemporaryMark, "", 0, 0), 0);
  ASSERT_EQ(setxattr(live.c_str(), kTemporaryMark, "", 0, 0), 0);
  // The living writer holds its temporary locked.
  const int held = open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  Write(u"Value", 1);
  close(held);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
}

// Another process stopped while it held the store's lock: a write fails in time and says why.
TEST_F(RegistrySharingTest, AStoppedLockHolderFailsTheWriteWithTheReason) {
  Write(u"Before", 1);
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
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    TRegistry registry;
    if (!registry.OpenKey(u"Software\\Share", false)) _exit(1);
    try {
      registry.WriteInteger(u"Blocked", 2);
    } catch (const ERegistryException&) {
      _exit(RegistryStoreProblem().find(u"lock") != String::npos ? 0 : 2);
    }
    _exit(3);
  }
  EXPECT_EQ(test_support::WaitWithLimit(writer, std::chrono::seconds(60)), 0);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(Reread(u"Blocked"), -1);
  EXPECT_EQ(Reread(u"Before"), 1);
}

}  // namespace
