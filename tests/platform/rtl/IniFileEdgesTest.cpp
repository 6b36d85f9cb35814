#include <gtest/gtest.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/classes/IniFiles.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/FolderLock.h"
#include "tests/support/ChildWait.h"

namespace {

namespace fs = std::filesystem;

class IniFileEdgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "iniedgeXXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
  }
  void TearDown() override { fs::remove_all(FDir); }
  std::string FDir;
};

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A Windows-1252 file one of whose lines happens to be valid UTF-8 (C3 A9): a line written that
// the code page holds goes in the code page, as the program owning the file reads it.
TEST_F(IniFileEdgesTest, ACodePageFileWithALineValidAsUtf8StaysInItsCodePage) {
  const std::string file = FDir + "/t.ini";
  WriteFileBytes(file, "[A]\r\nold=\xC3\xA9\r\nname=caf\xE9\r\n");
  TIniFile ini(Utf8ToString(file));
  ini.WriteString(u"A", u"new", u"caf\u00e9");
  ini.UpdateFile();
  EXPECT_EQ(FileBytes(file), "[A]\r\nold=\xC3\xA9\r\nname=caf\xE9\r\nnew=caf\xE9\r\n");
}

// A write through a link that leads to no file yet makes its target, as an open for writing
// would, and the link stays.
TEST_F(IniFileEdgesTest, AWriteThroughALinkKeepsTheLink) {
  fs::create_directories(FDir + "/real");
  const std::pair<const char*, std::function<bool()>> cases[] = {
      {"dangling link",
       [&] {
         fs::create_symlink(FDir + "/real/new.ini", FDir + "/dangling.ini");
         {
           TIniFile ini(Utf8ToString(FDir + "/dangling.ini"));
           ini.WriteString(u"A", u"k", u"v");
           ini.UpdateFile();
         }
         return fs::is_symlink(FDir + "/dangling.ini") && FileBytes(FDir + "/real/new.ini") == "[A]\r\nk=v\r\n";
       }},
  };
  for (const auto& [what, step] : cases) EXPECT_TRUE(step()) << what;
}

// A link in a read-only folder to a file in a writable one: the file is where the write goes.
TEST_F(IniFileEdgesTest, ALinkInAReadOnlyFolderToAWritableFileIsWritten) {
  fs::create_directories(FDir + "/ro");
  fs::create_directories(FDir + "/rw");
  WriteFileBytes(FDir + "/rw/t.ini", "[A]\nx=1\n");
  fs::create_symlink(FDir + "/rw/t.ini", FDir + "/ro/link.ini");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string ro = FDir + "/ro";
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(ro.c_str(), ro.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, ro.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      _exit(77);
    try {
      TIniFile ini(Utf8ToString(FDir + "/ro/link.ini"));
      ini.WriteString(u"A", u"k", u"v");
      ini.UpdateFile();
    } catch (const EIniFileException&) {
      _exit(1);
    }
    _exit(0);
  }
  const int code = test_support::WaitWithLimit(child, std::chrono::seconds(60));
  if (code == 77) GTEST_SKIP() << "no mount namespace";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(FileBytes(FDir + "/rw/t.ini"), "[A]\nx=1\nk=v\n");
}

// A file the person may write in a folder they may not add files to (another user's, or shared),
// reached by its name or through a link in the person's own folder: the save writes it in place,
// keeping its owner and mode, and adds nothing to the folder.
TEST_F(IniFileEdgesTest, AFileInAFolderThatTakesNoNewFilesIsWrittenInPlace) {
  constexpr uid_t kPerson = 1000;
  const std::string shared = FDir + "/shared", own = FDir + "/own", file = shared + "/t.ini";
  const struct {
    const char* Trace;
    std::string Name;
  } cases[] = {{"by its name", file}, {"through a link in the person's folder", own + "/link.ini"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Trace);
    fs::remove_all(shared);
    fs::remove_all(own);
    fs::create_directories(shared);
    fs::create_directories(own);
    fs::create_symlink(file, own + "/link.ini");
    ASSERT_EQ(::chmod(FDir.c_str(), 0755), 0);
    ASSERT_EQ(::lchown(own.c_str(), kPerson, kPerson), 0);
    ASSERT_EQ(::lchown((own + "/link.ini").c_str(), kPerson, kPerson), 0);
    WriteFileBytes(file, "[A]\nx=1\n");
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgroups(0, nullptr) != 0 || setresgid(kPerson, kPerson, kPerson) != 0 ||
          setresuid(kPerson, kPerson, kPerson) != 0)
        _exit(90);
      try {
        TIniFile ini(Utf8ToString(c.Name));
        ini.WriteString(u"A", u"k", u"v");
        ini.UpdateFile();
      } catch (const EIniFileException&) {
        _exit(1);
      }
      _exit(0);
    }
    EXPECT_EQ(test_support::WaitWithLimit(child, std::chrono::seconds(60)), 0) << "1: the save was refused";
    EXPECT_EQ(FileBytes(file), "[A]\nx=1\nk=v\n");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 0u);
    EXPECT_EQ(status.st_mode & 07777, 0666u);
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 1);
  }
}

// A lock holder stopped while another program (not a saver) makes and removes a file in the
// folder every second: the save still fails, saying why, rather than waiting for ever.
TEST_F(IniFileEdgesTest, AStoppedLockHolderInABusyFolderFailsTheSaveInTime) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const TFolderLock lock(FDir);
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
      WriteFileBytes(FDir + "/log-" + std::to_string(i % 2), "x");
      ::unlink((FDir + "/log-" + std::to_string((i + 1) % 2)).c_str());
      sleep(1);
    }
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    TIniFile ini(Utf8ToString(FDir + "/layout.ini"));
    ini.WriteString(u"Bars", u"Count", u"3");
    try {
      ini.UpdateFile();
    } catch (const EIniFileException& e) {
      _exit(e.Message().find(u"lock") != String::npos ? 0 : 2);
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

// A save refused because a stopped program holds the lock: the caller is told once, and freeing
// the writer with nothing changed since makes no second attempt (a second wait for the lock)
// behind its back, even once the lock is free.
TEST_F(IniFileEdgesTest, AFailedSaveIsNotMadeAgainWhenTheWriterIsFreed) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const TFolderLock lock(FDir);
    const char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    raise(SIGSTOP);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  int told = 0;
  {
    TIniFile ini(Utf8ToString(FDir + "/layout.ini"));
    ini.WriteString(u"Bars", u"Count", u"3");
    try {
      ini.UpdateFile();
    } catch (const EIniFileException&) {
      ++told;
    }
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
  }
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(fs::exists(FDir + "/layout.ini"));
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
