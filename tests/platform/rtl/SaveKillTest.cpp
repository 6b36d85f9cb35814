// A save of an INI file killed at each of its steps, as a person's program may be: the file then
// reads as it was before the save or as the save made it, through each of its names, and the
// save after it leaves nothing behind.
#include <gtest/gtest.h>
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

namespace {

namespace fs = std::filesystem;

const std::string kBefore = "[Bars]\r\nCount=12\r\nLayout=wide, docked at the left, two rows\r\nother=keep\r\n";
const std::string kAfter = "[Bars]\r\nCount=3\r\nother=keep\r\n";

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

bool TracerRuns() {
  const pid_t child = fork();
  if (child == 0) {
    execlp("strace", "strace", "-qq", "-o", "/dev/null", "true", nullptr);
    _exit(127);
  }
  return test_support::WaitWithLimit(child, std::chrono::seconds(30)) == 0;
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

class SaveKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TracerRuns()) GTEST_SKIP() << "no system-call tracer here";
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

}  // namespace
