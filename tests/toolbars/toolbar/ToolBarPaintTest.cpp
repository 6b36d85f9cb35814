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

// A TColor holds blue, green and red from the high byte down. kBack must differ from kBackTo, as
// tests tell a gradient's start from its later bands by it.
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
  // Docks a toolbar holding a row of 23 by 22 blocks. The form owns the toolbar and the blocks, so
  // callers don't delete them. Pending messages are run before returning, so that tests measure
  // and render a settled layout.
  TVadToolBar& DockedToolBar(int buttons) {
    auto& toolBar = *new TVadToolBar(&Form);
    toolBar.SetName(u"PaintedBar");
    toolBar.SetParent(&Dock);
    toolBar.SetToolBarStyler(&Styler);
    for (int i = 0; i < buttons; ++i) toolBar.AddToolBarControl(new TTestBlock(&Form, 23, 22));
    Application->ProcessMessages();
    return toolBar;
  }

  // Declared first because the initialisers of Dock and Styler take its address. As their owner it
  // frees both, so plain references are enough.
  TForm Form{nullptr};
  TTestDockPanel& Dock = *new TTestDockPanel(&Form);
  TCustomVadToolBarStyler& Styler = *new TCustomVadToolBarStyler(&Form);
};

TEST_F(ToolBarPaintTest, DockedGripHandleAndOptionArrow) {
  TVadToolBar& toolBar = DockedToolBar(3);
  auto picture = RenderToPicture(toolBar, "toolbar-docked.png");
  // The grip's dots are 4 pixels apart, each a shadow pixel with a white one two right and two
  // down: (4, 5) and (6, 7) for the first.
  for (int y : {5, 9, 13, 17}) {
    EXPECT_EQ(PixelAt(*picture, 4, y), ColorToRGB(clBtnShadow)) << y;
    EXPECT_EQ(PixelAt(*picture, 6, y + 2), clWhite) << y;
  }
  // A fifth dot would fall on row 17 + 4 = 21, so this pins the grip's end.
  EXPECT_NE(PixelAt(*picture, 4, 21), ColorToRGB(clBtnShadow));
  // Handle (Width - 15, 2) .. (Width - 1, 24): the option arrow, no chevron.
  const int rt = toolBar.Width() - 1, b = 24;
  EXPECT_EQ(PixelAt(*picture, rt - 8, b - 11), clBlack);
  EXPECT_EQ(PixelAt(*picture, rt - 7, b - 6), clBlack);
  EXPECT_EQ(PixelAt(*picture, rt - 7, b - 10), clWhite);
  EXPECT_NE(PixelAt(*picture, rt - 6, 2 + 6), clBlack);
  // The first of the background's bands: the styler's colour.
  EXPECT_EQ(PixelAt(*picture, 40, 0), kBack);
}

TEST_F(ToolBarPaintTest, ChevronOnlyWhenShorterThanFullLength) {
  TVadToolBar& toolBar = DockedToolBar(3);
  // Three blocks take 69 pixels by themselves, so 70 leaves too little for the grip and the handle
  // as well.
  toolBar.SetWidth(70);
  ASSERT_GT(toolBar.GetGrowableLength(), 0);
  auto picture = RenderToPicture(toolBar, "toolbar-docked-short.png");
  const int rt = toolBar.Width() - 1, t = 2;
  for (TPoint p : {TPoint(rt - 6, t + 5), TPoint(rt - 6, t + 7), TPoint(rt - 10, t + 6)})
    EXPECT_EQ(PixelAt(*picture, p.X, p.Y), clBlack) << p.X << "," << p.Y;
  EXPECT_EQ(PixelAt(*picture, rt - 5, t + 8), clWhite);
}

TEST_F(ToolBarPaintTest, CaptionBandSolidWhenOneColourIsUnset) {
  // With clNone at either end there is no gradient: the band is filled with whichever colour is
  // set.
  struct Case {
    TColor Color, ColorTo, Expected;
  } const cases[] = {
      {clGreen, clNone, clGreen},
      {clNone, clGreen, clGreen},
  };
  TVadToolBar& toolBar = DockedToolBar(2);
  toolBar.SetShowCaption(true);
  for (const Case& c : cases) {
    Styler.CaptionAppearance()->SetCaptionColor(c.Color);
    Styler.CaptionAppearance()->SetCaptionColorTo(c.ColorTo);
    auto picture = RenderToPicture(toolBar, "toolbar-caption.png");
    EXPECT_EQ(PixelAt(*picture, 40, 8), c.Expected);
  }
}

