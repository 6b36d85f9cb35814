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
  // Both overrides only record, in separate lists, so a test can tell which interface was used and
  // with what value.
  void SetComponentStyle(TVadStyle style) override { Plain.push_back(style); }
  void SetComponentStyleAndAppColor(TVadStyle style, TColor appColor) override {
    Extended.push_back(style);
    AppColors.push_back(appColor);
  }
  std::vector<TVadStyle> Plain, Extended;
  std::vector<TColor> AppColors;
};

// A ribbon page whose pager may use colour tones.
class TTonesPage : public TCustomControl, public IVadToolBarHost, public IVadToolBarTonesPager {
 public:
  using TCustomControl::TCustomControl;
  TToolBarHostKind ToolBarHostKind() const override { return hkRibbonPage; }
  // The interface asks for a non-const pager from a const method, hence the cast. The page is its
  // own pager.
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
  // Form has to be declared before Dock, since members are built in that order and this
  // initializer passes the form as owner.
  TTestDockPanel& Dock = *new TTestDockPanel(&Form);

  void SetUp() override {
    Dock.SetParent(&Form);
    Dock.SetBounds(0, 0, 300, 60);
  }
  // The tones are one record shared by the tests, so a colour set in one test would otherwise
  // still be there in the next.
  void TearDown() override { ClearColorTones(MetroTones()); }
  TVadToolBar& ToolBarOn(TWinControl& parent) {
    auto& toolBar = *new TVadToolBar(&Form);
    toolBar.SetParent(&parent);
    return toolBar;
  }
};

TEST_F(ToolBarUpkeepTest, StylerRestylesControlsThroughTheInterfaceItOffers) {
  auto* office = new TVadToolBarOfficeStyler(&Form);
  office->SetStyle(bsOffice2007Silver);
  auto* plain = new TCustomVadToolBarStyler(&Form);
  TVadToolBar& toolBar = ToolBarOn(Dock);
  toolBar.SetParentStyler(false);
  auto* block = new TStyledBlock(&Form, 23, 22);
  toolBar.AddToolBarControl(block);

  // The lists are not cleared between steps, so the empty checks that follow also cover adding the
  // block to the toolbar above.
  toolBar.SetToolBarStyler(plain);
  EXPECT_TRUE(block->Plain.empty()) << "the plain styler offers no style interface";
  EXPECT_TRUE(block->Extended.empty());

  toolBar.SetToolBarStyler(office);
  // This has to be an ASSERT, as calling back() on an empty vector below would be undefined
  // behaviour.
  ASSERT_FALSE(block->Extended.empty());
  EXPECT_EQ(block->Extended.back(), office->VadStyle());
  EXPECT_EQ(block->AppColors.back(), clNone);
  // The block can be styled through both methods, so an empty Plain list shows that the extended
  // call replaces the plain one instead of adding to it.
  EXPECT_TRUE(block->Plain.empty());
}

TEST_F(ToolBarUpkeepTest, MenuStylerChangeRemeasuresMenuButtonsOnly) {
  TVadToolBar& toolBar = ToolBarOn(Form);
  toolBar.SetName(u"MenuBar");  // the styler tells named controls only
  auto* menu = new TVadToolBarMenuButton(&Form);
  auto* plain = new TVadToolBarButton(&Form);
  for (TVadCustomToolBarButton* b :
       {static_cast<TVadCustomToolBarButton*>(menu), static_cast<TVadCustomToolBarButton*>(plain)}) {
    toolBar.AddToolBarControl(b);
    b->SetAutoSize(true);
    b->SetCaption(u"Soubor");
    b->SetShowCaption(true);
  }
  // Both buttons have the same caption and size themselves, so they share one natural width. The
  // ASSERT secures that baseline before the widths are changed.
  const int measured = menu->Width();
  ASSERT_EQ(plain->Width(), measured);
  // A forced width makes re-measuring visible: the menu button has to come back to the measured
  // width while the plain one stays at 90.
  menu->SetWidth(90);
  plain->SetWidth(90);
  auto* menuStyler = new TVadMenuStyler(&Form);
  toolBar.CurrentToolBarStyler()->SetVadMenuStyler(menuStyler);
  EXPECT_EQ(menu->Width(), measured);
  EXPECT_EQ(plain->Width(), 90);
}

// The expected length is a lead part, the block sizes along the toolbar, and 14 for the indicator.
// Docked on top this is 9 + 90 + 14 = 113, docked left it is 9 + 60 + 14 = 83 from the heights,
// and on a ribbon page 2 replaces the grip's 9, giving 106. One block gives only 9 + 30 + 14 = 53,
// so the minimum of 60 applies.
TEST_F(ToolBarUpkeepTest, ContentLengthFollowsGripAndOrientation) {
  auto& page = *new TTestHost(&Form, hkRibbonPage);
  page.SetParent(&Form);
  struct Case {
    const char* What;
    TWinControl* Parent;
    TDockAlign Position;
    int Blocks;
    int Expected;
  } const cases[] = {
      {"docked: grip + widths + indicator", &Dock, daTop, 3, 9 + 3 * 30 + 14},
      {"vertical: the heights", &Dock, daLeft, 3, 9 + 3 * 20 + 14},
      {"on a ribbon page: no grip", &page, daTop, 3, 2 + 3 * 30 + 14},
      {"short: at least the minimum length", &Dock, daTop, 1, 60},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    // Toolbars of earlier cases stay on the same parent, so the length must not depend on
    // neighbouring toolbars.
    TVadToolBar& toolBar = ToolBarOn(*k.Parent);
    for (int i = 0; i < k.Blocks; ++i) toolBar.AddToolBarControl(new TTestBlock(&Form, 30, 20));
    toolBar.SetPosition(k.Position);
    EXPECT_EQ(toolBar.GetContentLength(), k.Expected);
  }
}

