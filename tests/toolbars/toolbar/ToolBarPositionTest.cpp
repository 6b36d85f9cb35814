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
  explicit TStoredScene(const String& File) : TDragScene(0) {
    for (const char16_t* Name : {u"Btn1", u"Btn2", u""}) {
      auto* Block = new TTestBlock(&Form, 23, 22);
      Block->SetName(Name);
      ToolBar->AddToolBarControl(Block);
    }
    ToolBar->GetToolBarControls(1)->SetVisible(false);
    TPersistence& P = *Top.Persistence();
    P.SetKey(File);
    P.SetLocation(plIniFile);
    P.SetEnabled(true);
  }
  ~TStoredScene() { Top.Persistence()->SetEnabled(false); }
};

std::vector<String> SectionValues(const String& File) {
  TIniFile Ini(File);
  TStringList Values;
  Ini.ReadSectionValues(kSection, Values);
  std::vector<String> Result;
  for (int I = 0; I < Values.Count(); ++I) Result.push_back(Values.Strings(I));
  return Result;
}

void WriteSection(const String& File, const std::vector<std::pair<String, String>>& Values) {
  TIniFile Ini(File);
  for (const auto& [Key, Value] : Values) Ini.WriteString(kSection, Key, Value);
}

class ToolBarPositionTest : public TempFolderTest {
 protected:
  String File() const { return PathOf("layout.ini"); }
};

TEST_F(ToolBarPositionTest, FloatingToolbarWritesItsStateAndControls) {
  TStoredScene S(File());
  ASSERT_TRUE(S.ToolBar->Persistence()->Enabled());
  S.ToolBar->SetToolBarFloating(TPoint(150, 140));
  S.ToolBar->SavePosition();
  const std::vector<String> Expected = {
      u"ToolBar1.Name=ToolBar1",
      u"ToolBar1.State=1",
      u"ToolBar1.FloatingRows=1",
      u"ToolBar1.Left=150",
      u"ToolBar1.Top=140",
      u"ToolBar1.Width=" + IntToStr(S.ToolBar->Width()),
      u"ToolBar1.Height=" + IntToStr(S.ToolBar->Height()),
      u"ToolBar1.Visible=1",
      u"ToolBar1.Btn1=1",
      u"ToolBar1.Btn2=0",
  };
  EXPECT_EQ(SectionValues(File()), Expected);
}

TEST_F(ToolBarPositionTest, DockedToolbarOverwritesOnlyAStoredFloatingState) {
  WriteSection(File(), {{u"ToolBar1.Name", u"ToolBar1"}, {u"ToolBar1.State", u"1"}, {u"ToolBar1.Left", u"5"}});
  {
    TStoredScene S(File());
    S.ToolBar->SavePosition();
  }
  TIniFile Ini(File());
  EXPECT_EQ(Ini.ReadString(kSection, u"ToolBar1.State", u""), u"0");
  EXPECT_EQ(Ini.ReadString(kSection, u"ToolBar1.Left", u""), u"5");
  EXPECT_EQ(Ini.ReadString(kSection, u"ToolBar1.Btn2", u""), u"0");
  // A stored name of another toolbar is left alone.
  WriteSection(File(), {{u"ToolBar1.Name", u"Other"}, {u"ToolBar1.State", u"1"}});
  {
    TStoredScene S(File());
    S.ToolBar->SavePosition();
  }
  EXPECT_EQ(Ini.ReadString(kSection, u"ToolBar1.State", u""), u"1");
}

TEST_F(ToolBarPositionTest, LoadingFloatsOnlyAToolbarStoredAsFloating) {
  struct {
    const char16_t* Name;
    const char16_t* State;
    bool Floats;
  } const Cases[] = {{u"TOOLBAR1", u"1", true}, {u"ToolBar1", u"0", false}, {u"Renamed", u"1", false}};
  for (const auto& Case : Cases) {
    WriteSection(File(), {{u"ToolBar1.Name", Case.Name},
                          {u"ToolBar1.State", Case.State},
                          {u"ToolBar1.FloatingRows", u"2"},
                          {u"ToolBar1.Left", u"120"},
                          {u"ToolBar1.Top", u"130"},
                          {u"ToolBar1.Width", u"999"},
                          {u"ToolBar1.Height", u"999"}});
    TStoredScene S(File());
    S.ToolBar->LoadPosition();
    SCOPED_TRACE(&Case - Cases);
    EXPECT_TRUE(S.ToolBar->PersistSettingLoaded());
    EXPECT_EQ(S.ToolBar->ToolBarState(), Case.Floats ? tsFloating : tsDocked);
    if (!Case.Floats) continue;
    EXPECT_EQ(S.ToolBar->GetPosition(), TPoint(120, 130));
    EXPECT_EQ(S.ToolBar->FloatingRows(), 2);
    EXPECT_LT(S.ToolBar->Width(), 999) << "the layout gives the size";
    EXPECT_LT(S.ToolBar->Height(), 999);
  }
}