// The option picture centred in the caption's option indicator; the
// disabled picture while the toolbar is disabled.
TEST_F(ToolBarPaintTest, CaptionOptionIndicatorShowsThePicture) {
  auto pictureFile = [](TColor color, const char* name) {
    auto bitmap = toolbar_tests::WhiteBitmap(6, 6);
    bitmap->Canvas()->Brush()->SetColor(color);
    bitmap->Canvas()->FillRect(Rect(0, 0, 6, 6));
    return toolbar_tests::SavePng(*bitmap, name);
  };
  TVadToolBar& toolBar = DockedToolBar(2);
  toolBar.OptionPicture()->LoadFromFile(pictureFile(clRed, "option.png"));
  toolBar.OptionDisabledPicture()->LoadFromFile(pictureFile(clGreen, "option-disabled.png"));
  toolBar.SetShowCaption(true);
  toolBar.SetShowRightHandle(false);
  // Read after the caption is shown and the handle hidden, so that the rectangle matches the
  // layout being rendered.
  const TRect r = toolBar.GetCapOptIndicatorRect();
  const TPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  auto enabled = RenderToPicture(toolBar, "toolbar-option-indicator.png");
  EXPECT_EQ(PixelAt(*enabled, centre.X, centre.Y), clRed);
  toolBar.SetEnabled(false);
  auto disabled = RenderToPicture(toolBar, "toolbar-option-indicator-disabled.png");
  EXPECT_EQ(PixelAt(*disabled, centre.X, centre.Y), clGreen);
}

// A toolbar docked at the left with a centred caption: the turned text's
// extent is centred in the caption band.
TEST_F(ToolBarPaintTest, VerticalCaptionIsCentred) {
  TVadToolBar& toolBar = DockedToolBar(4);
  toolBar.SetPosition(daLeft);
  toolBar.SetCaption(u"Tools");
  toolBar.SetCaptionAlignment(taCenter);
  toolBar.SetShowCaption(true);
  Styler.CaptionAppearance()->SetCaptionColor(clBlack);
  Styler.CaptionAppearance()->SetCaptionTextColor(clWhite);
  auto picture = RenderToPicture(toolBar, "toolbar-vertical-caption.png");
  // The text's room: past the grip, short of the handle.
  const TRect c = toolBar.GetCaptionRect();
  // The extra 3 and 2 pixels keep the scan off the grip and the handle, whose white pixels would
  // count as text.
  const int top = c.Top + toolBar.DragGripWidth() + 3, bottom = c.Bottom - toolBar.PopupIndicatorWidth() - 2;
  int first = -1, last = -1;
  // Rows are scanned from the top, so the first bright pixel gives the text's upper row and the
  // last its lower one. The low byte is red, which is enough to tell white text from the black
  // band.
  for (int y = top; y < bottom; ++y)
    for (int x = c.Left; x < c.Right; ++x)
      if ((PixelAt(*picture, x, y) & 0xFF) > 0x80) {
        if (first < 0) first = y;
        last = y;
      }
  ASSERT_GE(first, 0);
  // Compares the room above with the room below. With top 20, bottom 100 and text on rows 45 to 74
  // the values are 25 and 26; bottom is exclusive, hence the one extra.
  EXPECT_NEAR(first - top, bottom - last, 4);
}

TEST_F(ToolBarPaintTest, FullSizeTakesTheDockColourSquare) {
  // Equal ends make the gradient one solid colour that the probes can match exactly. The black
  // border colour makes a border drawn along the edge show up.
  Styler.DockColor()->SetColor(clRed);
  Styler.DockColor()->SetColorTo(clRed);
  Styler.SetBorderColor(clBlack);
  // A full-size toolbar follows the dock panel's styler.
  Dock.Styler = &Styler;
  TVadToolBar& toolBar = DockedToolBar(2);
  toolBar.SetFullSize(true);
  auto picture = RenderToPicture(toolBar, "toolbar-fullsize.png");
  const int r = toolBar.Width() - 1, b = toolBar.Height() - 1;
  for (TPoint p : {TPoint(r, 0), TPoint(r, b), TPoint(r - 5, 12), TPoint(0, b)})
    EXPECT_EQ(PixelAt(*picture, p.X, p.Y), clRed) << p.X << "," << p.Y;
}

