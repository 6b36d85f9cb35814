// Where a toolbar places its controls and the size it gives itself: docked,
// fixed, floating, vertical and in a ribbon group; separators and the
// caption band's geometry.
#include <gtest/gtest.h>

#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarHosts.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::TTestBlock;
using toolbar_tests::TTestDockPanel;
using toolbar_tests::TTestHost;

namespace {

// Gives each test a form with a dock panel on it; the tests make their own toolbars, since the
// parent chosen decides the state: docked in the panel, fixed on the form, floating or in a ribbon
// group on a test host. Everything is created with the form as owner and freed with it, so the
// form has to be declared before the dock.
class ToolBarLayoutTest : public testing::Test {
 protected:
  TForm Form{nullptr};
  TTestDockPanel& Dock = *new TTestDockPanel(&Form);

  void SetUp() override {
    Dock.SetParent(&Form);
    Dock.SetBounds(0, 0, 300, 60);
  }
  TVadToolBar& DockedToolBar() {
    auto& toolBar = *new TVadToolBar(&Form);
    toolBar.SetParent(&Dock);
    return toolBar;
  }
  // Two buttons 23 wide and a separator 8 wide, all 22 high.
  std::vector<TControl*> AddButtonsAndSeparator(TVadToolBar& toolBar) {
    auto* sep = new TVadToolBarSeparator(&Form);
    sep->SetAutoSize(false);
    sep->SetBounds(0, 0, 8, 22);
    std::vector<TControl*> controls{new TTestBlock(&Form, 23, 22), new TTestBlock(&Form, 23, 22), sep};
    for (TControl* c : controls) EXPECT_GE(toolBar.AddToolBarControl(c), 0);
    return controls;
  }
};

TEST_F(ToolBarLayoutTest, DockedHorizontalToolBarPlacesAndSizes) {
  TVadToolBar& toolBar = DockedToolBar();
  auto controls = AddButtonsAndSeparator(toolBar);
  EXPECT_EQ(toolBar.ToolBarState(), tsDocked);
  // The line starts after the grip at 9 and each control follows the one before: 9 + 23 = 32, 32 +
  // 23 = 55. The separator ends at 63, and the indicator's 14 make the full length of 77.
  const int xs[] = {9, 32, 55};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(controls[i]->Left(), xs[i]);
    EXPECT_EQ(controls[i]->Top(), 2);
  }
  EXPECT_EQ(toolBar.MaxLength(), 77);
  EXPECT_EQ(toolBar.Constraints()->MinWidth(), 60);
  EXPECT_EQ(toolBar.Constraints()->MaxWidth(), 77);
  EXPECT_EQ(toolBar.Width(), 77);
  EXPECT_EQ(toolBar.Height(), 26);
  // Growable is what is left up to the maximum, 77 - 77; shrinkable is what can go down to the
  // minimum, 77 - 60.
  EXPECT_EQ(toolBar.GetGrowableLength(), 0);
  EXPECT_EQ(toolBar.GetShrinkableLength(), 17);

  // The caption band is 16 high and pushes the controls down from 2 to 18, and the height grows
  // from 26 to 42 by the same amount.
  toolBar.SetShowCaption(true);
  for (TControl* c : controls) EXPECT_EQ(c->Top(), 18);
  EXPECT_EQ(toolBar.Height(), 42);
}

TEST_F(ToolBarLayoutTest, EmptyAndAllInvisibleLengths) {
  TVadToolBar& empty = DockedToolBar();
  empty.PositionControls(true);
  EXPECT_EQ(empty.MaxLength(), 60);
  EXPECT_EQ(empty.Width(), 60);

  auto& fixed = *new TVadToolBar(&Form);
  fixed.SetParent(&Form);
  fixed.SetWidth(60);
  // Invisible controls add no length, and the toolbar shrinks from the 60 set above to 29, below
  // the 60 that the empty docked one keeps.
  for (TControl* c : AddButtonsAndSeparator(fixed)) c->SetVisible(false);
  fixed.PositionControls(true);
  EXPECT_EQ(fixed.ToolBarState(), tsFixed);
  EXPECT_EQ(fixed.MaxLength(), 29);
  EXPECT_EQ(fixed.Constraints()->MinWidth(), 29);
  EXPECT_EQ(fixed.Width(), 29);
  // Out of sight below the toolbar.
  EXPECT_EQ(fixed.GetToolBarControls(0)->Top(), fixed.Height() + 2);
}

