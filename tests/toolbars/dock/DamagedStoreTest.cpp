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

std::string ReadFileText(const String& Path) {
  std::ifstream In(StringToUtf8(Path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

void WriteFileText(const String& Path, const std::string& Text) {
  std::ofstream(StringToUtf8(Path), std::ios::binary) << Text;
}

class DamagedDockStoreTest : public toolbar_tests::TempFolderTest {
 protected:
  TDockedWindow Open() const {
    return TDockedWindow({.PersistenceLines = u"    Persistence.Location = plIniFile\n    Persistence.Key = '" +
                                              PathOf("layout.ini") +
                                              u"'\n    Persistence.Section = 'Dock'\n    Persistence.Enabled = True\n",
                          .ClientWidth = 300});
  }
  String Read(const char16_t* Key) const { return TIniFile(PathOf("layout.ini")).ReadString(u"Dock", Key, u"(none)"); }
};

TEST_F(DamagedDockStoreTest, EveryToolBarComesBackInsideTheWindowAndTheStoreIsWrittenSound) {
  const struct {
    const char* What;
    std::vector<std::pair<const char16_t*, const char16_t*>> Keys;
  } Cases[] = {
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
  const String Store = PathOf("layout.ini");
  Open().Close();
  const std::string Sound = ReadFileText(Store);
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    WriteFileText(Store, Sound);
    {
      TIniFile Ini(Store);
      for (auto [Key, Value] : C.Keys) Ini.WriteString(u"Dock", Key, Value);
    }
    TDockedWindow Window = Open();
    const int Inside = Window.Dock().ClientWidth();
    for (const char16_t* Name : kToolBars) {
      const TVadToolBar& T = Window.ToolBar(Name);
      SCOPED_TRACE(StringToUtf8(Name));
      EXPECT_TRUE(T.Visible());
      EXPECT_EQ(T.Parent(), &Window.Dock());
      EXPECT_GE(Window.Dock().Rows().IsToolBarAlreadyAdded(const_cast<TVadToolBar*>(&T)), 0);
      EXPECT_GE(T.Left(), 0);
      EXPECT_LE(T.Left() + T.Width(), Inside);
      EXPECT_EQ(T.Height(), 26);
    }
    EXPECT_LE(Window.Dock().RowCount(), 4);
    const int Rows = Window.Dock().RowCount();
    Window.Close();
    EXPECT_EQ(Read(u"ToolBarCount"), u"4");
    EXPECT_EQ(StrToIntDef(Read(u"RowCount"), 0), Rows);
    for (const char16_t* Key : {u"Name1", u"Name2", u"Name3", u"Name4"}) EXPECT_NE(Read(Key), u"(none)");
  }
}

// A floating place damaged by hand: absurd rows and a place off every screen.
TEST_F(DamagedDockStoreTest, AFloatingPlaceStaysOnTheScreenWithTheRowsItCanHave) {
  Open().Close();
  {
    TIniFile Ini(PathOf("layout.ini"));
    for (auto [Key, Value] : {std::pair{u"Format.Name", u"Format"}, {u"Format.State", u"1"},
                              {u"Format.FloatingRows", u"2147483647"}, {u"Format.Left", u"-99999"},
                              {u"Format.Top", u"2147483647"}, {u"Format.Visible", u"7"}})
      Ini.WriteString(u"UnDockedVadToolBars", Key, Value);
  }
  TDockedWindow Window = Open();
  const TVadToolBar& Format = Window.ToolBar(u"Format");
  ASSERT_EQ(Format.ToolBarState(), tsFloating);
  EXPECT_TRUE(Format.Visible());
  EXPECT_EQ(Format.FloatingRows(), 1);
  const TFloatingWindow& W = *Format.FloatingWindow();
  MONITORINFO Info;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{W.Left(), W.Top()}, MONITOR_DEFAULTTONEAREST), &Info));
  EXPECT_GE(W.Left(), Info.rcWork.left);
  EXPECT_LE(W.Top() + W.Height(), Info.rcWork.bottom);
  for (const char16_t* Name : {u"MenuBar", u"Standard", u"View"})
    EXPECT_EQ(Window.ToolBar(Name).ToolBarState(), tsDocked) << StringToUtf8(Name);
  Window.Close();
  TIniFile Ini(PathOf("layout.ini"));
  EXPECT_EQ(Ini.ReadInteger(u"UnDockedVadToolBars", u"Format.FloatingRows", 0), 1);
  EXPECT_EQ(Ini.ReadInteger(u"UnDockedVadToolBars", u"Format.Visible", 0), 1);
  EXPECT_EQ(Ini.ReadInteger(u"Dock", u"ToolBarCount", 0), 3);
}

class DamagedCustomisedSectionTest : public customizer_tests::CustomizerScene {};

// A count far beyond the items the section has applies just those items.
TEST_F(DamagedCustomisedSectionTest, ACountBeyondTheItemsAppliesTheItemsThereAre) {
  const struct {
    const char* Count;
    std::vector<std::string> Names;
  } Cases[] = {
      {"2147483647", {"btnOpen", "btnNew"}},
      {"2000000", {"btnOpen", "btnNew"}},
      {"1", {"btnOpen"}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Count);
    Load();
    Form.reset();
    SetCustomSection(std::string("ToolBarItemCount=") + C.Count +
                     "\nName0=btnOpen\nName0.ClassName=VADTOOLBARBUTTON\n"
                     "Name1=btnNew\nName1.ClassName=VADTOOLBARBUTTON\n");
    Load();
    EXPECT_EQ(Names(), C.Names);
    Form.reset();
  }
}

}  // namespace
