// A save of a person's file killed at each of its steps, as a person's program may be: the file
// then reads as it was before the save or as the save made it, through each of its names and to
// another process reading it meanwhile, and the save after it leaves nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/classes/IniFiles.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/ChildWait.h"
#include "tests/support/KilledSave.h"

namespace {

namespace fs = std::filesystem;

const std::string kBefore = "[Bars]\r\nCount=12\r\nLayout=wide, docked at the left, two rows\r\nother=keep\r\n";
const std::string kAfter = "[Bars]\r\nCount=3\r\nother=keep\r\n";
// As a file is saved when it holds letters the 8-bit code page lacks.
const std::string kAfterInUtf8 = "\xEF\xBB\xBF[Bars]\r\nCount=3\r\nCaption=Zav\xC5\x99\xC3\xADt\r\n";

// The saver beside this test program.
std::string Saver() { return (fs::read_symlink("/proc/self/exe").parent_path() / "ini_file_saver").string(); }

// Runs the saver under the system-call tracer, killed at the nth call of the kind (none when
// nth is 0): 0 when it saved, 137 when killed; 127 when it could not be run.
int SaveKilledAt(const std::string& file, const std::string& call, int nth) {
  const std::string inject = "inject=" + call + ":signal=KILL:when=" + std::to_string(nth);
  const pid_t child = fork();
  if (child == 0) {
    // The leak check cannot run in a traced program.
    const char* options = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
    if (nth == 0) execl(Saver().c_str(), "ini_file_saver", file.c_str(), nullptr);
    else
      execlp("strace", "strace", "-f", "-qq", "-o", "/dev/null", "-e", inject.c_str(), Saver().c_str(), file.c_str(),
             nullptr);
    _exit(127);
  }
  return test_support::WaitWithLimit(child, std::chrono::seconds(60));
}

// Saves content over the file by the content saver, run by the user, under the system-call
// tracer that kills it at the nth call of the kind (none when nth is 0): 0 when it saved, 137
// when killed.
int SaveContentKilledAt(const std::string& file, const std::string& content, const char* call, int nth, uid_t user) {
  const std::string source = file + ".content";
  std::ofstream(source, std::ios::binary | std::ios::trunc) << content;
  const std::string inject = "inject=" + std::string(call) + ":signal=KILL:when=" + std::to_string(nth);
  const std::string saver = test_support::ContentSaver();
  const pid_t child = fork();
  if (child == 0) {
    const char* options = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
    if (setresgid(user, user, user) != 0 || setresuid(user, user, user) != 0) _exit(126);
    if (nth == 0) execl(saver.c_str(), "file_content_saver", file.c_str(), source.c_str(), nullptr);
    else
      execlp("strace", "strace", "-f", "-qq", "-o", "/dev/null", "-e", inject.c_str(), saver.c_str(), file.c_str(),
             source.c_str(), nullptr);
    _exit(127);
  }
  const int outcome = test_support::WaitWithLimit(child, std::chrono::seconds(60));
  unlink(source.c_str());
  return outcome;
}

// The section as a program reads it: its keys, each as often as it is there, and their values.
std::string ReadBack(const std::string& file) {
  TIniFile ini(FileNameToString(file));
  TStringList keys, values;
  ini.ReadSection(u"Bars", keys);
  ini.ReadSectionValues(u"Bars", values);
  return StringToUtf8(keys.Text() + values.Text());
}

// The file's lines as a list of strings loads them.
String Lines(const std::string& file) {
  TStringList lines;
  lines.LoadFromFile(FileNameToString(file));
  return lines.Text();
}

String LinesOf(const std::string& content) {
  TStringList lines;
  TBytesStream bytes(TBytes(content.begin(), content.end()));
  lines.LoadFromStream(bytes);
  return lines.Text();
}

std::string Leftovers(const std::string& folder) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".~") != std::string::npos)
      names += entry.path().filename().string() + " ";
  return names;
}

