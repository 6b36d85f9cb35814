// The two-tone area with caption, picture and grabber, and the reduced glow
// face, drawn on white bitmaps, saved as PNG and probed where nothing is
// anti-aliased.
#include <gtest/gtest.h>

#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/painting/VadToolBarPaintVista.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::SavePng;
using toolbar_tests::WhiteBitmap;

namespace {

// One flat colour on 8 by 8 pixels lets a test find the picture's edges by probing its corners.
void PaintSquare(TBitmap& picture, TColor color) {
  picture.SetSize(8, 8);
  picture.Canvas()->Brush()->SetColor(color);
  picture.Canvas()->FillRect(TRect(0, 0, 8, 8));
}

// The columns of a row that are not white.
int InkCount(TBitmap& bitmap, int y, int from, int to) {
  int count = 0;
  // Each comparison adds 0 or 1. The range takes in from and leaves out to, so an empty range
  // counts 0, and any tint other than exact clWhite counts as ink.
  for (int x = from; x < to; ++x) count += PixelAt(bitmap, x, y) != clWhite;
  return count;
}

}  // namespace

TEST(VistaArea, WithoutGradientEndsOnlyTheFillAndBorderAreDrawn) {
  auto bitmap = WhiteBitmap(60, 30);
  TFont font;
  font.SetColor(clBlack);
  TVistaArea area;
  area.Color = clRed;
  area.BorderColor = clNone;
  area.Caption = u"Caption";
  area.Font = &font;
  area.GrabberShown = true;
  DrawVistaGradientEx(bitmap->Canvas(), TRect(0, 0, 40, 20), area);
  SavePng(*bitmap, "toolbars-vista-simple.png");
  // The fill reaches (L - 1 .. L + w - 1): the last column stays white; no caption, no grabber arrow.
  for (int y : {0, 10, 19})
    for (int x : {0, 20, 38}) EXPECT_EQ(PixelAt(*bitmap, x, y), clRed) << x << "," << y;
  EXPECT_EQ(PixelAt(*bitmap, 39, 10), clWhite);
  EXPECT_EQ(PixelAt(*bitmap, 20, 20), clWhite);
}

TEST(VistaArea, HalvesWithAnOddHeightAndTheGrabber) {
  auto bitmap = WhiteBitmap(60, 30);
  TVistaArea area;
  // Each half starts and ends in the same colour, so the gradients are flat and the probes can ask
  // for exact red and blue instead of a blend.
  area.Color = clRed;
  area.ColorTo = clRed;
  area.ColorMirror = clBlue;
  area.ColorMirrorTo = clBlue;
  area.BorderColor = clBlack;
  area.GrabberShown = true;
  area.GrabberLine = true;
  area.GrabberAtBottom = true;
  DrawVistaGradientEx(bitmap->Canvas(), TRect(0, 0, 50, 27), area);
  SavePng(*bitmap, "toolbars-vista-halves.png");
  // h = 27: half 13; the upper gradient covers rows 1..12 (h - 14 - 1 rows from 1), the lower from 13.
  EXPECT_EQ(PixelAt(*bitmap, 25, 5), clRed);
  EXPECT_EQ(PixelAt(*bitmap, 25, 12), clRed);
  // Row 14 stands in for the lower half because row 13, where that half begins, is covered by the
  // grabber's line.
  EXPECT_EQ(PixelAt(*bitmap, 25, 14), clBlue);
  EXPECT_EQ(PixelAt(*bitmap, 0, 5), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 25, 0), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 25, 26), clBlack);
  // The grabber: a line along its top edge at B - 14, the arrow centred in the strip.
  EXPECT_EQ(PixelAt(*bitmap, 10, 13), clBlack);
  // Worked out, ax = 45 / 2 = 22 and ay = 13 + 11 / 2 + 1 = 19, both cut to whole numbers. The
  // arrow is five wide and three high, so its top row runs from 22 to 26 and its tip is at (24,
  // 21).
  const int ax = (50 - 5) / 2, ay = 13 + (14 - 3) / 2 + 1;
  EXPECT_EQ(PixelAt(*bitmap, ax, ay), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, ax + 4, ay), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, ax + 2, ay + 2), clBlack);
}

TEST(VistaArea, APictureWithoutCaptionIsCentredInTheRoomBesideTheGrabber) {
  auto bitmap = WhiteBitmap(60, 30);
  TBitmap picture;
  PaintSquare(picture, clGreen);
  TVistaArea area;
  area.Color = clSilver;
  area.ColorTo = clSilver;
  area.ColorMirror = clSilver;
  area.ColorMirrorTo = clSilver;
  area.Picture = &picture;
  area.GrabberShown = true;
  DrawVistaGradientEx(bitmap->Canvas(), TRect(0, 0, 48, 20), area);
  SavePng(*bitmap, "toolbars-vista-picture.png");
  // Width 48 less 8 on the right grabber's side: x = (40 - 8) div 2 = 16, y = (20 - 8) div 2 = 6.
  EXPECT_EQ(PixelAt(*bitmap, 16, 6), clGreen);
  // The picture covers columns 16 to 23 and rows 6 to 13, so this is its last pixel; the next two
  // probes lie one column outside on either side.
  EXPECT_EQ(PixelAt(*bitmap, 23, 13), clGreen);
  EXPECT_NE(PixelAt(*bitmap, 15, 6), clGreen);
  EXPECT_NE(PixelAt(*bitmap, 24, 6), clGreen);
}

