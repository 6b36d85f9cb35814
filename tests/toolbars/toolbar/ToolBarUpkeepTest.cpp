// Upkeep of a toolbar's controls: restyling through the style interfaces,
// re-measuring menu buttons on a menu-styler change, the length the
// controls need, docking by call, and a ribbon page's pager tones.
#include <gtest/gtest.h>

#include "graphics/VadStyleIF.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "tests/toolbars/support/ToolBarHosts.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "tests/toolbars/toolbar/ToolBarDockPanelForm.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/styling/OfficeStyler.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::TTestBlock;
using toolbar_tests::TTestDockPanel;
using toolbar_tests::TTestHost;

namespace {

// A control that records the styles it is given through either interface.
class TStyledBlock : public TTestBlock, public IVadStyleEx {
 public:
  using TTestBlock::TTestBlock;
  void SetComponentStyle(TVadStyle AStyle) override { Plain.push_back(AStyle); }
  void SetComponentStyleAndAppColor(TVadStyle AStyle, TColor AAppColor) override {
    Extended.push_back(AStyle);
    AppColors.push_back(AAppColor);
  }
  std::vector<TVadStyle> Plain, Extended;
  std::vector<TColor> AppColors;
};

// A ribbon page whose pager may use colour tones.
class TTonesPage : public TCustomControl, public IVadToolBarHost, public IVadToolBarTonesPager {
 public:
  using TCustomControl::TCustomControl;
  TToolBarHostKind ToolBarHostKind() const override { return hkRibbonPage; }
  IVadToolBarTonesPager* TonesPager() const override { return const_cast<TTonesPage*>(this); }
  bool UsesTones() const override { return Tones; }
  bool Tones = false;
};

// A window of the toolbar's own, such as its option selector.
class TOwnWindow : public TCustomControl, public IVadToolBarOwnWindow {
 public:
  using TCustomControl::TCustomControl;
};

class ToolBarUpkeepTest : public testing::Test {
 protected:
  TForm Form{nullptr};
  TTestDockPanel& Dock = *new TTestDockPanel(&Form);

  void SetUp() override {
    Dock.SetParent(&Form);
    Dock.SetBounds(0, 0, 300, 60);
  }
  void TearDown() override { ClearColorTones(MetroTones()); }
  TVadToolBar& ToolBarOn(TWinControl& Parent) {
    auto& ToolBar = *new TVadToolBar(&Form);
    ToolBar.SetParent(&Parent);
    return ToolBar;
  }
};

TEST_F(ToolBarUpkeepTest, StylerRestylesControlsThroughTheInterfaceItOffers) {
  auto* Office = new TVadToolBarOfficeStyler(&Form);
  Office->SetStyle(bsOffice2007Silver);
  auto* Plain = new TCustomVadToolBarStyler(&Form);
  TVadToolBar& ToolBar = ToolBarOn(Dock);
  ToolBar.SetParentStyler(false);
  auto* Block = new TStyledBlock(&Form, 23, 22);
  ToolBar.AddToolBarControl(Block);

  ToolBar.SetToolBarStyler(Plain);
  EXPECT_TRUE(Block->Plain.empty()) << "the plain styler offers no style interface";
  EXPECT_TRUE(Block->Extended.empty());

  ToolBar.SetToolBarStyler(Office);
  ASSERT_FALSE(Block->Extended.empty());
  EXPECT_EQ(Block->Extended.back(), Office->VadStyle());
  EXPECT_EQ(Block->AppColors.back(), clNone);
  EXPECT_TRUE(Block->Plain.empty());
}

TEST_F(ToolBarUpkeepTest, MenuStylerChangeRemeasuresMenuButtonsOnly) {
  TVadToolBar& ToolBar = ToolBarOn(Form);
  ToolBar.SetName(u"MenuBar");  // the styler tells named controls only
  auto* Menu = new TVadToolBarMenuButton(&Form);
  auto* Plain = new TVadToolBarButton(&Form);
  for (TVadCustomToolBarButton* B : {static_cast<TVadCustomToolBarButton*>(Menu),
                                     static_cast<TVadCustomToolBarButton*>(Plain)}) {
    ToolBar.AddToolBarControl(B);
    B->SetAutoSize(true);
    B->SetCaption(u"Soubor");
    B->SetShowCaption(true);
  }
  const int Measured = Menu->Width();
  ASSERT_EQ(Plain->Width(), Measured);
  Menu->SetWidth(90);
  Plain->SetWidth(90);
  auto* MenuStyler = new TVadMenuStyler(&Form);
  ToolBar.CurrentToolBarStyler()->SetVadMenuStyler(MenuStyler);
  EXPECT_EQ(Menu->Width(), Measured);
  EXPECT_EQ(Plain->Width(), 90);
}

TEST_F(ToolBarUpkeepTest, ContentLengthFollowsGripAndOrientation) {
  auto& Page = *new TTestHost(&Form, hkRibbonPage);
  Page.SetParent(&Form);
  struct Case {
    const char* What;
    TWinControl* Parent;
    TDockAlign Position;
    int Blocks;
    int Expected;
  } const Cases[] = {
      {"docked: grip + widths + indicator", &Dock, daTop, 3, 9 + 3 * 30 + 14},
      {"vertical: the heights", &Dock, daLeft, 3, 9 + 3 * 20 + 14},
      {"on a ribbon page: no grip", &Page, daTop, 3, 2 + 3 * 30 + 14},
      {"short: at least the minimum length", &Dock, daTop, 1, 60},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.What);
    TVadToolBar& ToolBar = ToolBarOn(*K.Parent);
    for (int I = 0; I < K.Blocks; ++I) ToolBar.AddToolBarControl(new TTestBlock(&Form, 30, 20));
    ToolBar.SetPosition(K.Position);
    EXPECT_EQ(ToolBar.GetContentLength(), K.Expected);
  }
}