// Controls aligned to the start and end of the line stand there whatever their place in the
// list, and a filling control takes what the others leave: the room between the grip and the
// popup indicator of a toolbar sized by its author, only its own length in an auto-sized one.
TEST_F(ToolBarLayoutTest, AlignedControlsTakeTheirRoomAndTheRestFollowInLine) {
  for (const bool autoSized : {false, true}) {
    SCOPED_TRACE(autoSized ? "auto-sized, docked" : "sized by its author");
    TVadToolBar& toolBar = autoSized ? DockedToolBar() : *new TVadToolBar(&Form);
    if (!autoSized) {
      toolBar.SetParent(&Form);
      // Has to be off before the bounds are set, so that the 300 stays and leaves the filling
      // control spare room.
      toolBar.SetAutoSize(false);
      toolBar.SetBounds(0, 100, 300, 26);
    }
    auto* mid = new TTestBlock(&Form, 50, 22);
    auto* tail = new TTestBlock(&Form, 50, 22);
    auto* lead = new TTestBlock(&Form, 50, 22);
    auto* fill = new TTestBlock(&Form, 50, 22);
    tail->SetAlign(alRight);
    lead->SetAlign(alLeft);
    fill->SetAlign(alClient);
    // Added in an order that differs from the places expected: lead, mid, fill, tail from left to
    // right.
    for (TControl* c : std::vector<TControl*>{mid, tail, lead, fill}) toolBar.AddToolBarControl(c);
    // Grip 9, popup indicator 14.
    const int fillWidth = autoSized ? 50 : 300 - 9 - 150 - 14;
    EXPECT_EQ(lead->Left(), 9);
    EXPECT_EQ(mid->Left(), 59);
    EXPECT_EQ(fill->Left(), 109);
    EXPECT_EQ(fill->Width(), fillWidth);
    EXPECT_EQ(tail->Left(), 109 + fillWidth);
    EXPECT_EQ(toolBar.Width(), autoSized ? 223 : 300);
    for (TControl* c : {lead, fill, tail}) EXPECT_EQ(c->Height(), 22);
    if (autoSized) continue;
    // The filling control takes all of the extra 100, and tail moves along by the same distance.
    toolBar.SetWidth(400);
    EXPECT_EQ(fill->Width(), fillWidth + 100);
    EXPECT_EQ(tail->Left(), 209 + fillWidth);
  }
}

TEST_F(ToolBarLayoutTest, TurningVerticalSwapsTheAxes) {
  TVadToolBar& toolBar = DockedToolBar();
  std::vector<TControl*> blocks;
  for (int i = 0; i < 3; ++i) {
    blocks.push_back(new TTestBlock(&Form, 23, 22));
    toolBar.AddToolBarControl(blocks.back());
  }
  // Upright, the blocks are not turned: they stack by their height of 22 from the grip at 9, and
  // the limit on the length moves from the width to the height.
  toolBar.SetPosition(daLeft);
  EXPECT_EQ(toolBar.Width(), 26);
  EXPECT_EQ(toolBar.MaxLength(), 9 + 3 * 22 + 14);
  EXPECT_EQ(toolBar.Height(), toolBar.MaxLength());
  EXPECT_EQ(toolBar.Constraints()->MinWidth(), 0);
  EXPECT_EQ(toolBar.Constraints()->MaxHeight(), toolBar.MaxLength());
  const int ys[] = {9, 31, 53};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(blocks[i]->Left(), 2);
    EXPECT_EQ(blocks[i]->Top(), ys[i]);
  }
  // An invisible control is parked beside an upright toolbar, not below it, and the third block
  // moves up into its place at 31.
  blocks[1]->SetVisible(false);
  toolBar.PositionControls(false);
  EXPECT_EQ(blocks[1]->Left(), toolBar.Width() + 2);
  EXPECT_EQ(blocks[2]->Top(), 31);
}

TEST_F(ToolBarLayoutTest, FloatingToolBarLinesUpUnderItsCaption) {
  auto& floating = *new TTestHost(&Form, hkFloatingWindow);
  floating.SetParent(&Form);
  TVadToolBar& toolBar = DockedToolBar();
  auto controls = AddButtonsAndSeparator(toolBar);
  // The toolbar is filled while docked and then moved, so the new parent alone has to bring about
  // the new layout. There is no grip in it: the controls start at 2, and at 16 + 2 = 18 below the
  // caption.
  toolBar.SetParent(&floating);
  EXPECT_EQ(toolBar.ToolBarState(), tsFloating);
  EXPECT_EQ(controls[0]->BoundsRect(), Bounds(2, 18, 23, 22));
  EXPECT_EQ(controls[2]->Left(), 48);
  EXPECT_EQ(toolBar.Width(), 60);
  EXPECT_EQ(toolBar.Height(), 26 + 16);
  // Zero means no limit in size constraints, so the docked maximum is gone.
  EXPECT_EQ(toolBar.Constraints()->MaxWidth(), 0);
}

TEST_F(ToolBarLayoutTest, RibbonGroupStacksSmallGlowButtonsInColumns) {
  auto& page = *new TTestHost(&Form, hkRibbonPage);
  page.SetParent(&Form);
  page.SetBounds(0, 0, 400, 100);
  auto& toolBar = *new TVadToolBar(&Form);
  toolBar.SetParent(&page);
  std::vector<TVadGlowButton*> buttons;
  for (int i = 0; i < 5; ++i) {
    auto* b = new TVadGlowButton(&Form);
    b->SetButtonSizeState(bsGlyph);
    b->SetBounds(0, 0, 60, 22);
    toolBar.AddToolBarControl(b);
    buttons.push_back(b);
  }
  // Three buttons of 22 fill a column, at 2, 24 and 46; the fourth starts the next one at 2 + 60 =
  // 62. That column ends at 122, to which the maximum length adds 14.
  const TPoint expected[] = {{2, 2}, {2, 24}, {2, 46}, {62, 2}, {62, 24}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(buttons[i]->Left(), expected[i].X);
    EXPECT_EQ(buttons[i]->Top(), expected[i].Y);
  }
  EXPECT_EQ(toolBar.MaxLength(), 122 + 14);
}

