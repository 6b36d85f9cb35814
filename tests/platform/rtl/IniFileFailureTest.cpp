// A write that does not reach the file says so: at UpdateFile, and when the writer is freed
// through the application's exception handler, never answering as if saved.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/classes/IniFiles.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/FolderLock.h"
#include "platform/win/MessageLoop.h"
#include "tests/support/ChildWait.h"
#include "tests/support/FullDisk.h"

namespace {

namespace fs = std::filesystem;

class IniFileFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "inifailXXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
  }
  void TearDown() override { fs::remove_all(FDir); }
  std::string FDir;
};

// What the application's exception handler was given, in this process.
String HandledMessage() {
  static String message;
  SetLoopExceptionHandler([](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      message = e.Message();
    }
  });
  return message;
}

TEST_F(IniFileFailureTest, AWriteOnAFullDiskRaisesOrReachesTheExceptionHandler) {
  const String name = Utf8ToString(FDir + "/layout.ini");
  const String expected = u"Unable to write to " + name;
  const std::pair<const char*, std::function<bool()>> cases[] = {
      {"UpdateFile raises",
       [&] {
         TIniFile ini(name);
         ini.WriteString(u"Bars", u"Count", u"3");
         try {
           ini.UpdateFile();
         } catch (const EIniFileException& e) {
           return e.Message() == expected;
         }
         return false;
       }},
      {"the writer freed tells the application",
       [&] {
         HandledMessage();
         { TIniFile(name).WriteString(u"Bars", u"Count", u"3"); }
         return HandledMessage() == expected;
       }},
  };
  for (const auto& [what, step] : cases) {
    const int code = test_support::RunOnFullDisk(FDir, [&] { return step() ? 0 : 1; });
    if (code == test_support::kNoFullDisk) GTEST_SKIP() << "no mount namespace for a small disk";
    EXPECT_EQ(code, 0) << what;
  }
}

// Another program stopped while it held the folder's lock: the save gives up in time and says why.
TEST_F(IniFileFailureTest, AStoppedLockHolderFailsTheSaveWithTheReason) {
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
  const String name = Utf8ToString(FDir + "/layout.ini");
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    TIniFile ini(name);
    ini.WriteString(u"Bars", u"Count", u"3");
    try {
      ini.UpdateFile();
    } catch (const EIniFileException& e) {
      _exit(e.Message().starts_with(u"Unable to write to " + name + u": ") && e.Message().find(u"lock") != String::npos
                ? 0
                : 2);
    }
    _exit(1);
  }
  EXPECT_EQ(test_support::WaitWithLimit(writer, std::chrono::seconds(60)), 0);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_FALSE(fs::exists(FDir + "/layout.ini"));
}

// Another program holding the file's own lock (as `flock layout.ini sleep 15` does) while the file,
// of two names, is saved over its own bytes: the save gives up in time, says why, and leaves
// the file as it was.
TEST_F(IniFileFailureTest, AnotherProgramsLockOnAFileSavedInPlaceFailsTheSaveWithTheReason) {
  const std::string path = FDir + "/layout.ini";
  std::ofstream(path, std::ios::binary) << "[Bars]\r\nCount=12\r\n";
  ASSERT_EQ(link(path.c_str(), (FDir + "/second.ini").c_str()), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = open(path.c_str(), O_RDONLY);
    const char byte = 1;
    if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(ready[1], &byte, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  const String name = Utf8ToString(path);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    TIniFile ini(name);
    ini.WriteString(u"Bars", u"Count", u"3");
    try {
      ini.UpdateFile();
    } catch (const EIniFileException& e) {
      _exit(e.Message() == u"Unable to write to " + name + u": another program has held the lock on it for 5 seconds"
                ? 0
                : 2);
    }
    _exit(1);
  }
  EXPECT_EQ(test_support::WaitWithLimit(writer, std::chrono::seconds(60)), 0) << "-1: the save waited for good";
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(test_support::FileText(path), "[Bars]\r\nCount=12\r\n");
}

// A pipe where the file is: a read does not wait for a writer of the pipe; it is refused and says
// the file is no regular file.
TEST_F(IniFileFailureTest, APipeAtTheFilesPlaceIsRefusedWithoutWaiting) {
  const std::string path = FDir + "/layout.ini";
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  const pid_t reader = fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    try {
      TIniFile(Utf8ToString(path)).ReadString(u"Bars", u"Count", u"");
    } catch (const EFOpenError& e) {
      _exit(e.Message().find(u"not a regular file") != String::npos ? 0 : 2);
    }
    _exit(1);
  }
  EXPECT_EQ(test_support::WaitWithLimit(reader, std::chrono::seconds(1)), 0) << "-1: the read waited on the pipe";
  EXPECT_TRUE(fs::is_fifo(path));
}

}  // namespace
