// The toolbar's face rendered to PNG, docked, full-size and floating, and
// checked by pixel probes on the grip, handle glyphs, caption band, caption
// buttons and the corners copied from the dock panel.
#include <gtest/gtest.h>

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/toolbars/support/ToolBarHosts.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::RenderToPicture;
using toolbar_tests::TTestBlock;
using toolbar_tests::TTestDockPanel;
using toolbar_tests::TTestHost;

namespace {

constexpr TColor kBack = TColor(0xE0C0A0);
constexpr TColor kBackTo = TColor(0xC09060);

class ToolBarPaintTest : public testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 400, 200);
    Dock.SetParent(&Form);
    Dock.SetBounds(0, 0, 300, 60);
    Dock.SetColor(clBlue);
    Styler.Color()->SetColor(kBack);
    Styler.Color()->SetColorTo(kBackTo);
    Styler.Color()->SetSteps(16);
    Styler.Color()->SetDirection(gdVertical);
    Form.Show();
  }
  TVadToolBar& DockedToolBar(int Buttons) {
    auto& ToolBar = *new TVadToolBar(&Form);
    ToolBar.SetName(u"PaintedBar");
    ToolBar.SetParent(&Dock);
    ToolBar.SetToolBarStyler(&Styler);
    for (int I = 0; I < Buttons; ++I) ToolBar.AddToolBarControl(new TTestBlock(&Form, 23, 22));
    Application->ProcessMessages();
    return ToolBar;
  }

  TForm Form{nullptr};
  TTestDockPanel& Dock = *new TTestDockPanel(&Form);
  TCustomVadToolBarStyler& Styler = *new TCustomVadToolBarStyler(&Form);
};

TEST_F(ToolBarPaintTest, DockedGripHandleAndOptionArrow) {
  TVadToolBar& ToolBar = DockedToolBar(3);
  auto Picture = RenderToPicture(ToolBar, "toolbar-docked.png");
  for (int Y : {5, 9, 13, 17}) {
    EXPECT_EQ(PixelAt(*Picture, 4, Y), ColorToRGB(clBtnShadow)) << Y;
    EXPECT_EQ(PixelAt(*Picture, 6, Y + 2), clWhite) << Y;
  }
  EXPECT_NE(PixelAt(*Picture, 4, 21), ColorToRGB(clBtnShadow));
  // Handle (Width - 15, 2) .. (Width - 1, 24): the option arrow, no chevron.
  const int Rt = ToolBar.Width() - 1, B = 24;
  EXPECT_EQ(PixelAt(*Picture, Rt - 8, B - 11), clBlack);
  EXPECT_EQ(PixelAt(*Picture, Rt - 7, B - 6), clBlack);
  EXPECT_EQ(PixelAt(*Picture, Rt - 7, B - 10), clWhite);
  EXPECT_NE(PixelAt(*Picture, Rt - 6, 2 + 6), clBlack);
  // The first of the background's bands: the styler's colour.
  EXPECT_EQ(PixelAt(*Picture, 40, 0), kBack);
}

TEST_F(ToolBarPaintTest, ChevronOnlyWhenShorterThanFullLength) {
  TVadToolBar& ToolBar = DockedToolBar(3);
  ToolBar.SetWidth(70);
  ASSERT_GT(ToolBar.GetGrowableLength(), 0);
  auto Picture = RenderToPicture(ToolBar, "toolbar-docked-short.png");
  const int Rt = ToolBar.Width() - 1, T = 2;
  for (TPoint P : {TPoint(Rt - 6, T + 5), TPoint(Rt - 6, T + 7), TPoint(Rt - 10, T + 6)})
    EXPECT_EQ(PixelAt(*Picture, P.X, P.Y), clBlack) << P.X << "," << P.Y;
  EXPECT_EQ(PixelAt(*Picture, Rt - 5, T + 8), clWhite);
}

TEST_F(ToolBarPaintTest, CaptionBandSolidWhenOneColourIsUnset) {
  struct Case {
    TColor Color, ColorTo, Expected;
  } const Cases[] = {
      {clGreen, clNone, clGreen},
      {clNone, clGreen, clGreen},
  };
  TVadToolBar& ToolBar = DockedToolBar(2);
  ToolBar.SetShowCaption(true);
  for (const Case& C : Cases) {
    Styler.CaptionAppearance()->SetCaptionColor(C.Color);
    Styler.CaptionAppearance()->SetCaptionColorTo(C.ColorTo);
    auto Picture = RenderToPicture(ToolBar, "toolbar-caption.png");
    EXPECT_EQ(PixelAt(*Picture, 40, 8), C.Expected);
  }
}