TEST_F(ToolBarUpkeepTest, DockByCallTakesTheSiteAsParent) {
  TVadToolBar& ToolBar = ToolBarOn(Form);
  ToolBar.Dock(nullptr);
  EXPECT_EQ(ToolBar.Parent(), &Form);
  ToolBar.Dock(&Dock);
  EXPECT_EQ(ToolBar.ToolBarState(), tsDocked);
  EXPECT_EQ(ToolBar.VadDockPanel(), &Dock);
}

TEST_F(ToolBarUpkeepTest, GlowButtonsTakeThePagerTonesWhenSet) {
  auto& Page = *new TTonesPage(&Form);
  Page.SetParent(&Form);
  TVadToolBar& ToolBar = ToolBarOn(Page);
  ToolBar.CurrentToolBarStyler()->GlowButtonAppearance()->SetColor(clYellow);
  struct Case {
    const char* What;
    bool PagerTones;
    bool RecordSet;
    TColor Expected;
  } const Cases[] = {
      {"tones in use and set", true, true, clNavy},
      {"tones in use, record empty", true, false, clYellow},
      {"pager without tones", false, true, clYellow},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.What);
    Page.Tones = K.PagerTones;
    ClearColorTones(MetroTones());
    if (K.RecordSet) MetroTones().Background.BrushColor = clNavy;
    auto* Glow = new TVadGlowButton(&Form);
    ToolBar.AddToolBarControl(Glow);
    EXPECT_EQ(Glow->Appearance()->Color(), K.Expected);
  }
}

TEST_F(ToolBarUpkeepTest, ApplyingAndResettingPagerTones) {
  auto& Page = *new TTonesPage(&Form);
  Page.SetParent(&Form);
  TVadToolBar& ToolBar = ToolBarOn(Page);
  auto* Glow = new TVadGlowButton(&Form);
  ToolBar.AddToolBarControl(Glow);
  const TColor Before = Glow->Appearance()->Color();
  MetroTones().Background.BrushColor = clNavy;
  ToolBar.ApplyPagerTones();
  EXPECT_EQ(Glow->Appearance()->Color(), Before) << "the pager uses no tones";
  Page.Tones = true;
  EXPECT_EQ(ToolBar.GetPager(), &Page);
  ToolBar.ApplyPagerTones();
  EXPECT_EQ(Glow->Appearance()->Color(), clNavy);
  ToolBar.ResetPagerTones();
  EXPECT_TRUE(Glow->Transparent());
}

