// The shared painters drawn on white bitmaps, saved as PNG for looking at and
// checked by pixel probes where nothing is anti-aliased.
#include <gtest/gtest.h>

#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "tests/toolbars/support/ToolBarsFixture.h"
#include "toolbars/painting/VadToolBarPaint.h"

using namespace vad_toolbar;
using toolbar_tests::PixelAt;
using toolbar_tests::SavePng;
using toolbar_tests::WhiteBitmap;

namespace {

// The match is exact, so even the faintest tint counts as painted.
bool IsWhite(TBitmap& bitmap, int x, int y) { return PixelAt(bitmap, x, y) == clWhite; }

}  // namespace

TEST(AlphaGradients, FadeRightPaintsColumnsAndStrips) {
  auto bitmap = WhiteBitmap(100, 45);
  HDC dc = bitmap->Canvas()->Handle();
  // Over 100 columns the full part is 60 wide, then 18 strips of 2 lose 12 alpha each: strip 3 at
  // x = 66 has 255 - 36 = 219, and strip 17, the last, at x = 94 still has 51.
  FillAlphaGradientFadeRight(dc, TRect(0, 0, 100, 9), clBlack, 255, 255);
  FillAlphaGradientFadeRight(dc, TRect(0, 15, 100, 24), clBlack, 30, 255);
  // What the fourth and sixteenth strips of the second fade must match.
  FillAlphaGradient(dc, TRect(0, 30, 10, 39), clBlack, 0, 255 - 3 * 12);
  FillAlphaGradient(dc, TRect(20, 30, 30, 39), clBlack, 0, 255 - 15 * 12);
  SavePng(*bitmap, "toolbars-fade-right.png");
  // Columns 0..59 fully, strips from 60 in steps of 2 fading out, 96..99 untouched.
  for (int x : {0, 30, 59}) EXPECT_EQ(PixelAt(*bitmap, x, 0), clBlack) << x;
  EXPECT_EQ(PixelAt(*bitmap, 60, 0), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 61, 0), clBlack);
  EXPECT_NE(PixelAt(*bitmap, 62, 0), clBlack);
  EXPECT_FALSE(IsWhite(*bitmap, 62, 0));
  for (int strip = 1; strip < 18; ++strip) {
    const int x = 60 + 2 * strip;
    EXPECT_EQ(PixelAt(*bitmap, x, 0), PixelAt(*bitmap, x + 1, 0)) << x;
    EXPECT_GT(PixelAt(*bitmap, x, 0) & 0xFF, PixelAt(*bitmap, x - 2, 0) & 0xFF) << x;
  }
  for (int x = 96; x < 100; ++x) EXPECT_TRUE(IsWhite(*bitmap, x, 0)) << x;
  // R's height plus one row.
  EXPECT_FALSE(IsWhite(*bitmap, 10, 9));
  EXPECT_TRUE(IsWhite(*bitmap, 10, 10));
  // Top alpha 30: the fourth strip on starts at alpha 0.
  for (int y : {15, 20, 24}) {
    // Column 66 is strip 3 and column 90 is strip 15. The references have the same height and lie
    // 15 rows lower, hence y + 15; their top alpha is 0 because 30 - 36 is already negative and is
    // held at 0.
    EXPECT_EQ(PixelAt(*bitmap, 66, y), PixelAt(*bitmap, 5, y + 15)) << y;
    EXPECT_EQ(PixelAt(*bitmap, 90, y), PixelAt(*bitmap, 25, y + 15)) << y;
  }
  // Strip 2 at x = 64 still begins with alpha 30 - 24 = 6, so its top row differs from a reference
  // that begins at 0.
  EXPECT_NE(PixelAt(*bitmap, 64, 15), PixelAt(*bitmap, 5, 30));
}