TEST(GlowButtonFace, TransparentFaceKeepsCaptionPictureAndArrow) {
  auto bitmap = WhiteBitmap(60, 30);
  TBitmap picture;
  PaintSquare(picture, clGreen);
  TGlowFace face;
  face.Color = clRed;
  face.ColorTo = clRed;
  face.BorderColor = clBlack;
  face.Transparent = true;
  face.Picture = &picture;
  face.DropDown = true;
  TSize size{};
  DrawGlowButtonFace(bitmap->Canvas(), TRect(0, 0, 40, 24), face, size);
  SavePng(*bitmap, "toolbars-glowface-transparent.png");
  // Colour and border are both set, yet neither the inside nor the left edge may be painted:
  // Transparent suppresses the fill and the frame.
  EXPECT_EQ(PixelAt(*bitmap, 1, 1), clWhite);
  EXPECT_EQ(PixelAt(*bitmap, 0, 12), clWhite);
  // Content ends at the 14-pixel drop-down part (26), less 8 for the picture: (18 - 8) div 2 = 5.
  EXPECT_EQ(PixelAt(*bitmap, 5, 8), clGreen);
  // Arrow at (26 + (14 - 5) div 2, (24 - 3) div 2 + 1) = (30, 11).
  EXPECT_EQ(PixelAt(*bitmap, 30, 11), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 32, 13), clBlack);
  // The arrow's second row starts one pixel further in, at 31, so the background shows here.
  EXPECT_EQ(PixelAt(*bitmap, 30, 12), clWhite);
  EXPECT_EQ(size.cx, 8 + 2);
  EXPECT_EQ(size.cy, 8);
}

TEST(GlowButtonFace, ASplitFaceDarkensThePartNotPressed) {
  struct Case {
    int DownPart;
    bool MainDark;
  };
  // DownPart 2 leaves the main part white and shades the drop-down part; 1 and 0 both give the
  // reverse.
  for (Case c : {Case{2, false}, Case{1, true}, Case{0, true}}) {
    auto bitmap = WhiteBitmap(60, 30);
    TGlowFace face;
    face.Color = clWhite;
    face.ColorTo = clWhite;
    face.ColorMirror = clWhite;
    face.ColorMirrorTo = clWhite;
    face.BorderColor = clNone;
    face.DropDown = face.DropDownSplit = face.DropDownLine = true;
    face.DownPart = c.DownPart;
    TSize size{};
    DrawGlowButtonFace(bitmap->Canvas(), TRect(0, 0, 50, 24), face, size);
    const TColor darker = TColor(0xE6E6E6);
    // Rows 5 and 18 fall in the upper and lower halves, so both must be shaded; column 45 lies in
    // the drop-down part, which starts at 50 - 14 = 36.
    EXPECT_EQ(PixelAt(*bitmap, 10, 5), c.MainDark ? darker : clWhite) << c.DownPart;
    EXPECT_EQ(PixelAt(*bitmap, 10, 18), c.MainDark ? darker : clWhite) << c.DownPart;
    EXPECT_EQ(PixelAt(*bitmap, 45, 18), c.MainDark ? clWhite : darker) << c.DownPart;
    if (c.DownPart == 2) SavePng(*bitmap, "toolbars-glowface-split.png");
  }
}

TEST(GlowButtonFace, MeasuringFillsTheSizeAndDrawsNoCaption) {
  auto bitmap = WhiteBitmap(120, 30);
  TFont font;
  font.SetColor(clBlack);
  TGlowFace face;
  face.Caption = u"Measure me";
  face.Font = &font;
  face.Transparent = true;
  face.MeasureOnly = true;
  face.AntiAlias = aaNone;
  TSize size{};
  DrawGlowButtonFace(bitmap->Canvas(), TRect(0, 0, 120, 30), face, size);
  // TextWidth measures with the canvas's font, so the canvas needs the face's font before the two
  // widths can be compared.
  bitmap->Canvas()->Font()->Assign(font);
  EXPECT_EQ(size.cx, bitmap->Canvas()->TextWidth(u"Measure me") + 2);
  EXPECT_GT(size.cy, 2);
  for (int y = 0; y < 30; ++y) EXPECT_EQ(InkCount(*bitmap, y, 0, 120), 0) << y;
  face.MeasureOnly = false;
  DrawGlowButtonFace(bitmap->Canvas(), TRect(0, 0, 120, 30), face, size);
  SavePng(*bitmap, "toolbars-glowface-caption.png");
  // The same face with the flag cleared leaves ink in the middle row, so the empty rows above are
  // due to MeasureOnly and not to an undrawable caption.
  EXPECT_GT(InkCount(*bitmap, 15, 0, 120), 0);
}
