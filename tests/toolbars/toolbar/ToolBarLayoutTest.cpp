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

class ToolBarLayoutTest : public testing::Test {
 protected:
  TForm Form{nullptr};
  TTestDockPanel& Dock = *new TTestDockPanel(&Form);

  void SetUp() override {
    Dock.SetParent(&Form);
    Dock.SetBounds(0, 0, 300, 60);
  }
  TVadToolBar& DockedToolBar() {
    auto& ToolBar = *new TVadToolBar(&Form);
    ToolBar.SetParent(&Dock);
    return ToolBar;
  }
  // Two buttons 23 wide and a separator 8 wide, all 22 high.
  std::vector<TControl*> AddButtonsAndSeparator(TVadToolBar& ToolBar) {
    auto* Sep = new TVadToolBarSeparator(&Form);
    Sep->SetAutoSize(false);
    Sep->SetBounds(0, 0, 8, 22);
    std::vector<TControl*> Controls{new TTestBlock(&Form, 23, 22), new TTestBlock(&Form, 23, 22), Sep};
    for (TControl* C : Controls) EXPECT_GE(ToolBar.AddToolBarControl(C), 0);
    return Controls;
  }
};

TEST_F(ToolBarLayoutTest, DockedHorizontalToolBarPlacesAndSizes) {
  TVadToolBar& ToolBar = DockedToolBar();
  auto Controls = AddButtonsAndSeparator(ToolBar);
  EXPECT_EQ(ToolBar.ToolBarState(), tsDocked);
  const int Xs[] = {9, 32, 55};
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Controls[I]->Left(), Xs[I]);
    EXPECT_EQ(Controls[I]->Top(), 2);
  }
  EXPECT_EQ(ToolBar.MaxLength(), 77);
  EXPECT_EQ(ToolBar.Constraints()->MinWidth(), 60);
  EXPECT_EQ(ToolBar.Constraints()->MaxWidth(), 77);
  EXPECT_EQ(ToolBar.Width(), 77);
  EXPECT_EQ(ToolBar.Height(), 26);
  EXPECT_EQ(ToolBar.GetGrowableLength(), 0);
  EXPECT_EQ(ToolBar.GetShrinkableLength(), 17);

  ToolBar.SetShowCaption(true);
  for (TControl* C : Controls) EXPECT_EQ(C->Top(), 18);
  EXPECT_EQ(ToolBar.Height(), 42);
}

TEST_F(ToolBarLayoutTest, EmptyAndAllInvisibleLengths) {
  TVadToolBar& Empty = DockedToolBar();
  Empty.PositionControls(true);
  EXPECT_EQ(Empty.MaxLength(), 60);
  EXPECT_EQ(Empty.Width(), 60);

  auto& Fixed = *new TVadToolBar(&Form);
  Fixed.SetParent(&Form);
  Fixed.SetWidth(60);
  for (TControl* C : AddButtonsAndSeparator(Fixed)) C->SetVisible(false);
  Fixed.PositionControls(true);
  EXPECT_EQ(Fixed.ToolBarState(), tsFixed);
  EXPECT_EQ(Fixed.MaxLength(), 29);
  EXPECT_EQ(Fixed.Constraints()->MinWidth(), 29);
  EXPECT_EQ(Fixed.Width(), 29);
  // Out of sight below the toolbar.
  EXPECT_EQ(Fixed.GetToolBarControls(0)->Top(), Fixed.Height() + 2);
}

TEST_F(ToolBarLayoutTest, TurningVerticalSwapsTheAxes) {
  TVadToolBar& ToolBar = DockedToolBar();
  std::vector<TControl*> Blocks;
  for (int I = 0; I < 3; ++I) {
    Blocks.push_back(new TTestBlock(&Form, 23, 22));
    ToolBar.AddToolBarControl(Blocks.back());
  }
  ToolBar.SetPosition(daLeft);
  EXPECT_EQ(ToolBar.Width(), 26);
  EXPECT_EQ(ToolBar.MaxLength(), 9 + 3 * 22 + 14);
  EXPECT_EQ(ToolBar.Height(), ToolBar.MaxLength());
  EXPECT_EQ(ToolBar.Constraints()->MinWidth(), 0);
  EXPECT_EQ(ToolBar.Constraints()->MaxHeight(), ToolBar.MaxLength());
  const int Ys[] = {9, 31, 53};
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Blocks[I]->Left(), 2);
    EXPECT_EQ(Blocks[I]->Top(), Ys[I]);
  }
  Blocks[1]->SetVisible(false);
  ToolBar.PositionControls(false);
  EXPECT_EQ(Blocks[1]->Left(), ToolBar.Width() + 2);
  EXPECT_EQ(Blocks[2]->Top(), 31);
}

TEST_F(ToolBarLayoutTest, FloatingToolBarLinesUpUnderItsCaption) {
  auto& Floating = *new TTestHost(&Form, hkFloatingWindow);
  Floating.SetParent(&Form);
  TVadToolBar& ToolBar = DockedToolBar();
  auto Controls = AddButtonsAndSeparator(ToolBar);
  ToolBar.SetParent(&Floating);
  EXPECT_EQ(ToolBar.ToolBarState(), tsFloating);
  EXPECT_EQ(Controls[0]->BoundsRect(), Bounds(2, 18, 23, 22));
  EXPECT_EQ(Controls[2]->Left(), 48);
  EXPECT_EQ(ToolBar.Width(), 60);
  EXPECT_EQ(ToolBar.Height(), 26 + 16);
  EXPECT_EQ(ToolBar.Constraints()->MaxWidth(), 0);
}