// Another process reading the file over and over while saves run, as another copy of the
// program does; it stops at the first read that meets neither content.
class TReaderMeanwhile {
 public:
  TReaderMeanwhile(const std::string& file, const std::string& one, const std::string& other) : FChild(fork()) {
    if (FChild != 0) return;
    for (;;) {
      std::string content;
      if (ReadFileContent(file, content) != 0 || (content != one && content != other)) _exit(1);
    }
  }
  TReaderMeanwhile(const TReaderMeanwhile&) = delete;
  TReaderMeanwhile& operator=(const TReaderMeanwhile&) = delete;
  ~TReaderMeanwhile() { Stop(); }
  // True when every read met one of the contents.
  bool Stop() {
    if (FChild > 0) {
      kill(FChild, SIGTERM);
      FMetBoth = test_support::WaitWithLimit(FChild, std::chrono::seconds(30)) == 128 + SIGTERM;
      FChild = 0;
    }
    return FMetBoth;
  }

 private:
  pid_t FChild;
  bool FMetBoth = false;
};

class SaveKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::TracerRuns()) GTEST_SKIP() << "no system-call tracer here";
    std::string pattern = ::testing::TempDir() + "savekillXXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FFolder = pattern;
    FFile = FFolder + "/layout.ini";
  }
  void TearDown() override {
    if (!FFolder.empty()) fs::remove_all(FFolder);
  }
  // Puts the content back over the file's own bytes, so every name of it keeps it.
  void PutBack(const std::string& content) const {
    std::ofstream(FFile, std::ios::binary | std::ios::trunc) << content;
  }

  std::string FFolder, FFile;
};

// A file of two names is saved over its own bytes: a kill at any step leaves the older content or
// the newer one through both names, never the newer text with the older one's tail.
TEST_F(SaveKillTest, AFileSavedInPlaceKilledAtAnyStepReadsAsBeforeOrAfter) {
  const std::string second = FFolder + "/second.ini";
  PutBack(kBefore);
  ASSERT_EQ(link(FFile.c_str(), second.c_str()), 0);
  PutBack(kAfter);
  const std::string after = ReadBack(FFile);
  PutBack(kBefore);
  const std::string before = ReadBack(FFile);
  int killed = 0;
  for (const char* call : {"write", "pwrite64", "fallocate", "fdatasync", "fsync", "ftruncate"})
    for (int nth = 1; nth <= 3; ++nth) {
      SCOPED_TRACE(std::string(call) + " " + std::to_string(nth));
      PutBack(kBefore);
      const int outcome = SaveKilledAt(FFile, call, nth);
      ASSERT_TRUE(outcome == 0 || outcome == 137) << outcome;
      killed += outcome == 137;
      for (const std::string& name : {FFile, second}) {
        const std::string read = ReadBack(name);
        EXPECT_TRUE(read == before || read == after) << name << " reads\n" << read;
        std::string content;
        ASSERT_EQ(ReadFileContent(name, content), 0);
        EXPECT_TRUE(content == kBefore || content == kAfter) << name << " holds\n" << content;
        const String lines = Lines(name);
        EXPECT_TRUE(lines == LinesOf(kBefore) || lines == LinesOf(kAfter)) << name << " lists\n" << StringToUtf8(lines);
      }
      if (outcome == 137) continue;
      EXPECT_EQ(ReadBack(FFile), after);
    }
  EXPECT_GT(killed, 3) << "the kills did not land within the save";
  // The save after a killed one finishes it: the file holds its content alone.
  ASSERT_EQ(SaveKilledAt(FFile, "", 0), 0);
  EXPECT_EQ(test_support::FileText(second), kAfter);
  EXPECT_EQ(Leftovers(FFolder), "");
}

// A save through a new file beside the old one, killed between making that file and marking it a
// temporary: the next save takes the empty file away.
TEST_F(SaveKillTest, ASaveKilledBeforeItMarkedItsNewFileLeavesNothingAfterTheNextSave) {
  PutBack(kBefore);
  ASSERT_EQ(SaveKilledAt(FFile, "fsetxattr", 1), 137);
  ASSERT_NE(Leftovers(FFolder), "") << "the kill did not land between making and marking";
  ASSERT_EQ(SaveKilledAt(FFile, "", 0), 0);
  EXPECT_EQ(Leftovers(FFolder), "");
  EXPECT_EQ(test_support::FileText(FFile), kAfter);
}