// The option picture centred in the caption's option indicator; the
// disabled picture while the toolbar is disabled.
TEST_F(ToolBarPaintTest, CaptionOptionIndicatorShowsThePicture) {
  auto PictureFile = [](TColor Color, const char* Name) {
    auto Bitmap = toolbar_tests::WhiteBitmap(6, 6);
    Bitmap->Canvas()->Brush()->SetColor(Color);
    Bitmap->Canvas()->FillRect(Rect(0, 0, 6, 6));
    return toolbar_tests::SavePng(*Bitmap, Name);
  };
  TVadToolBar& ToolBar = DockedToolBar(2);
  ToolBar.OptionPicture()->LoadFromFile(PictureFile(clRed, "option.png"));
  ToolBar.OptionDisabledPicture()->LoadFromFile(PictureFile(clGreen, "option-disabled.png"));
  ToolBar.SetShowCaption(true);
  ToolBar.SetShowRightHandle(false);
  const TRect R = ToolBar.GetCapOptIndicatorRect();
  const TPoint Centre((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  auto Enabled = RenderToPicture(ToolBar, "toolbar-option-indicator.png");
  EXPECT_EQ(PixelAt(*Enabled, Centre.X, Centre.Y), clRed);
  ToolBar.SetEnabled(false);
  auto Disabled = RenderToPicture(ToolBar, "toolbar-option-indicator-disabled.png");
  EXPECT_EQ(PixelAt(*Disabled, Centre.X, Centre.Y), clGreen);
}

// A toolbar docked at the left with a centred caption: the turned text's
// extent is centred in the caption band.
TEST_F(ToolBarPaintTest, VerticalCaptionIsCentred) {
  TVadToolBar& ToolBar = DockedToolBar(4);
  ToolBar.SetPosition(daLeft);
  ToolBar.SetCaption(u"Tools");
  ToolBar.SetCaptionAlignment(taCenter);
  ToolBar.SetShowCaption(true);
  Styler.CaptionAppearance()->SetCaptionColor(clBlack);
  Styler.CaptionAppearance()->SetCaptionTextColor(clWhite);
  auto Picture = RenderToPicture(ToolBar, "toolbar-vertical-caption.png");
  // The text's room: past the grip, short of the handle.
  const TRect C = ToolBar.GetCaptionRect();
  const int Top = C.Top + ToolBar.DragGripWidth() + 3, Bottom = C.Bottom - ToolBar.PopupIndicatorWidth() - 2;
  int First = -1, Last = -1;
  for (int Y = Top; Y < Bottom; ++Y)
    for (int X = C.Left; X < C.Right; ++X)
      if ((PixelAt(*Picture, X, Y) & 0xFF) > 0x80) {
        if (First < 0) First = Y;
        Last = Y;
      }
  ASSERT_GE(First, 0);
  EXPECT_NEAR(First - Top, Bottom - Last, 4);
}

TEST_F(ToolBarPaintTest, FullSizeTakesTheDockColourSquare) {
  Styler.DockColor()->SetColor(clRed);
  Styler.DockColor()->SetColorTo(clRed);
  Styler.SetBorderColor(clBlack);
  // A full-size toolbar follows the dock panel's styler.
  Dock.Styler = &Styler;
  TVadToolBar& ToolBar = DockedToolBar(2);
  ToolBar.SetFullSize(true);
  auto Picture = RenderToPicture(ToolBar, "toolbar-fullsize.png");
  const int R = ToolBar.Width() - 1, B = ToolBar.Height() - 1;
  for (TPoint P : {TPoint(R, 0), TPoint(R, B), TPoint(R - 5, 12), TPoint(0, B)})
    EXPECT_EQ(PixelAt(*Picture, P.X, P.Y), clRed) << P.X << "," << P.Y;
}

TEST_F(ToolBarPaintTest, CornersCopyTheDockPanelBackground) {
  Dock.Background.SetSize(300, 60);
  Dock.Background.Canvas()->Brush()->SetColor(clBlue);
  Dock.Background.Canvas()->FillRect(Rect(0, 0, 300, 60));
  TVadToolBar& ToolBar = DockedToolBar(2);
  ToolBar.SetBounds(10, 5, ToolBar.Width(), ToolBar.Height());
  // With the handle: its outer corners take the panel's colour.
  auto Handle = RenderToPicture(ToolBar, "toolbar-corners-handle.png");
  const int HR = ToolBar.Width() - 1, HB = ToolBar.Height() - 2;
  for (TPoint P : {TPoint(HR - 2, 2), TPoint(HR - 3, 2), TPoint(HR - 2, HB - 2)})
    EXPECT_EQ(PixelAt(*Handle, P.X, P.Y), clBlue) << P.X << "," << P.Y;
  ToolBar.SetShowRightHandle(false);
  auto Picture = RenderToPicture(ToolBar, "toolbar-corners.png");
  const int R = ToolBar.Width() + 1, B = ToolBar.Height() + 1;
  for (TPoint P : {TPoint(0, 0), TPoint(1, 0), TPoint(0, 1), TPoint(0, B - 2), TPoint(R - 2, 0), TPoint(R - 2, B - 2)})
    EXPECT_EQ(PixelAt(*Picture, P.X, P.Y), clBlue) << P.X << "," << P.Y;
  EXPECT_NE(PixelAt(*Picture, 2, 2), clBlue);
}

TEST_F(ToolBarPaintTest, FloatingCaptionWithItsButtons) {
  auto& Floating = *new TTestHost(&Form, hkFloatingWindow);
  Floating.SetParent(&Form);
  Floating.SetBounds(10, 80, 200, 60);
  TVadToolBar& ToolBar = DockedToolBar(3);
  ToolBar.SetCaption(u"Tools");
  ToolBar.SetParent(&Floating);
  ToolBar.SetBounds(0, 0, 120, ToolBar.Height());
  Application->ProcessMessages();
  auto Picture = RenderToPicture(ToolBar, "toolbar-floating.png");
  const TRect Close = ToolBar.GetCloseButtonRect();
  const int X = Close.Left + 4, Y = Close.Top + 4;
  EXPECT_EQ(PixelAt(*Picture, X, Y + 7), clWhite);
  EXPECT_EQ(PixelAt(*Picture, X, Y + 1), clWhite);
  EXPECT_EQ(PixelAt(*Picture, Close.Left + 1, Close.Top + 1), clGray);
  const TRect Option = ToolBar.GetCustomizeButtonRect();
  EXPECT_EQ(PixelAt(*Picture, Option.Left + 5, Option.Bottom - 10), clWhite);
  EXPECT_EQ(PixelAt(*Picture, Option.Left + 4, Option.Bottom - 10), clGray);
  // No grip while floating.
  EXPECT_NE(PixelAt(*Picture, 4, 21), ColorToRGB(clBtnShadow));
}

// Two floating rows: controls wrap at the width, and each row has its own
// background gradient starting from the styler's colour.
TEST_F(ToolBarPaintTest, FloatingRowsWrapAndPaintOneGradientEach) {
  auto& Floating = *new TTestHost(&Form, hkFloatingWindow);
  Floating.SetParent(&Form);
  Floating.SetBounds(10, 80, 200, 100);
  TVadToolBar& ToolBar = DockedToolBar(4);
  ToolBar.SetParent(&Floating);
  ToolBar.SetFloatingRows(2);
  ToolBar.SetBounds(0, 0, 60, 16 + 2 * 26);
  ToolBar.PositionControls(true);
  EXPECT_EQ(ToolBar.GetToolBarControls(1)->BoundsRect(), Bounds(25, 18, 23, 22));
  EXPECT_EQ(ToolBar.GetToolBarControls(2)->BoundsRect(), Bounds(2, 44, 23, 22));
  auto Picture = RenderToPicture(ToolBar, "toolbar-floating-rows.png");
  // Two rows of two controls need 50 pixels (the floating size computation).
  const int X = ToolBar.Width() - 5;
  EXPECT_EQ(PixelAt(*Picture, X, 16), kBack);
  EXPECT_EQ(PixelAt(*Picture, X, 16 + 26), kBack);
  EXPECT_NE(PixelAt(*Picture, X, 16 + 25), kBack);
}

}  // namespace
