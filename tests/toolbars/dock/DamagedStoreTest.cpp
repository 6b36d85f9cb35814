// Saved stores damaged by hand: absurd counts, rows, names and bounds. The
// window still opens with every toolbar in its place inside the window, the
// next save writes the store sound again, and a count no longer costs more
// than the keys behind it (before, such stores kept the window from opening
// for seconds, minutes or days).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/classes/IniFiles.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "tests/toolbars/customizer/CustomizerScene.h"
#include "tests/toolbars/dock/DockedWindow.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/floating/VadFloatingWindow.h"

using namespace vad_toolbar;
using toolbar_tests::TDockedWindow;

namespace {

constexpr const char16_t* kToolBars[] = {u"MenuBar", u"Standard", u"Format", u"View"};

std::string ReadFileText(const String& path) {
  std::ifstream in(StringToUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileText(const String& path, const std::string& text) {
  std::ofstream(StringToUtf8(path), std::ios::binary) << text;
}

class DamagedDockStoreTest : public toolbar_tests::TempFolderTest {
 protected:
  TDockedWindow Open() const {
    return TDockedWindow({.PersistenceLines = u"    Persistence.Location = plIniFile\n    Persistence.Key = '" +
                                              PathOf("layout.ini") +
                                              u"'\n    Persistence.Section = 'Dock'\n    Persistence.Enabled = True\n",
                          .ClientWidth = 300});
  }
  String Read(const char16_t* key) const { return TIniFile(PathOf("layout.ini")).ReadString(u"Dock", key, u"(none)"); }
};

TEST_F(DamagedDockStoreTest, EveryToolBarComesBackInsideTheWindowAndTheStoreIsWrittenSound) {
  const struct {
    const char* What;
    std::vector<std::pair<const char16_t*, const char16_t*>> Keys;
  } cases[] = {
      {"absurd counts", {{u"ToolBarCount", u"2147483647"}, {u"RowCount", u"2147483647"}}},
      {"many rows", {{u"ToolBarCount", u"2000000"}, {u"RowCount", u"4096"}}},
      {"negative rows", {{u"RowCount", u"-5"}}},
      {"counts that are no numbers", {{u"ToolBarCount", u"lots"}, {u"RowCount", u"some"}}},
      {"names unknown and twice", {{u"Name2", u"Nobody"}, {u"Name3", u"MenuBar"}, {u"Name4", u"MENUBAR"}}},
      {"rows out of range", {{u"Standard.Row", u"999999"}, {u"Format.Row", u"-3"}, {u"View.Row", u"4096"}}},
      {"bounds out of range",
       {{u"Standard.Width", u"999999"}, {u"Format.Left", u"-50000"}, {u"View.Height", u"-1"}, {u"View.Top", u"90000"}}},
      {"names sparse", {{u"ToolBarCount", u"100000"}, {u"Name99999", u"View"}}},
  };
  const String store = PathOf("layout.ini");
  Open().Close();
  const std::string sound = ReadFileText(store);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    WriteFileText(store, sound);
    {
      TIniFile ini(store);
      for (auto [key, value] : c.Keys) ini.WriteString(u"Dock", key, value);
    }
    TDockedWindow window = Open();
    const int inside = window.Dock().ClientWidth();
    for (const char16_t* name : kToolBars) {
      const TVadToolBar& t = window.ToolBar(name);
      SCOPED_TRACE(StringToUtf8(name));
      EXPECT_TRUE(t.Visible());
      EXPECT_EQ(t.Parent(), &window.Dock());
      EXPECT_GE(window.Dock().Rows().IsToolBarAlreadyAdded(const_cast<TVadToolBar*>(&t)), 0);
      EXPECT_GE(t.Left(), 0);
      EXPECT_LE(t.Left() + t.Width(), inside);
      EXPECT_EQ(t.Height(), 26);
    }
    EXPECT_LE(window.Dock().RowCount(), 4);
    const int rows = window.Dock().RowCount();
    window.Close();
    EXPECT_EQ(Read(u"ToolBarCount"), u"4");
    EXPECT_EQ(StrToIntDef(Read(u"RowCount"), 0), rows);
    for (const char16_t* key : {u"Name1", u"Name2", u"Name3", u"Name4"}) EXPECT_NE(Read(key), u"(none)");
  }
}

// A floating place damaged by hand: absurd rows and a place off every screen.
TEST_F(DamagedDockStoreTest, AFloatingPlaceStaysOnTheScreenWithTheRowsItCanHave) {
  Open().Close();
  {
    TIniFile ini(PathOf("layout.ini"));
    for (auto [key, value] : {std::pair{u"Format.Name", u"Format"},
                              {u"Format.State", u"1"},
                              {u"Format.FloatingRows", u"2147483647"},
                              {u"Format.Left", u"-99999"},
                              {u"Format.Top", u"2147483647"},
                              {u"Format.Visible", u"7"}})
      ini.WriteString(u"UnDockedVadToolBars", key, value);
  }
  TDockedWindow window = Open();
  const TVadToolBar& format = window.ToolBar(u"Format");
  ASSERT_EQ(format.ToolBarState(), tsFloating);
  EXPECT_TRUE(format.Visible());
  EXPECT_EQ(format.FloatingRows(), 1);
  const TFloatingWindow& w = *format.FloatingWindow();
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{w.Left(), w.Top()}, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_GE(w.Left(), info.rcWork.left);
  EXPECT_LE(w.Top() + w.Height(), info.rcWork.bottom);
  for (const char16_t* name : {u"MenuBar", u"Standard", u"View"})
    EXPECT_EQ(window.ToolBar(name).ToolBarState(), tsDocked) << StringToUtf8(name);
  window.Close();
  TIniFile ini(PathOf("layout.ini"));
  EXPECT_EQ(ini.ReadInteger(u"UnDockedVadToolBars", u"Format.FloatingRows", 0), 1);
  EXPECT_EQ(ini.ReadInteger(u"UnDockedVadToolBars", u"Format.Visible", 0), 1);
  EXPECT_EQ(ini.ReadInteger(u"Dock", u"ToolBarCount", 0), 3);
}

class DamagedCustomisedSectionTest : public customizer_tests::CustomizerScene {};

// A count far beyond the items the section has applies just those items.
TEST_F(DamagedCustomisedSectionTest, ACountBeyondTheItemsAppliesTheItemsThereAre) {
  const struct {
    const char* Count;
    std::vector<std::string> Names;
  } cases[] = {
      {"2147483647", {"btnOpen", "btnNew"}},
      {"2000000", {"btnOpen", "btnNew"}},
      {"1", {"btnOpen"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Count);
    Load();
    Form.reset();
    SetCustomSection(std::string("ToolBarItemCount=") + c.Count +
                     "\nName0=btnOpen\nName0.ClassName=VADTOOLBARBUTTON\n"
                     "Name1=btnNew\nName1.ClassName=VADTOOLBARBUTTON\n");
    Load();
    EXPECT_EQ(Names(), c.Names);
    Form.reset();
  }
}

}  // namespace
