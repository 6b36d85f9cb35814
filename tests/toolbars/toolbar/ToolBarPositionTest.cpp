// A toolbar's own saved settings: its floating state, window place, rows,
// visibility and its named controls' visibility, written and read back in
// the INI file its dock panel names.
#include <gtest/gtest.h>

#include "platform/classes/IniFiles.h"
#include "platform/classes/Lists.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "tests/toolbars/support/ToolBarDragScene.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/dock/VadDockPanel.h"

using namespace vad_toolbar;
using namespace toolbar_tests;

namespace {

const String kSection = u"UnDockedVadToolBars";

// The scene's toolbar with a visible Btn1, a hidden Btn2 and an unnamed block,
// its settings in the given file.
struct TStoredScene : TDragScene {
  // The tests reach the blocks by index: 0 is Btn1, 1 is Btn2 and 2 is the unnamed one. That holds
  // only while the base scene, built with 0, puts no controls of its own on the toolbar.
  explicit TStoredScene(const String& file) : TDragScene(0) {
    for (const char16_t* name : {u"Btn1", u"Btn2", u""}) {
      auto* block = new TTestBlock(&Form, 23, 22);
      block->SetName(name);
      ToolBar->AddToolBarControl(block);
    }
    ToolBar->GetToolBarControls(1)->SetVisible(false);
    // Set on the dock panel, not on the toolbar, which takes its settings from there. Enabling
    // comes last, once the file and the location are known.
    TPersistence& p = *Top.Persistence();
    p.SetKey(file);
    p.SetLocation(plIniFile);
    p.SetEnabled(true);
  }
  // Runs before the base scene is torn down. A toolbar destroyed while persistence is on writes
  // its position, and that would change the file after the test, or between the passes of a loop.
  ~TStoredScene() { Top.Persistence()->SetEnabled(false); }
};

std::vector<String> SectionValues(const String& file) {
  TIniFile ini(file);
  TStringList values;
  ini.ReadSectionValues(kSection, values);
  std::vector<String> result;
  for (int i = 0; i < values.Count(); ++i) result.push_back(values.Strings(i));
  return result;
}

// Replaces only the keys given; others already in the section stay. Tests that write the file more
// than once depend on this or repeat every key they need.
void WriteSection(const String& file, const std::vector<std::pair<String, String>>& values) {
  TIniFile ini(file);
  for (const auto& [key, value] : values) ini.WriteString(kSection, key, value);
}

class ToolBarPositionTest : public TempFolderTest {
 protected:
  String File() const { return PathOf("layout.ini"); }
};

TEST_F(ToolBarPositionTest, FloatingToolbarWritesItsStateAndControls) {
  TStoredScene s(File());
  ASSERT_TRUE(s.ToolBar->Persistence()->Enabled());
  s.ToolBar->SetToolBarFloating(TPoint(150, 140));
  s.ToolBar->SavePosition();
  // The order of the lines is compared too. The unnamed block has no entry, and the size is read
  // from the toolbar because the layout decides it.
  const std::vector<String> expected = {
      u"ToolBar1.Name=ToolBar1",
      u"ToolBar1.State=1",
      u"ToolBar1.FloatingRows=1",
      u"ToolBar1.Left=150",
      u"ToolBar1.Top=140",
      u"ToolBar1.Width=" + IntToStr(s.ToolBar->Width()),
      u"ToolBar1.Height=" + IntToStr(s.ToolBar->Height()),
      u"ToolBar1.Visible=1",
      u"ToolBar1.Btn1=1",
      u"ToolBar1.Btn2=0",
  };
  EXPECT_EQ(SectionValues(File()), expected);
}

TEST_F(ToolBarPositionTest, DockedToolbarOverwritesOnlyAStoredFloatingState) {
  // The stored state is floating while the scene's toolbar is docked, so saving must turn State to
  // 0 and leave the old Left of 5 as it was.
  WriteSection(File(), {{u"ToolBar1.Name", u"ToolBar1"}, {u"ToolBar1.State", u"1"}, {u"ToolBar1.Left", u"5"}});
  {
    TStoredScene s(File());
    s.ToolBar->SavePosition();
  }
  TIniFile ini(File());
  EXPECT_EQ(ini.ReadString(kSection, u"ToolBar1.State", u""), u"0");
  EXPECT_EQ(ini.ReadString(kSection, u"ToolBar1.Left", u""), u"5");
  EXPECT_EQ(ini.ReadString(kSection, u"ToolBar1.Btn2", u""), u"0");
  // A stored name of another toolbar is left alone.
  WriteSection(File(), {{u"ToolBar1.Name", u"Other"}, {u"ToolBar1.State", u"1"}});
  {
    TStoredScene s(File());
    s.ToolBar->SavePosition();
  }
  // This reader was opened before the second write and has already returned 0 for this key, so the
  // check also needs it to fetch the current value from the file.
  EXPECT_EQ(ini.ReadString(kSection, u"ToolBar1.State", u""), u"1");
}

TEST_F(ToolBarPositionTest, LoadingFloatsOnlyAToolbarStoredAsFloating) {
  // The stored name is matched without regard to case, and a different name keeps the toolbar
  // docked even with State 1. In each case the settings still count as loaded.
  struct {
    const char16_t* Name;
    const char16_t* State;
    bool Floats;
  } const cases[] = {{u"TOOLBAR1", u"1", true}, {u"ToolBar1", u"0", false}, {u"Renamed", u"1", false}};
  for (const auto& theCase : cases) {
    WriteSection(File(), {{u"ToolBar1.Name", theCase.Name},
                          {u"ToolBar1.State", theCase.State},
                          {u"ToolBar1.FloatingRows", u"2"},
                          {u"ToolBar1.Left", u"120"},
                          {u"ToolBar1.Top", u"130"},
                          {u"ToolBar1.Width", u"999"},
                          {u"ToolBar1.Height", u"999"}});
    TStoredScene s(File());
    s.ToolBar->LoadPosition();
    SCOPED_TRACE(&theCase - cases);
    EXPECT_TRUE(s.ToolBar->PersistSettingLoaded());
    EXPECT_EQ(s.ToolBar->ToolBarState(), theCase.Floats ? tsFloating : tsDocked);
    if (!theCase.Floats) continue;
    EXPECT_EQ(s.ToolBar->GetPosition(), TPoint(120, 130));
    EXPECT_EQ(s.ToolBar->FloatingRows(), 2);
    EXPECT_LT(s.ToolBar->Width(), 999) << "the layout gives the size";
    EXPECT_LT(s.ToolBar->Height(), 999);
  }
}

TEST_F(ToolBarPositionTest, FloatingPlaceOffTheScreensMovesIntoTheNearestWorkArea) {
  struct {
    int Left, Top;
  } const cases[] = {{-5000, 100}, {100, 99999}, {99999, -99999}};
  for (const auto& theCase : cases) {
    WriteSection(File(), {{u"ToolBar1.Name", u"ToolBar1"},
                          {u"ToolBar1.State", u"1"},
                          {u"ToolBar1.Left", IntToStr(theCase.Left)},
                          {u"ToolBar1.Top", IntToStr(theCase.Top)}});
    TStoredScene s(File());
    s.ToolBar->LoadPosition();
    ASSERT_NE(s.ToolBar->FloatingWindow(), nullptr);
    const TFloatingWindow& w = *s.ToolBar->FloatingWindow();
    const POINT asked{theCase.Left, theCase.Top};
    MONITORINFO info;
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(asked, MONITOR_DEFAULTTONEAREST), &info));
    SCOPED_TRACE(testing::Message() << theCase.Left << "," << theCase.Top);
    // All four edges are checked, so bringing only the window's top left corner into the work area
    // would not be enough.
    EXPECT_GE(w.Left(), info.rcWork.left);
    EXPECT_GE(w.Top(), info.rcWork.top);
    EXPECT_LE(w.Left() + w.Width(), info.rcWork.right);
    EXPECT_LE(w.Top() + w.Height(), info.rcWork.bottom);
  }
}