TEST(AlphaGradients, RowCountsOfTheFillsAndFrame) {
  auto bitmap = WhiteBitmap(60, 40);
  HDC dc = bitmap->Canvas()->Handle();
  FillAlphaGradient(dc, TRect(0, 0, 10, 10), clBlue, 255, 255);
  FillFadeGradient(dc, TRect(20, 0, 30, 10), clBlack);
  FillTwoColorAlphaGradient(dc, TRect(40, 0, 50, 10), clRed, clBlue, 255, 255);
  FillAlphaGradientFramed(dc, TRect(10, 20, 40, 30), clLime, clRed);
  SavePng(*bitmap, "toolbars-alpha-fills.png");
  struct Probe {
    const char* What;
    int X, Y;
    bool White;
  };
  // The two fills with explicit alphas also paint row B, whereas FillFadeGradient stops at B - 1,
  // so each lower edge is probed on both sides.
  for (const Probe& p : {Probe{"FillAlphaGradient last row B", 5, 10, false}, Probe{"below it", 5, 11, true},
                         Probe{"right edge excluded", 10, 5, true}, Probe{"FillFadeGradient row B - 1", 25, 9, false},
                         Probe{"FillFadeGradient row B", 25, 10, true}, Probe{"two colours last row", 45, 10, false},
                         Probe{"two colours below", 45, 11, true}})
    EXPECT_EQ(IsWhite(*bitmap, p.X, p.Y), p.White) << p.What;
  // Red at the top, blue at the bottom (sampled at pixel centres, so nearly).
  EXPECT_GT(PixelAt(*bitmap, 45, 0) & 0xFF, 0xE0);
  EXPECT_GT(PixelAt(*bitmap, 45, 10) >> 16 & 0xFF, 0xE0);
  EXPECT_EQ(PixelAt(*bitmap, 5, 5), clBlue);
  // The fade starts almost white and ends half dark.
  EXPECT_GT(PixelAt(*bitmap, 25, 0) & 0xFF, 240);
  EXPECT_LT(PixelAt(*bitmap, 25, 9) & 0xFF, 140);
}

TEST(BandedGradient, StepsAndBands) {
  auto bitmap = WhiteBitmap(60, 40);
  TCanvas* canvas = bitmap->Canvas();
  // With 0 steps the area is filled in the first colour alone, so no blue may appear.
  DrawGradient(canvas, clRed, clBlue, 0, TRect(0, 0, 60, 10), false);
  DrawGradient(canvas, clLime, clLime, 4, TRect(0, 12, 60, 20), true);
  DrawGradient(canvas, clBlack, clWhite, 4, TRect(0, 22, 40, 30), true);
  SavePng(*bitmap, "toolbars-banded-gradient.png");
  for (int y : {0, 5, 9}) EXPECT_EQ(PixelAt(*bitmap, 30, y), clRed) << y;
  for (int x : {0, 20, 40, 59}) EXPECT_EQ(PixelAt(*bitmap, x, 15), clLime) << x;
  // Four bands over 39 pixels: band i starts at Round(i * 9.75).
  EXPECT_EQ(PixelAt(*bitmap, 5, 25), clBlack);
  // Band i lies i quarters of the way to white: 63.75, 127.5 and 191.25 round to 0x40, 0x80 and
  // 0xBF, and white itself is not reached. The bands start at 0, 10, 20 and 29, so each probe lies
  // inside one.
  EXPECT_EQ(PixelAt(*bitmap, 12, 25), TColor(0x404040));
  EXPECT_EQ(PixelAt(*bitmap, 22, 25), TColor(0x808080));
  EXPECT_EQ(PixelAt(*bitmap, 32, 25), TColor(0xBFBFBF));
}

