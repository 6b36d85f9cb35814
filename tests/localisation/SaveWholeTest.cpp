// Translation files saved over older ones: a save that cannot be finished, as on a full disk,
// raises an error naming the file and leaves the older file whole, with nothing beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "localisation/MemIni.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileUtils.h"
#include "tests/localisation/LxFixture.h"
#include "tests/support/ChildWait.h"
#include "tests/support/FileSizeLimit.h"

namespace {

// One way of saving: the label for failure messages, the file name inside the test folder, and the
// call that writes the whole file.
struct TSaveCase {
  const char* Trace;
  const char16_t* FileName;
  std::function<void(TMainWindow&, const String&)> Save;
};

// Each caption is stored under its index, so the file grows with the list, which the test relies
// on to make the second save too large.
void SaveIni(TMainWindow& window, const String& fileName) {
  TlxMemIniFile ini(fileName);
  ini.WriteString(u"OPTIONS", u"IsUTF8File", u"1");
  for (int i = 0; i < window.Lang->Captions()->Count(); ++i)
    ini.WriteString(u"Captions", IntToStr(i), window.Lang->Captions()->Strings(i));
  ini.UpdateFile();
}

// Every row goes through the same test, so a further way of saving needs only a row with its own
// file name.
const TSaveCase kSaves[] = {
    {"an INI file", u"window.ini", SaveIni},
    {"one kind to a text file", u"kind.lng",
     [](TMainWindow& window, const String& file) { window.Lang->SaveToFile(stCaptions, file, u"|"); }},
    {"every kind to a text file", u"all.lng",
     [](TMainWindow& window, const String& file) { window.Lang->SaveAllToFile(file, u"|"); }},
    {"the extended translations", u"extended.lng",
     [](TMainWindow& window, const String& file) { window.Lang->SaveExtendedToFile(file, u"|"); }},
    {"a binary file", u"binary.lxb",
     [](TMainWindow& window, const String& file) { window.Lang->SaveAllToBinaryFile(file); }},
};

class SaveWhole : public testing::Test {
 protected:
  void SetUp() override { ForceDirectories(Dir); }
  void TearDown() override { std::filesystem::remove_all(StringToUtf8(Dir)); }

  // Counts whatever is in the folder, so a temporary file left by a failed save would raise the
  // result from 1 to 2.
  int FilesInFolder() const {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(StringToUtf8(Dir))) ++count;
    return count;
  }

  // The process number keeps test runs going on at the same time out of each other's folder.
  const String Dir = u"/tmp/lxsavewhole_" + IntToStr(getpid());
  TMainWindow Main;
};

TEST_F(SaveWhole, ASaveThatCannotBeFinishedLeavesTheOlderFileWhole) {
  for (const TSaveCase& save : kSaves) {
    SCOPED_TRACE(save.Trace);
    const String file = Dir + u"/" + save.FileName;
    save.Save(Main, file);
    const std::string older = test_support::FileText(StringToUtf8(file));
    ASSERT_GT(older.size(), 16u);
    // The new caption alone is as long as the whole older file. If that has 400 bytes, the next
    // save needs more than 400 and the limit below stops it at 200.
    Main.Lang->Captions()->Add(Entry(u"btnNew", std::u16string(older.size(), u'N'), u"Nový"));
    try {
      // The limit lasts only for this block and is lifted before the handler runs, so the checks
      // and the next round work without it.
      const test_support::TFileSizeLimit limit(older.size() / 2);
      save.Save(Main, file);
      ADD_FAILURE() << "the save did not fail";
    } catch (const EStreamError& error) {
      EXPECT_NE(error.Message().find(file), String::npos) << Utf8(error.Message());
    }
    EXPECT_EQ(test_support::FileText(StringToUtf8(file)), older);
    EXPECT_EQ(FilesInFolder(), 1);
    std::filesystem::remove(StringToUtf8(file));
    // Takes the long caption off the end again, so the next way of saving starts from the same
    // lists.
    Main.Lang->Captions()->Delete(Main.Lang->Captions()->Count() - 1);
  }
}

}  // namespace