TEST_F(ToolBarPositionTest, LoadingShowsAndHidesTheNamedControls) {
  // No Name or State is stored, yet the controls' entries still apply. The key ending in a dot is
  // the one an unnamed control would produce; its 0 would hide the third block if it were read.
  WriteSection(File(), {{u"ToolBar1.Btn1", u"0"}, {u"ToolBar1.Btn2", u"1"}, {u"ToolBar1.", u"0"}});
  TStoredScene s(File());
  s.ToolBar->LoadPosition();
  EXPECT_FALSE(s.ToolBar->GetToolBarControls(0)->Visible());
  EXPECT_TRUE(s.ToolBar->GetToolBarControls(1)->Visible());
  EXPECT_TRUE(s.ToolBar->GetToolBarControls(2)->Visible()) << "a control without a name is not read";
  EXPECT_EQ(s.ToolBar->GetToolBarControls(1)->Left(), 9) << "placed again";
}

TEST_F(ToolBarPositionTest, DestroyedToolbarWritesItsPosition) {
  {
    TStoredScene s(File());
    s.ToolBar->SetToolBarFloating(TPoint(160, 170));
    // Persistence is still enabled here, as the scene's destructor has not run yet, so the toolbar
    // saves itself on the way out.
    delete s.ToolBar;
  }
  TIniFile ini(File());
  EXPECT_EQ(ini.ReadString(kSection, u"ToolBar1.State", u""), u"1");
  EXPECT_EQ(ini.ReadString(kSection, u"ToolBar1.Left", u""), u"160");
}