TEST(Glyphs, WindowButtonGlyphsAndBevels) {
  auto bitmap = WhiteBitmap(120, 40);
  TCanvas* canvas = bitmap->Canvas();
  DrawCloseGlyph(canvas, TRect(0, 0, 16, 16), clBlack, 1);
  DrawMinimizeGlyph(canvas, TRect(20, 0, 36, 16), clBlack, true);
  DrawMaximizeGlyph(canvas, TRect(40, 0, 56, 16), clBlack, true);
  DrawRestoreGlyph(canvas, TRect(60, 0, 76, 16), clBlack, true);
  DrawMinimizeGlyph(canvas, TRect(80, 0, 96, 16), clBlack, false);
  DrawMaximizeGlyph(canvas, TRect(100, 0, 116, 16), clBlack, false);
  DrawBevelLines(canvas, TPoint(10, 30), TPoint(60, 30), false, false);
  DrawBevelLines(canvas, TPoint(80, 20), TPoint(80, 38), true, true);
  SavePng(*bitmap, "toolbars-glyphs.png");
  // s = 10, x0 = L + 3, y0 = T + 3.
  EXPECT_EQ(PixelAt(*bitmap, 2 + 5, 2 + 5), clBlack);  // the close cross meets at its centre
  EXPECT_EQ(PixelAt(*bitmap, 23, 10), clBlack);        // minimize: rows y0 + s - 3 and - 2
  // The bar runs from x0 = 23 to x0 + s - 1 = 32 in rows 10 and 11, so the two probes take
  // opposite ends and row 12 must be free.
  EXPECT_EQ(PixelAt(*bitmap, 32, 11), clBlack);
  EXPECT_TRUE(IsWhite(*bitmap, 28, 12));
  EXPECT_EQ(PixelAt(*bitmap, 48, 5), clBlack);  // maximize: three top rows
  EXPECT_TRUE(IsWhite(*bitmap, 48, 6));
  EXPECT_EQ(PixelAt(*bitmap, 43, 9), clBlack);  // and its left side
  EXPECT_EQ(PixelAt(*bitmap, 73, 5), clBlack);  // restore: the back window's right side
  EXPECT_EQ(PixelAt(*bitmap, 80, 3), clBlack);  // small minimize: two columns of 6
  EXPECT_EQ(PixelAt(*bitmap, 81, 5), clBlack);
  EXPECT_TRUE(IsWhite(*bitmap, 80, 6));
  EXPECT_EQ(PixelAt(*bitmap, 108, 3), clBlack);                         // small maximize: columns Rt - 8 and Rt - 9
  // clBtnShadow stands for a system colour, not an RGB value, so ColorToRGB has to resolve it
  // before it can match a pixel.
  EXPECT_EQ(PixelAt(*bitmap, 9, 31), TColor(ColorToRGB(clBtnShadow)));  // sunken: shadow first
  EXPECT_EQ(PixelAt(*bitmap, 30, 29), TColor(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(PixelAt(*bitmap, 79, 25), clWhite);
}

TEST(Outlines, PathsOfTheOutlineRoutines) {
  auto bitmap = WhiteBitmap(80, 30);
  {
    TGPGraphics graphics(bitmap->Canvas()->Handle());
    TGPPen pen(0xFF000000, 1);
    DrawGPRectPath(&graphics, &pen, 2, 2, 20, 10);
    // The last two numbers are extents, not an end point: the line runs from (30, 2) to (50, 2),
    // which is why column 40 is black.
    DrawGPLine(&graphics, &pen, 30, 2, 20, 0);
    DrawGPRoundRect(&graphics, &pen, 30, 8, 30, 15, 3);
  }
  DrawGPRectangle(nullptr, bitmap->Canvas(), clRed, TRect(2, 16, 22, 26));
  DrawDropDownArrow(nullptr, bitmap->Canvas(), clBlue, TPoint(65, 5));
  // Neither target is given, so the call has nothing to draw on; the check is that it returns.
  DrawGPRectangle(nullptr, nullptr, clRed, TRect(0, 0, 5, 5));
  SavePng(*bitmap, "toolbars-outlines.png");
  EXPECT_EQ(PixelAt(*bitmap, 10, 2), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 22, 7), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 40, 2), clBlack);
  EXPECT_EQ(PixelAt(*bitmap, 45, 8), clBlack);
  EXPECT_TRUE(IsWhite(*bitmap, 45, 15));
  EXPECT_GT(PixelAt(*bitmap, 67, 5) >> 16 & 0xFF, 0xC0);
  EXPECT_LT(PixelAt(*bitmap, 67, 5) & 0xFF, 0x80);
  EXPECT_FALSE(IsWhite(*bitmap, 10, 16));
}

