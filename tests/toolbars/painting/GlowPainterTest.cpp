// The mirror-gradient area and the parts of a glow face, drawn on white
// bitmaps, saved as PNG and probed where nothing is anti-aliased.
#include <gtest/gtest.h>

#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/painting/VadToolBarPaintGlow.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::SavePng;
using toolbar_tests::WhiteBitmap;

TEST(MirrorGradient, HalvesAndTheColourOnlyCase) {
  auto bitmap = WhiteBitmap(100, 30);
  TCanvas* canvas = bitmap->Canvas();
  // With the other colours clNone, red fills the whole height and no split is seen; rows 0 and 19
  // also show that no border is drawn.
  DrawMirrorGradientRect(canvas, TRect(0, 0, 40, 20), 9, clRed, clNone, clNone, clNone, clNone, 0);
  DrawMirrorGradientRect(canvas, TRect(50, 0, 90, 20), 9, clRed, clNone, clBlue, clNone, clBlack, 0);
  SavePng(*bitmap, "toolbars-mirror-gradient.png");
  for (int y : {0, 10, 19}) EXPECT_EQ(PixelAt(*bitmap, 20, y), clRed) << y;
  EXPECT_EQ(PixelAt(*bitmap, 20, 20), clWhite);
  EXPECT_EQ(PixelAt(*bitmap, 70, 5), clRed);
  EXPECT_EQ(PixelAt(*bitmap, 70, 15), clBlue);
  // The border: (L, T, w - 1, h - 1) as a path.
  EXPECT_EQ(PixelAt(*bitmap, 70, 0), clBlack);
  // The border's right side is the last column inside the rectangle: 50 + 40 - 1 = 89.
  EXPECT_EQ(PixelAt(*bitmap, 89, 10), clBlack);
}

TEST(GlowFace, HalvesPaintTheirBaseAndGradientOnlyWithBothColours) {
  auto bitmap = WhiteBitmap(100, 30);
  {
    // The block ends before the PNG is saved and the pixels are read, because GDI+ may hold back
    // drawing until its graphics object is flushed or destroyed.
    TGPGraphics graphics(bitmap->Canvas()->Handle());
    DrawRadialGlowEx(&graphics, TRect(0, 0, 30, 20), clRed, clNone, ggVertical, true);
    DrawRadialGlowEx(&graphics, TRect(35, 0, 65, 20), clNone, clBlue, ggRadial, false);
    DrawRadialGlowEx(&graphics, TRect(70, 0, 100, 20), clWhite, clBlack, ggVertical, true);
  }
  SavePng(*bitmap, "toolbars-glow-halves.png");
  for (int y : {0, 10, 19}) EXPECT_EQ(PixelAt(*bitmap, 15, y), clRed) << y;
  for (int y : {0, 10, 19}) EXPECT_EQ(PixelAt(*bitmap, 50, y), clBlue) << y;
  // A TColor keeps red in its low byte, and grey has the same value in all three, so one byte is
  // enough. Limits replace exact values since a gradient is sampled inside the first and last
  // rows, not at its ends.
  EXPECT_GT(PixelAt(*bitmap, 85, 0) & 0xFF, 0xE0);
  EXPECT_LT(PixelAt(*bitmap, 85, 19) & 0xFF, 0x20);
}

TEST(GlowFace, FramesByPlaceInAGroupAndArrows) {
  auto bitmap = WhiteBitmap(120, 30);
  {
    TGPGraphics graphics(bitmap->Canvas()->Handle());
    DrawGlowFrameLeft(&graphics, clBlack, 2, 2, 30, 20, 3);
    DrawGlowFrameMiddle(&graphics, clBlack, 40, 2, 20, 20, false);
    DrawGlowFrameRight(&graphics, clBlack, 70, 2, 20, 20, 3, true);
    DrawGlowFocusFrame(&graphics, clBlack, 95, 2, 20, 20, 3);
  }
  DrawGlowDropDownArrow(bitmap->Canvas(), TPoint(10, 25), clBlack, clRed, true);
  DrawGlowDropDownArrow(bitmap->Canvas(), TPoint(40, 23), clBlack, clRed, false);
  DrawGrabberArrow(bitmap->Canvas(), TPoint(70, 25), clBlue);
  SavePng(*bitmap, "toolbars-glow-frames.png");
  EXPECT_EQ(PixelAt(*bitmap, 20, 2), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 2, 12), clBlack);
  // The middle button's right edge 5 % darker, its separator a light grey inset by 2.
  EXPECT_EQ(PixelAt(*bitmap, 32, 12), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 60, 12), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 40, 12), TColor(0xE6E6E6));
  // The inset of 2 makes the separator start at row 2 + 2 = 4, so row 3 is still white; the last
  // button's separator already covers that row.
  EXPECT_EQ(PixelAt(*bitmap, 40, 3), clWhite);
  EXPECT_EQ(PixelAt(*bitmap, 50, 2), clBlack);
  // The last button's separator in the hot colour, full height.
  EXPECT_EQ(PixelAt(*bitmap, 70, 3), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 90, 12), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 12, 25), clBlack);
  // From (10, 25) the arrow narrows to its tip at (12, 27); the second colour shows below the tip
  // and beside the narrower second row.
  EXPECT_EQ(PixelAt(*bitmap, 12, 27), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 12, 28), clRed);
  EXPECT_EQ(PixelAt(*bitmap, 10, 26), clRed);
  EXPECT_EQ(PixelAt(*bitmap, 42, 25), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 43, 25), clRed);
  EXPECT_EQ(PixelAt(*bitmap, 72, 27), clBlue);
}