// The panel's own layout load lets a toolbar stored as floating leave first.
TEST_F(ToolBarPositionTest, PanelLoadReadsItsToolbarsOwnSettingsFirst) {
  // The two sections disagree: this one says floating, while the panel's places the same toolbar
  // in row 0. Floating has to win, leaving the panel with no toolbar and no row.
  WriteSection(File(), {{u"ToolBar1.Name", u"ToolBar1"}, {u"ToolBar1.State", u"1"}});
  {
    TIniFile ini(File());
    ini.WriteInteger(u"Panel", u"ToolBarCount", 1);
    ini.WriteInteger(u"Panel", u"RowCount", 1);
    ini.WriteString(u"Panel", u"Name1", u"ToolBar1");
    ini.WriteInteger(u"Panel", u"ToolBar1.Row", 0);
  }
  TStoredScene s(File());
  s.Top.Persistence()->SetSection(u"Panel");
  s.Top.LoadToolBarsPosition();
  EXPECT_TRUE(s.ToolBar->PersistSettingLoaded());
  EXPECT_EQ(s.ToolBar->ToolBarState(), tsFloating);
  EXPECT_EQ(s.Top.VadToolBarCount(), 0);
  EXPECT_EQ(s.Top.RowCount(), 0);
}

TEST_F(ToolBarPositionTest, StreamedToolbarFloatsFromItsStoredPosition) {
  RegisterToolBarClasses();
  RegisterDockPanelClasses();
  WriteSection(
      File(),
      {{u"Stored.Name", u"Stored"}, {u"Stored.State", u"1"}, {u"Stored.Left", u"140"}, {u"Stored.Top", u"150"}});
  // The panel's persistence properties stand before the nested toolbar, so they are read first.
  // The docked place of 3, 1 differs from the stored 140, 150, which shows where the final
  // position came from.
  const String text =
      u"object StoreForm: TForm\n"
      u"  ClientWidth = 300\n"
      u"  ClientHeight = 120\n"
      u"  object Panel: TVadDockPanel\n"
      u"    Persistence.Enabled = True\n"
      u"    Persistence.Key = '" +
      File() +
      u"'\n"
      u"    Persistence.Location = plIniFile\n"
      u"    object Stored: TVadToolBar\n"
      u"      Left = 3\n"
      u"      Top = 1\n"
      u"    end\n"
      u"  end\n"
      u"end\n";
  auto form = ShowTextForm(text.c_str());
  auto& toolBar = *static_cast<TVadToolBar*>(form->FindComponent(u"Stored"));
  EXPECT_EQ(toolBar.ToolBarState(), tsFloating);
  EXPECT_EQ(toolBar.GetPosition(), TPoint(140, 150));
  auto& panel = *static_cast<TVadDockPanel*>(form->FindComponent(u"Panel"));
  // Switched off on both before the form goes, so that tearing it down does not write the layout
  // again.
  panel.Persistence()->SetEnabled(false);
  toolBar.Persistence()->SetEnabled(false);
}

}  // namespace
