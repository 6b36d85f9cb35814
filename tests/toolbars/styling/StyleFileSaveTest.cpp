// A style file saved over an older one: a save that cannot be finished, as on a full disk,
// raises the file stream's error and leaves the older file whole, with nothing beside it.
#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/ChildWait.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KilledSave.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/styling/OfficeStyler.h"

using namespace vad_toolbar;

namespace style_file_save {
namespace {

std::string Bytes(const String& path) {
  std::ifstream in(StringToUtf8(path), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int FilesBeside(const String& path) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(StringToUtf8(path)).parent_path()))
    ++count;
  return count;
}

class StyleFileSave : public toolbar_tests::TempFolderTest {};

TEST_F(StyleFileSave, ASaveThatCannotBeFinishedLeavesTheOlderFileWhole) {
  TVadToolBarOfficeStyler styler(nullptr);
  styler.SetStyle(bsOffice2007Luna);
  const String path = PathOf("look.vtbs");
  styler.SaveToFile(path);
  const std::string older = Bytes(path);
  ASSERT_GT(older.size(), 1024u);
  styler.SetStyle(bsWindows10);
  {
    const test_support::TFileSizeLimit limit(older.size() / 2);
    EXPECT_THROW(styler.SaveToFile(path), EStreamError);
  }
  EXPECT_EQ(Bytes(path), older);
  EXPECT_EQ(FilesBeside(path), 1);
  TVadToolBarOfficeStyler reader(nullptr);
  ASSERT_NO_THROW(reader.LoadFromFile(path));
  EXPECT_EQ(reader.Style(), bsOffice2007Luna);
}

// A folder the person may not make files in holding a style file of theirs, as a shared folder
// of looks may be: the save writes the file in place, and the new look reads back.
TEST_F(StyleFileSave, AFolderThatTakesNoNewFileStillTakesThePersonsSave) {
  constexpr uid_t kPerson = 1000;
  const String path = PathOf("shared.vtbs");
  const std::string file = StringToUtf8(path);
  TVadToolBarOfficeStyler styler(nullptr);
  styler.SetStyle(bsOffice2007Luna);
  styler.SaveToFile(path);
  ASSERT_EQ(chmod(std::filesystem::path(file).parent_path().c_str(), 0755), 0);
  ASSERT_EQ(chown(file.c_str(), kPerson, kPerson), 0);
  styler.SetStyle(bsWindows10);
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(kPerson, kPerson, kPerson) != 0 ||
        setresuid(kPerson, kPerson, kPerson) != 0)
      _exit(2);
    try {
      styler.SaveToFile(path);
    } catch (const Exception&) {
      _exit(1);
    }
    _exit(0);
  }
  EXPECT_EQ(test_support::WaitWithLimit(child, std::chrono::seconds(30)), 0) << "1: the save failed";
  EXPECT_EQ(FilesBeside(path), 1);
  TVadToolBarOfficeStyler reader(nullptr);
  ASSERT_NO_THROW(reader.LoadFromFile(path));
  EXPECT_EQ(reader.Style(), bsWindows10);
}

// A style file shared by two names, saved by another copy of the program killed part way: it loads
// as the look before the save or the one after it.
TEST_F(StyleFileSave, AStyleFileLeftByAKilledSaveLoadsAsTheOlderOrNewerLook) {
  if (!test_support::TracerRuns()) GTEST_SKIP() << "no system-call tracer here";
  const String path = PathOf("killed.vtbs");
  TVadToolBarOfficeStyler styler(nullptr);
  styler.SetStyle(bsWindows10);
  styler.SaveToFile(path);
  const std::string newer = Bytes(path);
  styler.SetStyle(bsOffice2007Luna);
  for (const test_support::TSaveKill& kill : test_support::kSaveKills) {
    SCOPED_TRACE(std::string(kill.Call) + " " + std::to_string(kill.Nth));
    styler.SaveToFile(path);
    const std::string older = Bytes(path);
    ASSERT_EQ(test_support::SaveKilledAt(StringToUtf8(path), newer, kill), 137);
    ASSERT_NE(Bytes(path), older) << "the kill left no save part way";
    TVadToolBarOfficeStyler reader(nullptr);
    ASSERT_NO_THROW(reader.LoadFromFile(path));
    EXPECT_EQ(reader.Style(), kill.ReadsNewer ? bsWindows10 : bsOffice2007Luna);
  }
}

}  // namespace
}  // namespace style_file_save