TEST_F(ToolBarLayoutTest, RibbonGroupStacksSmallGlowButtonsInColumns) {
  auto& Page = *new TTestHost(&Form, hkRibbonPage);
  Page.SetParent(&Form);
  Page.SetBounds(0, 0, 400, 100);
  auto& ToolBar = *new TVadToolBar(&Form);
  ToolBar.SetParent(&Page);
  std::vector<TVadGlowButton*> Buttons;
  for (int I = 0; I < 5; ++I) {
    auto* B = new TVadGlowButton(&Form);
    B->SetButtonSizeState(bsGlyph);
    B->SetBounds(0, 0, 60, 22);
    ToolBar.AddToolBarControl(B);
    Buttons.push_back(B);
  }
  const TPoint Expected[] = {{2, 2}, {2, 24}, {2, 46}, {62, 2}, {62, 24}};
  for (int I = 0; I < 5; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Buttons[I]->Left(), Expected[I].X);
    EXPECT_EQ(Buttons[I]->Top(), Expected[I].Y);
  }
  EXPECT_EQ(ToolBar.MaxLength(), 122 + 14);
}

TEST_F(ToolBarLayoutTest, FullSizeAndRowThickness) {
  TVadToolBar& ToolBar = DockedToolBar();
  AddButtonsAndSeparator(ToolBar);
  ToolBar.AddToolBarControl(new TTestBlock(&Form, 40, 30));
  EXPECT_EQ(ToolBar.GetSizeAtDock(false), 34);
  EXPECT_EQ(ToolBar.Height(), 34);
  ToolBar.SetParentStyler(false);
  ToolBar.SetFullSize(true);
  EXPECT_TRUE(ToolBar.ParentStyler());
  EXPECT_EQ(Dock.OwnRows, (std::vector<TVadCustomToolBar*>{&ToolBar}));
}

TEST_F(ToolBarLayoutTest, SeparatorsWithoutAButtonBeforeThemHide) {
  TVadToolBar& ToolBar = DockedToolBar();
  std::vector<TControl*> Controls;
  for (bool Separator : {true, false, true, true, false}) {
    TControl* C = Separator ? static_cast<TControl*>(new TVadToolBarSeparator(&Form))
                            : static_cast<TControl*>(new TTestBlock(&Form, 23, 22));
    ToolBar.AddToolBarControl(C);
    Controls.push_back(C);
  }
  ToolBar.ArrangeSeparators();
  const bool Visible[] = {false, true, true, false, true};
  for (int I = 0; I < 5; ++I) EXPECT_EQ(Controls[I]->Visible(), Visible[I]) << I;
}

TEST_F(ToolBarLayoutTest, CaptionGeometry) {
  auto& ToolBar = *new TVadToolBar(&Form);
  ToolBar.SetParent(&Form);
  ToolBar.SetAutoSize(false);
  ToolBar.SetBounds(0, 0, 100, 42);
  EXPECT_EQ(ToolBar.GetCaptionRect(), TRect{});
  EXPECT_EQ(ToolBar.GetCapOptIndicatorRect(), Rect(-1, -1, -1, -1));
  ToolBar.SetShowCaption(true);
  ToolBar.SetBounds(0, 0, 100, 42);
  EXPECT_EQ(ToolBar.GetCaptionRect(), Rect(0, 0, 100, 16));
  EXPECT_EQ(ToolBar.GetControlAreaRect(), Rect(0, 16, 100, 42));
  ToolBar.SetCaptionPosition(cpBottom);
  ToolBar.SetBounds(0, 0, 100, 42);
  EXPECT_EQ(ToolBar.GetCaptionRect(), Rect(0, 26, 100, 42));
  EXPECT_EQ(ToolBar.GetControlAreaRect(), Rect(0, 0, 100, 26));
  ToolBar.SetCaptionPosition(cpTop);
  ToolBar.SetShowRightHandle(false);
  ToolBar.SetBounds(0, 0, 100, 42);
  EXPECT_EQ(ToolBar.GetCapOptIndicatorRect(), Rect(85, 2, 99, 15));

  auto& Floating = *new TTestHost(&Form, hkFloatingWindow);
  Floating.SetParent(&Form);
  ToolBar.SetParent(&Floating);
  ToolBar.SetBounds(0, 0, 100, 42);
  EXPECT_EQ(ToolBar.GetCaptionRect(), Rect(0, 0, 100, 16));
  EXPECT_EQ(ToolBar.GetCloseButtonRect(), Rect(83, 1, 99, 15));
  EXPECT_EQ(ToolBar.GetCustomizeButtonRect(), Rect(65, 1, 81, 15));
  ToolBar.SetShowClose(false);
  EXPECT_EQ(ToolBar.GetCloseButtonRect(), TRect{});
  EXPECT_EQ(ToolBar.GetCustomizeButtonRect(), Rect(83, 1, 99, 15));
}

}  // namespace