// Where a save through a new file beside the older one is stopped, the content then read, and
// whether the new file is left there until the next save takes it away.
struct TNewFileKill {
  const char* Call;
  int Nth;
  bool ReadsNewer;
  bool LeavesNewFile;
};
// Made, not yet marked; marked, nothing written; written, not yet on the disc; whole, not yet in
// the older one's place; in its place, still marked; in place, its folder not yet flushed.
const TNewFileKill kNewFileKills[] = {{"fsetxattr", 1, false, true},    {"fchmod", 1, false, true},
                                      {"fsync", 1, false, true},        {"rename", 1, false, true},
                                      {"fremovexattr", 1, true, false}, {"fsync", 2, true, false}};

// A save turning an 8-bit file into UTF-8 through a new file beside it, killed at each step: the
// file reads as before or after, as text lines too, never a part of either, and the next save
// leaves the file alone beside nothing.
TEST_F(SaveKillTest, ASaveThroughANewFileKilledAtAnyStepReadsAsBeforeOrAfter) {
  for (const TNewFileKill& kill : kNewFileKills) {
    SCOPED_TRACE(std::string(kill.Call) + " " + std::to_string(kill.Nth));
    PutBack(kBefore);
    TReaderMeanwhile reader(FFile, kBefore, kAfterInUtf8);
    ASSERT_EQ(SaveContentKilledAt(FFile, kAfterInUtf8, kill.Call, kill.Nth, geteuid()), 137);
    const std::string expected = kill.ReadsNewer ? kAfterInUtf8 : kBefore;
    std::string content;
    ASSERT_EQ(ReadFileContent(FFile, content), 0);
    EXPECT_EQ(content, expected);
    EXPECT_EQ(Lines(FFile), LinesOf(expected));
    EXPECT_EQ(Leftovers(FFolder).empty(), !kill.LeavesNewFile) << Leftovers(FFolder);
    ASSERT_EQ(SaveContentKilledAt(FFile, kAfterInUtf8, "", 0, geteuid()), 0);
    EXPECT_TRUE(reader.Stop()) << "a reader meanwhile met neither content";
    EXPECT_EQ(Leftovers(FFolder), "");
    EXPECT_EQ(test_support::FileText(FFile), kAfterInUtf8);
  }
}

// The person's file in a folder that takes no new files from them is saved over its own bytes:
// a kill at any step leaves the content before or after the save, and the next save the file
// alone.
TEST_F(SaveKillTest, ASaveInAFolderThatTakesNoNewFilesKilledAtAnyStepReadsAsBeforeOrAfter) {
  constexpr uid_t kPerson = 1000;
  if (geteuid() != 0) GTEST_SKIP() << "only the administrator may save as another user";
  ASSERT_EQ(chmod(FFolder.c_str(), 0755), 0);
  for (const test_support::TSaveKill& kill : test_support::kSaveKills) {
    SCOPED_TRACE(std::string(kill.Call) + " " + std::to_string(kill.Nth));
    PutBack(kBefore);
    ASSERT_EQ(chown(FFile.c_str(), kPerson, kPerson), 0);
    TReaderMeanwhile reader(FFile, kBefore, kAfterInUtf8);
    ASSERT_EQ(SaveContentKilledAt(FFile, kAfterInUtf8, kill.Call, kill.Nth, kPerson), 137);
    const std::string left = test_support::FileText(FFile);
    ASSERT_TRUE(left != kBefore && left != kAfterInUtf8) << "the kill left no save part way";
    const std::string expected = kill.ReadsNewer ? kAfterInUtf8 : kBefore;
    std::string content;
    ASSERT_EQ(ReadFileContent(FFile, content), 0);
    EXPECT_EQ(content, expected);
    EXPECT_EQ(Lines(FFile), LinesOf(expected));
    ASSERT_EQ(SaveContentKilledAt(FFile, kAfterInUtf8, "", 0, kPerson), 0);
    EXPECT_TRUE(reader.Stop()) << "a reader meanwhile met neither content";
    EXPECT_EQ(test_support::FileText(FFile), kAfterInUtf8);
    EXPECT_EQ(Leftovers(FFolder), "");
  }
}

}  // namespace