TEST_F(ToolBarUpkeepTest, LargeGlowButtonsOnAPageTakeTheToolBarHeightLessCaption) {
  auto& Page = *new TTonesPage(&Form);
  Page.SetParent(&Form);
  Page.SetBounds(0, 0, 300, 100);
  TVadToolBar& OnPage = ToolBarOn(Page);
  OnPage.SetShowCaption(true);
  OnPage.SetAutoSize(false);
  OnPage.SetHeight(85);
  TVadToolBar& OnDock = ToolBarOn(Dock);
  struct Case {
    const char* What;
    TVadToolBar& ToolBar;
    TButtonSizeState State;
    bool Takes;
  } const Cases[] = {
      {"large on a page", OnPage, bsLarge, true},
      {"small on a page", OnPage, bsGlyph, false},
      {"large on a dock panel", OnDock, bsLarge, false},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.What);
    auto* Glow = new TVadGlowButton(&Form);
    Glow->SetAutoSize(true);
    Glow->SetCaption(u"Nový");
    K.ToolBar.AddToolBarControl(Glow);
    Glow->SetButtonSizeState(K.State);
    toolbar_tests::RenderToPicture(*Glow, "toolbar-page-glow.png");
    if (K.Takes) EXPECT_EQ(Glow->Height(), 85 - (16 + 5));
    else EXPECT_LT(Glow->Height(), 40);
  }
  // A hooked button that leaves the toolbar keeps its own height.
  auto* Glow = static_cast<TVadGlowButton*>(OnPage.GetToolBarControls(0));
  Glow->SetParent(&Form);
  toolbar_tests::RenderToPicture(*Glow, "toolbar-page-glow-left.png");
  EXPECT_LT(Glow->Height(), 40);
}

TEST_F(ToolBarUpkeepTest, OwnWindowsAreNotControls) {
  TVadToolBar& ToolBar = ToolBarOn(Dock);
  auto* Own = new TOwnWindow(&ToolBar);
  Own->SetParent(&ToolBar);
  ToolBar.AddToolBarControl(new TTestBlock(&Form, 23, 22));
  EXPECT_EQ(ToolBar.ToolBarControlCount(), 1);
  EXPECT_EQ(ToolBar.IndexOfToolBarControl(Own), -1);
  EXPECT_EQ(ToolBar.RUControls()->IndexOf(Own), -1);
  ToolBar.BuildControlList();
  EXPECT_EQ(ToolBar.ToolBarControlCount(), 1) << "nor when the list is built again";
  TList Sorted;
  ToolBar.GetSortedControls(Sorted, false);
  EXPECT_EQ(Sorted.IndexOf(Own), -1);
  Own->SetParent(nullptr);
  EXPECT_EQ(ToolBar.ToolBarControlCount(), 1);
}

// A button given its image index before the toolbar had images gets its
// hot shade (a grey copy 2 px lower right) once the toolbar's list is set.
TEST_F(ToolBarUpkeepTest, ImagesSetOnTheToolBarGiveItsButtonsTheirShade) {
  Form.SetBounds(0, 0, 400, 200);
  TVadToolBar& ToolBar = ToolBarOn(Dock);
  auto* Button = new TVadToolBarButton(&Form);
  Button->SetImageIndex(0);
  ToolBar.AddToolBarControl(Button);
  TBitmap Square(16, 16);
  Square.Canvas()->Brush()->SetColor(clWhite);
  Square.Canvas()->FillRect(TRect(0, 0, 16, 16));
  Square.Canvas()->Brush()->SetColor(clBlue);
  Square.Canvas()->FillRect(TRect(3, 3, 13, 13));
  auto* Images = new TImageList(&Form);
  Images->SetSize(16, 16);
  Images->AddMasked(&Square, clWhite);
  ToolBar.SetImages(Images);
  Form.Show();
  InputMouseMove(*Button, TPoint(5, 10));
  Application->ProcessMessages();
  auto Hot = toolbar_tests::RenderToPicture(ToolBar, "toolbar-images-shade.png");
  const int X = Button->Left() + 4, Y = Button->Top() + 3;
  EXPECT_EQ(toolbar_tests::PixelAt(*Hot, X + 8, Y + 8), clBlue);
  EXPECT_EQ(toolbar_tests::PixelAt(*Hot, X + 14, Y + 14), TColor(0x808080));
}

using ToolBarUpkeepInDockPanel = toolbar_tests::DockPanelFormTest;

// A control that grows makes its toolbar longer; the row moves the next toolbar on.
TEST_F(ToolBarUpkeepInDockPanel, GrowingControlMakesTheRowMakeRoom) {
  TVadToolBar& First = Docked(u"First");
  TVadToolBar& Second = Docked(u"Second");
  auto* Block = new TTestBlock(&Form, 23, 22);
  First.AddToolBarControl(Block);
  Form.Show();
  Panel.Rows().MoveToolBarToRow(&Second, 0);
  Second.SetLeft(50);
  ASSERT_EQ(Second.Row(), 0);
  ASSERT_EQ(First.Left() + First.Width(), 49);
  Block->SetWidth(80);
  EXPECT_EQ(First.Width(), 46 + 57);
  EXPECT_GE(Second.Left(), First.Left() + First.Width());
}

}  // namespace