TEST(VerticalText, HotKeyUnderlineFollowsTheMarkers) {
  struct Case {
    const char16_t* Text;
    bool Underlined;
  };
  for (const Case& c : {Case{u"&File", true}, Case{u"Fi&le", true}, Case{u"&&File", false}, Case{u"File&", false}}) {
    auto bitmap = WhiteBitmap(80, 60);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Font()->SetColor(clRed);
    canvas->Brush()->SetStyle(bsClear);
    const int h = canvas->TextHeight(u"File");
    // The text's height is added to the origin so that the underline lands in column 11 whatever
    // the font: h + 10 less h, plus 1.
    DrawVerticalHotKeyText(canvas, c.Text, TPoint(h + 10, 5));
    bool found = false;
    // The row depends on which letter is marked, the first in &File and the third in Fi&le, so the
    // whole column is searched. A doubled & is a literal one, and a trailing & has no letter to
    // underline.
    for (int y = 0; y < 60; ++y) found = found || PixelAt(*bitmap, 11, y) == clRed;
    EXPECT_EQ(found, c.Underlined) << StringToUtf8(c.Text);
  }
}

TEST(Images, ColourKeysAndThePngException) {
  TBitmap bmp;
  bmp.SetSize(8, 8);
  bmp.Canvas()->Brush()->SetColor(clLime);
  bmp.Canvas()->FillRect(TRect(0, 0, 8, 8));
  bmp.Canvas()->Brush()->SetColor(clRed);
  bmp.Canvas()->FillRect(TRect(2, 2, 6, 6));
  TPngImage png;
  png.Assign(bmp);
  auto bitmap = WhiteBitmap(40, 20);
  // Lime at the corner is the key, so (2, 2) stays white, while (5, 5) shows source pixel (3, 3),
  // inside the red square of 2 to 5.
  DrawGraphicImage(nullptr, bitmap->Canvas(), TPoint(2, 2), &bmp, true);
  DrawGraphicImage(nullptr, bitmap->Canvas(), TPoint(20, 2), &png, true);
  TImageList images(nullptr);
  images.SetSize(8, 8);
  images.Add(&bmp, nullptr);
  DrawImageListImage(nullptr, bitmap->Canvas(), TPoint(30, 10), &images, 0, true);
  // An index of -1 and a null list must both draw nothing. Column 4 would cross source column 2,
  // whose rows 2 to 5 are red and not keyed out, so a stray image would be seen.
  DrawImageListImage(nullptr, bitmap->Canvas(), TPoint(2, 12), &images, -1, true);
  DrawImageListImage(nullptr, bitmap->Canvas(), TPoint(2, 12), nullptr, 0, true);
  SavePng(*bitmap, "toolbars-images.png");
  // A bitmap is keyed on its top-left pixel; a PNG keeps every pixel.
  EXPECT_TRUE(IsWhite(*bitmap, 2, 2));
  EXPECT_EQ(PixelAt(*bitmap, 5, 5), clRed);
  EXPECT_EQ(PixelAt(*bitmap, 20, 2), clLime);
  EXPECT_EQ(PixelAt(*bitmap, 23, 5), clRed);
  // The list image is keyed on its bottom-left pixel.
  EXPECT_TRUE(IsWhite(*bitmap, 30, 10));
  EXPECT_EQ(PixelAt(*bitmap, 33, 13), clRed);
  for (int y = 12; y < 20; ++y) EXPECT_TRUE(IsWhite(*bitmap, 4, y));
}