TEST_F(ToolBarLayoutTest, FullSizeAndRowThickness) {
  TVadToolBar& toolBar = DockedToolBar();
  AddButtonsAndSeparator(toolBar);
  toolBar.AddToolBarControl(new TTestBlock(&Form, 40, 30));
  // The tallest control sets the thickness: 30 plus 2 above and 2 below.
  EXPECT_EQ(toolBar.GetSizeAtDock(false), 34);
  EXPECT_EQ(toolBar.Height(), 34);
  // Turned off first so that the check below shows that going full size turns it on again. The
  // dock's record must then hold this toolbar once, as one that asked for its own row.
  toolBar.SetParentStyler(false);
  toolBar.SetFullSize(true);
  EXPECT_TRUE(toolBar.ParentStyler());
  EXPECT_EQ(Dock.OwnRows, (std::vector<TVadCustomToolBar*>{&toolBar}));
}

TEST_F(ToolBarLayoutTest, SeparatorsWithoutAButtonBeforeThemHide) {
  TVadToolBar& toolBar = DockedToolBar();
  std::vector<TControl*> controls;
  for (bool separator : {true, false, true, true, false}) {
    // The casts give both branches the same type, which the conditional operator needs.
    TControl* c = separator ? static_cast<TControl*>(new TVadToolBarSeparator(&Form))
                            : static_cast<TControl*>(new TTestBlock(&Form, 23, 22));
    toolBar.AddToolBarControl(c);
    controls.push_back(c);
  }
  toolBar.ArrangeSeparators();
  // The first separator has nothing before it and the fourth control follows another separator, so
  // both hide; the one right after a block stays.
  const bool visible[] = {false, true, true, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(controls[i]->Visible(), visible[i]) << i;
}

TEST_F(ToolBarLayoutTest, CaptionGeometry) {
  auto& toolBar = *new TVadToolBar(&Form);
  toolBar.SetParent(&Form);
  toolBar.SetAutoSize(false);
  toolBar.SetBounds(0, 0, 100, 42);
  EXPECT_EQ(toolBar.GetCaptionRect(), TRect{});
  EXPECT_EQ(toolBar.GetCapOptIndicatorRect(), Rect(-1, -1, -1, -1));
  toolBar.SetShowCaption(true);
  // The bounds are set again after each change, so that the rectangles below are always measured
  // in a toolbar of 100 by 42.
  toolBar.SetBounds(0, 0, 100, 42);
  EXPECT_EQ(toolBar.GetCaptionRect(), Rect(0, 0, 100, 16));
  EXPECT_EQ(toolBar.GetControlAreaRect(), Rect(0, 16, 100, 42));
  // The 16 px band moves to the lower edge, 42 - 16 = 26, and the control area takes the 26 px
  // above it.
  toolBar.SetCaptionPosition(cpBottom);
  toolBar.SetBounds(0, 0, 100, 42);
  EXPECT_EQ(toolBar.GetCaptionRect(), Rect(0, 26, 100, 42));
  EXPECT_EQ(toolBar.GetControlAreaRect(), Rect(0, 0, 100, 26));
  toolBar.SetCaptionPosition(cpTop);
  // Without the right handle the option indicator moves into the caption band, 14 wide and ending
  // 1 px before the right edge; with no caption it was the -1 rectangle checked above.
  toolBar.SetShowRightHandle(false);
  toolBar.SetBounds(0, 0, 100, 42);
  EXPECT_EQ(toolBar.GetCapOptIndicatorRect(), Rect(85, 2, 99, 15));

  auto& floating = *new TTestHost(&Form, hkFloatingWindow);
  floating.SetParent(&Form);
  toolBar.SetParent(&floating);
  toolBar.SetBounds(0, 0, 100, 42);
  EXPECT_EQ(toolBar.GetCaptionRect(), Rect(0, 0, 100, 16));
  EXPECT_EQ(toolBar.GetCloseButtonRect(), Rect(83, 1, 99, 15));
  EXPECT_EQ(toolBar.GetCustomizeButtonRect(), Rect(65, 1, 81, 15));
  // The customize button stands 2 px left of the close button, and takes over its rectangle when
  // that one is not shown.
  toolBar.SetShowClose(false);
  EXPECT_EQ(toolBar.GetCloseButtonRect(), TRect{});
  EXPECT_EQ(toolBar.GetCustomizeButtonRect(), Rect(83, 1, 99, 15));
}

}  // namespace