TEST_F(ToolBarUpkeepTest, DockByCallTakesTheSiteAsParent) {
  TVadToolBar& toolBar = ToolBarOn(Form);
  // Docking to no site must leave the parent as it was. The second call then shows that a real
  // site replaces the form.
  toolBar.Dock(nullptr);
  EXPECT_EQ(toolBar.Parent(), &Form);
  toolBar.Dock(&Dock);
  EXPECT_EQ(toolBar.ToolBarState(), tsDocked);
  EXPECT_EQ(toolBar.VadDockPanel(), &Dock);
}

TEST_F(ToolBarUpkeepTest, GlowButtonsTakeThePagerTonesWhenSet) {
  auto& page = *new TTonesPage(&Form);
  page.SetParent(&Form);
  TVadToolBar& toolBar = ToolBarOn(page);
  // Yellow marks the styler's own appearance, so a yellow button took the fallback and a navy one
  // took the pager's tones.
  toolBar.CurrentToolBarStyler()->GlowButtonAppearance()->SetColor(clYellow);
  struct Case {
    const char* What;
    bool PagerTones;
    bool RecordSet;
    TColor Expected;
  } const cases[] = {
      {"tones in use and set", true, true, clNavy},
      {"tones in use, record empty", true, false, clYellow},
      {"pager without tones", false, true, clYellow},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    // The pager flag and the tones are set before the button is added, because the check right
    // after adding expects the colours to be chosen by then.
    page.Tones = k.PagerTones;
    // Without clearing, the navy of the first case would still be set in the second, which needs
    // an empty record.
    ClearColorTones(MetroTones());
    if (k.RecordSet) MetroTones().Background.BrushColor = clNavy;
    auto* glow = new TVadGlowButton(&Form);
    toolBar.AddToolBarControl(glow);
    EXPECT_EQ(glow->Appearance()->Color(), k.Expected);
  }
}

TEST_F(ToolBarUpkeepTest, ApplyingAndResettingPagerTones) {
  auto& page = *new TTonesPage(&Form);
  page.SetParent(&Form);
  TVadToolBar& toolBar = ToolBarOn(page);
  auto* glow = new TVadGlowButton(&Form);
  toolBar.AddToolBarControl(glow);
  // The colour is read while the page reports no tones. It is the reference for the first
  // ApplyPagerTones call, which must change nothing although the record already holds navy.
  const TColor before = glow->Appearance()->Color();
  MetroTones().Background.BrushColor = clNavy;
  toolBar.ApplyPagerTones();
  EXPECT_EQ(glow->Appearance()->Color(), before) << "the pager uses no tones";
  page.Tones = true;
  EXPECT_EQ(toolBar.GetPager(), &page);
  toolBar.ApplyPagerTones();
  EXPECT_EQ(glow->Appearance()->Color(), clNavy);
  // Resetting is checked through the transparent flag and not through a return to the earlier
  // colour.
  toolBar.ResetPagerTones();
  EXPECT_TRUE(glow->Transparent());
}