TEST_F(ToolBarPaintTest, CornersCopyTheDockPanelBackground) {
  Dock.Background.SetSize(300, 60);
  Dock.Background.Canvas()->Brush()->SetColor(clBlue);
  Dock.Background.Canvas()->FillRect(Rect(0, 0, 300, 60));
  TVadToolBar& toolBar = DockedToolBar(2);
  toolBar.SetBounds(10, 5, toolBar.Width(), toolBar.Height());
  // With the handle: its outer corners take the panel's colour.
  auto handle = RenderToPicture(toolBar, "toolbar-corners-handle.png");
  const int hr = toolBar.Width() - 1, hb = toolBar.Height() - 2;
  for (TPoint p : {TPoint(hr - 2, 2), TPoint(hr - 3, 2), TPoint(hr - 2, hb - 2)})
    EXPECT_EQ(PixelAt(*handle, p.X, p.Y), clBlue) << p.X << "," << p.Y;
  toolBar.SetShowRightHandle(false);
  auto picture = RenderToPicture(toolBar, "toolbar-corners.png");
  // One more than the size, so that r - 2 and b - 2 are the last column and row: for a width of
  // 80, r is 81 and r - 2 is 79.
  const int r = toolBar.Width() + 1, b = toolBar.Height() + 1;
  for (TPoint p : {TPoint(0, 0), TPoint(1, 0), TPoint(0, 1), TPoint(0, b - 2), TPoint(r - 2, 0), TPoint(r - 2, b - 2)})
    EXPECT_EQ(PixelAt(*picture, p.X, p.Y), clBlue) << p.X << "," << p.Y;
  // The face just inside the corner must not be blue, or a toolbar painted blue all over would
  // pass.
  EXPECT_NE(PixelAt(*picture, 2, 2), clBlue);
}

TEST_F(ToolBarPaintTest, FloatingCaptionWithItsButtons) {
  auto& floating = *new TTestHost(&Form, hkFloatingWindow);
  floating.SetParent(&Form);
  floating.SetBounds(10, 80, 200, 60);
  TVadToolBar& toolBar = DockedToolBar(3);
  toolBar.SetCaption(u"Tools");
  toolBar.SetParent(&floating);
  toolBar.SetBounds(0, 0, 120, toolBar.Height());
  Application->ProcessMessages();
  auto picture = RenderToPicture(toolBar, "toolbar-floating.png");
  const TRect close = toolBar.GetCloseButtonRect();
  const int x = close.Left + 4, y = close.Top + 4;
  EXPECT_EQ(PixelAt(*picture, x, y + 7), clWhite);
  EXPECT_EQ(PixelAt(*picture, x, y + 1), clWhite);
  // Grey near the button's corner shows that the white probes hit the glyph and not a white
  // button.
  EXPECT_EQ(PixelAt(*picture, close.Left + 1, close.Top + 1), clGray);
  const TRect option = toolBar.GetCustomizeButtonRect();
  EXPECT_EQ(PixelAt(*picture, option.Left + 5, option.Bottom - 10), clWhite);
  EXPECT_EQ(PixelAt(*picture, option.Left + 4, option.Bottom - 10), clGray);
  // No grip while floating.
  EXPECT_NE(PixelAt(*picture, 4, 21), ColorToRGB(clBtnShadow));
}

// Two floating rows: controls wrap at the width, and each row has its own
// background gradient starting from the styler's colour.
TEST_F(ToolBarPaintTest, FloatingRowsWrapAndPaintOneGradientEach) {
  auto& floating = *new TTestHost(&Form, hkFloatingWindow);
  floating.SetParent(&Form);
  floating.SetBounds(10, 80, 200, 100);
  TVadToolBar& toolBar = DockedToolBar(4);
  toolBar.SetParent(&floating);
  toolBar.SetFloatingRows(2);
  // The caption band takes 16 pixels and each row 26, 68 in all. Two blocks end at 2 + 23 + 23 =
  // 48; a third would reach 71, past the width of 60, so it starts the second row at 16 + 26 + 2 =
  // 44.
  toolBar.SetBounds(0, 0, 60, 16 + 2 * 26);
  toolBar.PositionControls(true);
  EXPECT_EQ(toolBar.GetToolBarControls(1)->BoundsRect(), Bounds(25, 18, 23, 22));
  EXPECT_EQ(toolBar.GetToolBarControls(2)->BoundsRect(), Bounds(2, 44, 23, 22));
  auto picture = RenderToPicture(toolBar, "toolbar-floating-rows.png");
  // Two rows of two controls need 50 pixels (the floating size computation).
  const int x = toolBar.Width() - 5;
  // The blocks start 2 pixels down in their row and are 22 high, so these probes are clear of
  // them. Pixel row 41 ends the first band away from kBack and row 42 is back at it, which a
  // single gradient over both rows would not give.
  EXPECT_EQ(PixelAt(*picture, x, 16), kBack);
  EXPECT_EQ(PixelAt(*picture, x, 16 + 26), kBack);
  EXPECT_NE(PixelAt(*picture, x, 16 + 25), kBack);
}

}  // namespace