TEST_F(ToolBarPositionTest, FloatingPlaceOffTheScreensMovesIntoTheNearestWorkArea) {
  struct {
    int Left, Top;
  } const Cases[] = {{-5000, 100}, {100, 99999}, {99999, -99999}};
  for (const auto& Case : Cases) {
    WriteSection(File(), {{u"ToolBar1.Name", u"ToolBar1"},
                          {u"ToolBar1.State", u"1"},
                          {u"ToolBar1.Left", IntToStr(Case.Left)},
                          {u"ToolBar1.Top", IntToStr(Case.Top)}});
    TStoredScene S(File());
    S.ToolBar->LoadPosition();
    ASSERT_NE(S.ToolBar->FloatingWindow(), nullptr);
    const TFloatingWindow& W = *S.ToolBar->FloatingWindow();
    const POINT Asked{Case.Left, Case.Top};
    MONITORINFO Info;
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(Asked, MONITOR_DEFAULTTONEAREST), &Info));
    SCOPED_TRACE(testing::Message() << Case.Left << "," << Case.Top);
    EXPECT_GE(W.Left(), Info.rcWork.left);
    EXPECT_GE(W.Top(), Info.rcWork.top);
    EXPECT_LE(W.Left() + W.Width(), Info.rcWork.right);
    EXPECT_LE(W.Top() + W.Height(), Info.rcWork.bottom);
  }
}

TEST_F(ToolBarPositionTest, LoadingShowsAndHidesTheNamedControls) {
  WriteSection(File(), {{u"ToolBar1.Btn1", u"0"}, {u"ToolBar1.Btn2", u"1"}, {u"ToolBar1.", u"0"}});
  TStoredScene S(File());
  S.ToolBar->LoadPosition();
  EXPECT_FALSE(S.ToolBar->GetToolBarControls(0)->Visible());
  EXPECT_TRUE(S.ToolBar->GetToolBarControls(1)->Visible());
  EXPECT_TRUE(S.ToolBar->GetToolBarControls(2)->Visible()) << "a control without a name is not read";
  EXPECT_EQ(S.ToolBar->GetToolBarControls(1)->Left(), 9) << "placed again";
}

TEST_F(ToolBarPositionTest, DestroyedToolbarWritesItsPosition) {
  {
    TStoredScene S(File());
    S.ToolBar->SetToolBarFloating(TPoint(160, 170));
    delete S.ToolBar;
  }
  TIniFile Ini(File());
  EXPECT_EQ(Ini.ReadString(kSection, u"ToolBar1.State", u""), u"1");
  EXPECT_EQ(Ini.ReadString(kSection, u"ToolBar1.Left", u""), u"160");
}

// The panel's own layout load lets a toolbar stored as floating leave first.
TEST_F(ToolBarPositionTest, PanelLoadReadsItsToolbarsOwnSettingsFirst) {
  WriteSection(File(), {{u"ToolBar1.Name", u"ToolBar1"}, {u"ToolBar1.State", u"1"}});
  {
    TIniFile Ini(File());
    Ini.WriteInteger(u"Panel", u"ToolBarCount", 1);
    Ini.WriteInteger(u"Panel", u"RowCount", 1);
    Ini.WriteString(u"Panel", u"Name1", u"ToolBar1");
    Ini.WriteInteger(u"Panel", u"ToolBar1.Row", 0);
  }
  TStoredScene S(File());
  S.Top.Persistence()->SetSection(u"Panel");
  S.Top.LoadToolBarsPosition();
  EXPECT_TRUE(S.ToolBar->PersistSettingLoaded());
  EXPECT_EQ(S.ToolBar->ToolBarState(), tsFloating);
  EXPECT_EQ(S.Top.VadToolBarCount(), 0);
  EXPECT_EQ(S.Top.RowCount(), 0);
}

TEST_F(ToolBarPositionTest, StreamedToolbarFloatsFromItsStoredPosition) {
  RegisterToolBarClasses();
  RegisterDockPanelClasses();
  WriteSection(File(), {{u"Stored.Name", u"Stored"},
                        {u"Stored.State", u"1"},
                        {u"Stored.Left", u"140"},
                        {u"Stored.Top", u"150"}});
  const String Text = u"object StoreForm: TForm\n"
                      u"  ClientWidth = 300\n"
                      u"  ClientHeight = 120\n"
                      u"  object Panel: TVadDockPanel\n"
                      u"    Persistence.Enabled = True\n"
                      u"    Persistence.Key = '" + File() + u"'\n"
                      u"    Persistence.Location = plIniFile\n"
                      u"    object Stored: TVadToolBar\n"
                      u"      Left = 3\n"
                      u"      Top = 1\n"
                      u"    end\n"
                      u"  end\n"
                      u"end\n";
  auto Form = ShowTextForm(Text.c_str());
  auto& ToolBar = *static_cast<TVadToolBar*>(Form->FindComponent(u"Stored"));
  EXPECT_EQ(ToolBar.ToolBarState(), tsFloating);
  EXPECT_EQ(ToolBar.GetPosition(), TPoint(140, 150));
  auto& Panel = *static_cast<TVadDockPanel*>(Form->FindComponent(u"Panel"));
  Panel.Persistence()->SetEnabled(false);
  ToolBar.Persistence()->SetEnabled(false);
}

}  // namespace