TEST_F(ToolBarUpkeepTest, LargeGlowButtonsOnAPageTakeTheToolBarHeightLessCaption) {
  auto& page = *new TTonesPage(&Form);
  page.SetParent(&Form);
  page.SetBounds(0, 0, 300, 100);
  TVadToolBar& onPage = ToolBarOn(page);
  onPage.SetShowCaption(true);
  // Self-sizing is switched off before the height is set, so that the toolbar keeps the 85 pixels
  // on which the expected value rests.
  onPage.SetAutoSize(false);
  onPage.SetHeight(85);
  TVadToolBar& onDock = ToolBarOn(Dock);
  struct Case {
    const char* What;
    TVadToolBar& ToolBar;
    TButtonSizeState State;
    bool Takes;
  } const cases[] = {
      {"large on a page", onPage, bsLarge, true},
      {"small on a page", onPage, bsGlyph, false},
      {"large on a dock panel", onDock, bsLarge, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    auto* glow = new TVadGlowButton(&Form);
    glow->SetAutoSize(true);
    glow->SetCaption(u"Nový");
    k.ToolBar.AddToolBarControl(glow);
    glow->SetButtonSizeState(k.State);
    // The button is painted before its height is checked, so the checks see the height it has
    // after a paint.
    toolbar_tests::RenderToPicture(*glow, "toolbar-page-glow.png");
    // The caption part takes 16 + 5 = 21 pixels, which leaves 85 - 21 = 64 for the button. That is
    // well clear of the limit of 40 that the other cases must stay under.
    if (k.Takes) EXPECT_EQ(glow->Height(), 85 - (16 + 5));
    else EXPECT_LT(glow->Height(), 40);
  }
  // A hooked button that leaves the toolbar keeps its own height.
  auto* glow = static_cast<TVadGlowButton*>(onPage.GetToolBarControls(0));
  // Index 0 is the large button of the first case, which had taken the toolbar's height. Under the
  // form it has to go back to a height of its own.
  glow->SetParent(&Form);
  toolbar_tests::RenderToPicture(*glow, "toolbar-page-glow-left.png");
  EXPECT_LT(glow->Height(), 40);
}

TEST_F(ToolBarUpkeepTest, OwnWindowsAreNotControls) {
  TVadToolBar& toolBar = ToolBarOn(Dock);
  auto* own = new TOwnWindow(&toolBar);
  // The window becomes a child before the block is added, so the count of 1 shows that being a
  // child is not enough to be listed.
  own->SetParent(&toolBar);
  toolBar.AddToolBarControl(new TTestBlock(&Form, 23, 22));
  EXPECT_EQ(toolBar.ToolBarControlCount(), 1);
  EXPECT_EQ(toolBar.IndexOfToolBarControl(own), -1);
  EXPECT_EQ(toolBar.RUControls()->IndexOf(own), -1);
  toolBar.BuildControlList();
  EXPECT_EQ(toolBar.ToolBarControlCount(), 1) << "nor when the list is built again";
  TList sorted;
  toolBar.GetSortedControls(sorted, false);
  EXPECT_EQ(sorted.IndexOf(own), -1);
  // Taking the window away must not lower the count either, since it was never counted.
  own->SetParent(nullptr);
  EXPECT_EQ(toolBar.ToolBarControlCount(), 1);
}

// A button given its image index before the toolbar had images gets its
// hot shade (a grey copy 2 px lower right) once the toolbar's list is set.
TEST_F(ToolBarUpkeepTest, ImagesSetOnTheToolBarGiveItsButtonsTheirShade) {
  Form.SetBounds(0, 0, 400, 200);
  TVadToolBar& toolBar = ToolBarOn(Dock);
  auto* button = new TVadToolBarButton(&Form);
  button->SetImageIndex(0);
  toolBar.AddToolBarControl(button);
  // The picture is a blue square over pixels 3 to 12 both ways on a white ground, and white is
  // masked out. A shade moved by 2 pixels therefore covers 5 to 14.
  TBitmap square(16, 16);
  square.Canvas()->Brush()->SetColor(clWhite);
  square.Canvas()->FillRect(TRect(0, 0, 16, 16));
  square.Canvas()->Brush()->SetColor(clBlue);
  square.Canvas()->FillRect(TRect(3, 3, 13, 13));
  auto* images = new TImageList(&Form);
  images->SetSize(16, 16);
  images->AddMasked(&square, clWhite);
  toolBar.SetImages(images);
  Form.Show();
  // The shade belongs to the hot look, so the mouse is put over the button and the messages are
  // handled before the toolbar is rendered.
  InputMouseMove(*button, TPoint(5, 10));
  Application->ProcessMessages();
  auto hot = toolbar_tests::RenderToPicture(toolBar, "toolbar-images-shade.png");
  // The image starts 4 pixels right of and 3 below the button's corner. Offset 8 lies inside the
  // blue square, while offset 14 is past its last pixel, 12, and is reached only by the shade.
  const int x = button->Left() + 4, y = button->Top() + 3;
  EXPECT_EQ(toolbar_tests::PixelAt(*hot, x + 8, y + 8), clBlue);
  EXPECT_EQ(toolbar_tests::PixelAt(*hot, x + 14, y + 14), TColor(0x808080));
}

using ToolBarUpkeepInDockPanel = toolbar_tests::DockPanelFormTest;

// A control that grows makes its toolbar longer; the row moves the next toolbar on.
TEST_F(ToolBarUpkeepInDockPanel, GrowingControlMakesTheRowMakeRoom) {
  TVadToolBar& first = Docked(u"First");
  TVadToolBar& second = Docked(u"Second");
  auto* block = new TTestBlock(&Form, 23, 22);
  first.AddToolBarControl(block);
  Form.Show();
  Panel.Rows().MoveToolBarToRow(&second, 0);
  // The second toolbar starts at 50, one pixel after the first one ends at 49, so there is almost
  // no room for growth.
  second.SetLeft(50);
  ASSERT_EQ(second.Row(), 0);
  ASSERT_EQ(first.Left() + first.Width(), 49);
  block->SetWidth(80);
  // The block grows from 23 to 80, which is 57 more, so the toolbar goes from 46 to 103 and would
  // cover position 50 if the second one stayed there.
  EXPECT_EQ(first.Width(), 46 + 57);
  EXPECT_GE(second.Left(), first.Left() + first.Width());
}

}  // namespace
