/*
 * Exercises the GDI+ wrapper classes and helper functions through small in-memory bitmaps, judging
 * results by the returned status, the native handle or a pixel read back. The GDI+ fixtures start
 * the layer in SetUp and shut it down in TearDown, while the plain helper tests use no fixture.
 * The text and gradient fixtures add a bitmap with a graphics bound to it, so a test draws through
 * the graphics and checks through the bitmap. Colours passed to the wrapper are ARGB, but the font
 * and fill parameters take COLORREF values with red in the low byte.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "graphics/VadGDIP.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Streams.h"

class VadGDIPTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGdiplusLayer(); }
  void TearDown() override {
    // Clears simulated failures that a test left pending, so they can't strike the allocations of
    // the next test.
    GdipSetAllocFailures(0);
    ShutdownGdiplusLayer();
  }
};

// The failure status is sticky: a null pen makes DrawLine fail, and the successful Clear after it
// does not overwrite that. Reading the status hands it out once and resets it to Ok, which is why
// the second read differs from the first.
TEST_F(VadGDIPTest, GetLastStatusReturnsAndClears) {
  TGPBitmap bitmap(8, 8);
  TGPGraphics graphics(&bitmap);
  ASSERT_EQ(graphics.GetLastStatus(), Ok);
  EXPECT_EQ(graphics.DrawLine(nullptr, 0, 0, 1, 1), InvalidParameter);
  EXPECT_EQ(graphics.Clear(0xFFFFFFFF), Ok);  // success leaves the failure remembered
  EXPECT_EQ(graphics.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(graphics.GetLastStatus(), Ok);

  // The determinant is 1 * 4 - 2 * 2 = 0, so no inverse exists. The matrix keeps its own status
  // with the same read-and-clear behaviour as the graphics.
  TGPMatrix singular(1, 2, 2, 4, 0, 0);
  EXPECT_EQ(singular.Invert(), InvalidParameter);
  EXPECT_EQ(singular.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(singular.GetLastStatus(), Ok);
}

TEST_F(VadGDIPTest, FailedCreationKeepsANullHandleAndItsStatus) {
  // The negative width makes the native creation fail. The constructor does not throw, so a caller
  // learns of it from the null handle or from lastResult, and a later setter still answers with a
  // status.
  TGPPen pen(0xFF000000, -1.0f);
  EXPECT_EQ(pen.nativePen, nullptr);
  EXPECT_EQ(pen.lastResult, InvalidParameter);
  EXPECT_EQ(pen.SetDashStyle(DashStyleDot), InvalidParameter);

  // Unlike the pen, a graphics built on a null image reports Ok although it has no handle, so the
  // status alone does not reveal this case. The cast selects the image constructor, since a bare
  // nullptr does not name a type.
  TGPGraphics noImage(static_cast<TGPImage*>(nullptr));
  EXPECT_EQ(noImage.nativeGraphics, nullptr);
  EXPECT_EQ(noImage.GetLastStatus(), Ok);

  TGPBrush empty;
  EXPECT_EQ(empty.lastResult, NotImplemented);
  // Only the base brush is unimplemented; the empty kinds are merely without a handle yet.
  TGPSolidBrush solid;
  TGPHatchBrush hatch;
  TGPTextureBrush texture;
  TGPLinearGradientBrush linear;
  // The casts give the four different brush classes one common type, which the braced list needs
  // for its element type to be deduced.
  for (const TGPBrush* brush : {static_cast<TGPBrush*>(&solid), static_cast<TGPBrush*>(&hatch),
                                static_cast<TGPBrush*>(&texture), static_cast<TGPBrush*>(&linear)}) {
    EXPECT_EQ(brush->lastResult, Ok);
    EXPECT_EQ(brush->nativeBrush, nullptr);
  }
}

TEST_F(VadGDIPTest, AllocationRetriesOnceAfterStartingAgain) {
  // One simulated failure uses up the first attempt, and the retry after restarting the layer
  // succeeds. With two failures the retry fails as well and std::bad_alloc leaves the constructor.
  GdipSetAllocFailures(1);
  auto brush = std::make_unique<TGPSolidBrush>(0xFF102030);
  EXPECT_EQ(brush->lastResult, Ok);
  GdipSetAllocFailures(2);
  EXPECT_THROW(std::make_unique<TGPSolidBrush>(0xFF102030), std::bad_alloc);
}

// Quality is held to 0..100 before it is stored: 150 becomes 100, -5 becomes 0 and 42 passes
// unchanged.
TEST_F(VadGDIPTest, QualityParametersAreClamped) {
  struct Case {
    int asked;
    uint32_t stored;
  };
  for (const Case& c : {Case{150, 100}, Case{-5, 0}, Case{42, 42}}) {
    TQualityEncoderParams params;
    BuildQualityEncoderParams(c.asked, params);
    // Stops the test here if the count is wrong, because the checks below index the first
    // parameter.
    ASSERT_EQ(params.Params.Count, 1u);
    EXPECT_EQ(params.Params.Parameter[0].Guid, EncoderQuality);
    EXPECT_EQ(params.Params.Parameter[0].Type, static_cast<uint32_t>(EncoderParameterValueTypeLong));
    EXPECT_EQ(*static_cast<uint32_t*>(params.Params.Parameter[0].Value), c.stored);
  }
}

TEST_F(VadGDIPTest, EncoderLookupByImageType) {
  CLSID clsid{};
  // GIF is looked up while clsid is still zero, so the zero afterwards shows that no encoder was
  // delivered for it.
  FindImageEncoderCLSID(itGIF, clsid);
  EXPECT_EQ(clsid, CLSID{});
  for (TImageType type : {itPNG, itBMP, itJPEG, itTIFF}) {
    FindImageEncoderCLSID(type, clsid);
    EXPECT_NE(clsid, CLSID{}) << "type " << int(type);
  }
}

TEST_F(VadGDIPTest, SavedImageReloadsWithItsFormat) {
  TGPBitmap bitmap(3, 2);
  // Marks the last column and last row of the 3 x 2 image, so swapped or shifted coordinates after
  // the round trip would show up.
  ASSERT_EQ(bitmap.SetPixel(2, 1, 0xFF00FF00), Ok);
  CLSID png{};
  FindImageEncoderCLSID(itPNG, png);
  TMemoryStream stream;
  ASSERT_EQ(bitmap.Save(&stream, png), Ok);
  // Rewinds the stream, since saving has moved its position and the load must begin at the first
  // byte of the PNG.
  stream.SetPosition(0);
  // The caller owns the returned bitmap. Its lastResult is checked before its properties because a
  // failed load is reported there.
  std::unique_ptr<TGPBitmap> loaded(TGPBitmap::FromStream(&stream));
  ASSERT_EQ(loaded->lastResult, Ok);
  EXPECT_EQ(loaded->GetFormat(), ifPNG);
  EXPECT_EQ(loaded->GetWidth(), 3u);
  EXPECT_TRUE(loaded->HasAlphaChannel());
  EXPECT_FALSE(loaded->HasPalette());
  EXPECT_EQ(loaded->GetPixelDepth(), 32);
  ARGB color = 0;
  ASSERT_EQ(loaded->GetPixel(2, 1, color), Ok);
  EXPECT_EQ(color, 0xFF00FF00u);
}

TEST_F(VadGDIPTest, SurroundColoursBookkeeping) {
  TGPGraphicsPath path;
  ASSERT_EQ(path.AddEllipse(0, 0, 10, 10), Ok);
  TGPPathGradientBrush brush(&path);
  const int points = brush.GetPointCount();
  ASSERT_GT(points, 0);
  ARGB colors[2] = {0xFF0000FF, 0xFF00FF00};
  // The count claims one colour more than the path has points, while the array holds only two. The
  // call therefore has to refuse on the count before reading the colours, and it leaves the count
  // as it was.
  int count = points + 1;
  EXPECT_EQ(brush.SetSurroundColors(colors, count), InvalidParameter);
  EXPECT_EQ(count, points + 1);
  EXPECT_EQ(brush.SetSurroundColors(nullptr, count), InvalidParameter);
  count = 2;
  ASSERT_EQ(brush.SetSurroundColors(colors, count), Ok);
  EXPECT_EQ(count, 2);
  ARGB back[2] = {};
  // The brush now holds two colours, so room for one is refused with InsufficientBuffer rather
  // than filled in part.
  int room = 1;
  EXPECT_EQ(brush.GetSurroundColors(back, room), InsufficientBuffer);
  room = 2;
  ASSERT_EQ(brush.GetSurroundColors(back, room), Ok);
  EXPECT_EQ(back[1], 0xFF00FF00u);
}

TEST_F(VadGDIPTest, RotateAtTurnsAroundTheCentre) {
  // The matrix starts as identity, where appending and prepending a rotation give the same result.
  // The point (20, 10) lies 10 to the right of the centre (10, 10), and with y pointing down a
  // turn by 90 degrees puts it 10 below, at (10, 20).
  for (MatrixOrder order : {MatrixOrderAppend, MatrixOrderPrepend}) {
    TGPMatrix matrix;
    ASSERT_EQ(matrix.RotateAt(90, BuildPointF(10, 10), order), Ok);
    TGPPointF point = BuildPointF(20, 10);
    ASSERT_EQ(matrix.TransformPoints(&point), Ok);
    EXPECT_NEAR(point.X, 10, 1e-4) << "order " << order;
    EXPECT_NEAR(point.Y, 20, 1e-4) << "order " << order;
  }
}

TEST_F(VadGDIPTest, FontOfAnUnknownFamilyFallsBackToSansSerif) {
  // Asking for the family itself reports that it is missing, whereas a font created by the same
  // name succeeds on a substitute. Code that must know whether a family is installed has to ask
  // the family, not the font.
  TGPFontFamily missing(u"No Such Family");
  EXPECT_EQ(missing.lastResult, FontFamilyNotFound);
  TGPFont font(u"No Such Family", 10);
  EXPECT_EQ(font.lastResult, Ok);
  EXPECT_NE(font.nativeFont, nullptr);
  EXPECT_EQ(TGPFontFamily::GenericSansSerif(), TGPFontFamily::GenericSansSerif());
}

TEST_F(VadGDIPTest, ClipExcludeThroughTheWrapper) {
  TGPBitmap bitmap(6, 1);
  TGPGraphics graphics(&bitmap);
  TGPSolidBrush black(0xFF000000);
  ASSERT_EQ(graphics.Clear(0xFFFFFFFF), Ok);
  // Cuts columns 2 and 3 out of the six. The fill then covers the whole width, so pixel 1 turns
  // black while pixel 2 keeps the white of the earlier Clear.
  ASSERT_EQ(graphics.ExcludeClip(BuildRectF(2, 0, 2, 1)), Ok);
  ASSERT_EQ(graphics.FillRectangle(&black, BuildRectF(0, 0, 6, 1)), Ok);
  ARGB inside = 0;
  ARGB hole = 0;
  ASSERT_EQ(bitmap.GetPixel(1, 0, inside), Ok);
  ASSERT_EQ(bitmap.GetPixel(2, 0, hole), Ok);
  EXPECT_EQ(inside, 0xFF000000u);
  EXPECT_EQ(hole, 0xFFFFFFFFu);
}

TEST(VadGDIPHelpers, ArgbBuilders) {
  EXPECT_EQ(BuildARGB(0x80, 1, 2, 3), 0x80010203u);
  EXPECT_EQ(BuildOpaqueARGB(0xAA, 0xBB, 0xCC), 0xFFAABBCCu);
  EXPECT_EQ(ARGBRed(0x12345678), 0x34);
  EXPECT_EQ(ARGBGreen(0x12345678), 0x56);
  EXPECT_EQ(ARGBBlue(0x12345678), 0x78);
}

TEST(VadGDIPHelpers, ColoursResolveSystemColours) {
  // A COLORREF has red in its lowest byte, so 0x00332211 means red 0x11, green 0x22 and blue 0x33.
  // The conversion swaps red and blue and puts the alpha on top, giving 0x80112233.
  EXPECT_EQ(ColorToARGB(0x80, 0x00332211), 0x80112233u);
  const COLORREF window = GetSysColor(5);  // the window background
  // The high byte 0xFF marks a system colour, whose index is in the low bits. Index 5 must
  // therefore resolve to what GetSysColor(5) returned above.
  EXPECT_EQ(ColorToOpaqueARGB(static_cast<int32_t>(0xFF000005u)),
            BuildOpaqueARGB(GetRValue(window), GetGValue(window), GetBValue(window)));
}

TEST(VadGDIPHelpers, DpiScaleAt96And120) {
  // The screen density outlives this test, so it is saved here and put back at the end. The checks
  // in between use EXPECT rather than ASSERT, which lets a failed one still reach the restore.
  const int before = ScreenPixelsPerInch();
  SetScreenPixelsPerInch(120);
  // The scale is the density divided by 96, so 120 gives 1.25, and with scaling switched off it
  // stays 1. LastDPIScale returns the result of the most recent calculation, which makes the order
  // of these calls matter.
  EXPECT_FLOAT_EQ(CalcDPIScale(false, nullptr), 1.0f);
  EXPECT_FLOAT_EQ(CalcDPIScale(true, nullptr), 1.25f);
  EXPECT_FLOAT_EQ(LastDPIScale(), 1.25f);
  SetScreenPixelsPerInch(96);
  EXPECT_FLOAT_EQ(CalcDPIScale(true, nullptr), 1.0f);
  SetScreenPixelsPerInch(before);
}

class VadGDIPTextTest : public VadGDIPTest {
 protected:
  TGPFontSpec font_{u"Arial", 10, 0, 0x000000FF};  // red
  TGPBitmap bitmap_{120, 40};
  // Must stay declared after bitmap_, because members are built in declaration order and this one
  // takes the bitmap's address.
  TGPGraphics graphics_{&bitmap_};

  // Counts pixels with a non-zero alpha. This relies on the bitmap starting out fully transparent,
  // so a test that uses it must not clear the bitmap to an opaque colour first.
  int Inked() {
    int count = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 120; ++x) {
        ARGB color = 0;
        bitmap_.GetPixel(x, y, color);
        if ((color >> 24) != 0) ++count;
      }
    }
    return count;
  }
};

TEST_F(VadGDIPTextTest, CalcRectOnlyMeasures) {
  // The layout box bounds the measured height, so it is given room for a line.
  RECT rect{5, 5, 6, 105};
  // With the calculate flag the call writes the measured size into rect and paints nothing. The
  // returned height matches the adjusted rectangle.
  const int height = graphics_.DrawText(u"Hello", 5, rect, font_, DT_CALCRECT_FLAG, clNoneColor);
  EXPECT_EQ(Inked(), 0);
  EXPECT_GT(rect.right, 6);
  EXPECT_EQ(height, rect.bottom - rect.top);
  EXPECT_EQ(height, graphics_.TextHeight(u"Hello", font_));
  // The box is narrower than the GDI+ measure by the correction (2 + round(2 / 1.5) = 3 at 10 points).
  EXPECT_EQ(rect.right - rect.left, graphics_.TextWidth(u"Hello", font_) - 3);
}

TEST_F(VadGDIPTextTest, PlainDrawLeavesTheRectangleAlone) {
  RECT rect{2, 2, 100, 30};
  // Without the calculate flag the result is the height of the given rectangle, 30 - 2 = 28, and
  // not that of the text.
  EXPECT_EQ(graphics_.DrawText(u"Hello", 5, rect, font_, 0, clNoneColor), 28);
  EXPECT_EQ(rect.right, 100);
  EXPECT_GT(Inked(), 0);
}

TEST_F(VadGDIPTextTest, TrailingSpaceIsMeasuredAsALetter) {
  // GDI+ leaves trailing spaces out of its measure by default, so "ab " would come out as wide as
  // "ab". The wrapper measures the last space like an "i", hence the comparison with "abi".
  RECT withSpace{0, 0, 1, 1};
  RECT withLetter{0, 0, 1, 1};
  graphics_.DrawText(u"ab ", 3, withSpace, font_, DT_CALCRECT_FLAG, clNoneColor);
  graphics_.DrawText(u"abi", 3, withLetter, font_, DT_CALCRECT_FLAG, clNoneColor);
  EXPECT_EQ(withSpace.right, withLetter.right);
  RECT lone{0, 0, 1, 1};
  graphics_.DrawText(u" ", 1, lone, font_, DT_CALCRECT_FLAG, clNoneColor);
  RECT letter{0, 0, 1, 1};
  graphics_.DrawText(u"i", 1, letter, font_, DT_CALCRECT_FLAG, clNoneColor);
  EXPECT_LT(lone.right, letter.right);  // a lone space stays a space
  EXPECT_EQ(graphics_.TextWidth(u"", font_), 0);
}

// A length beyond the string counts only the string.
TEST_F(VadGDIPTextTest, LengthsBeyondTheStringAreClamped) {
  const String text = u"A caption longer than any short string";
  std::unique_ptr<TGPFont> font(TGPGraphics::MakeFont(font_));
  const TGPRectF layout = BuildRectF(0, 0, 1000, 100);
  TGPRectF exact{}, beyond{};
  ASSERT_EQ(graphics_.MeasureString(text, static_cast<int>(text.size()), font.get(), layout, exact), Ok);
  // Claims 40 characters more than the string has. Equal widths show that the excess adds nothing
  // to the measure; the DrawText and AddString calls below check the same rule.
  ASSERT_EQ(graphics_.MeasureString(text, static_cast<int>(text.size()) + 40, font.get(), layout, beyond), Ok);
  EXPECT_EQ(beyond.Width, exact.Width);
  RECT drawn{0, 0, 1, 40}, measured{0, 0, 1, 40};
  graphics_.DrawText(text, 500, drawn, font_, DT_CALCRECT_FLAG, clNoneColor);
  graphics_.DrawText(text, static_cast<int>(text.size()), measured, font_, DT_CALCRECT_FLAG, clNoneColor);
  EXPECT_EQ(drawn.right, measured.right);
  TGPFontFamily family(u"Arial");
  TGPGraphicsPath whole, clamped;
  ASSERT_EQ(whole.AddString(text, static_cast<int>(text.size()), &family, 0, 12, layout, nullptr), Ok);
  ASSERT_EQ(clamped.AddString(text, 1000, &family, 0, 12, layout, nullptr), Ok);
  EXPECT_EQ(clamped.GetPointCount(), whole.GetPointCount());
}

TEST_F(VadGDIPTextTest, MissingFamilyFallsBackToArial) {
  // Only the family is replaced: the requested style 1 must survive the fallback. MakeFont hands
  // over ownership, so the result goes straight into a unique_ptr.
  std::unique_ptr<TGPFont> font(TGPGraphics::MakeFont(TGPFontSpec{u"No Such Family", 9, 1, 0}));
  EXPECT_EQ(font->lastResult, Ok);
  INT style = 0;
  ASSERT_EQ(GdipGetFontStyle(font->nativeFont, &style), Ok);
  EXPECT_EQ(style, 1);
}

// FillGradientArea on a white 40 x 20 bitmap.
class FillGradientAreaTest : public VadGDIPTest {
 protected:
  TGPBitmap bitmap_{40, 20};
  TGPGraphics graphics_{&bitmap_};

  void SetUp() override {
    // The base SetUp has to run first, since clearing the bitmap needs the GDI+ layer started.
    VadGDIPTest::SetUp();
    graphics_.Clear(0xFFFFFFFF);
  }

  // Builds parameters that cover the whole bitmap and leaves the other fields at their defaults,
  // under which no border is painted. The graphics and a path set later are borrowed pointers and
  // must outlive the fill call.
  TAreaFillParams Params(TVadGradientType type) {
    TAreaFillParams p;
    p.Graphics = &graphics_;
    p.R = BuildRectF(0, 0, 40, 20);
    p.GradientType = type;
    p.ColorFrom = 0x0000FF;  // red
    p.ColorTo = 0xFF0000;    // blue
    return p;
  }

  ARGB Pixel(int x, int y) {
    ARGB color = 0;
    bitmap_.GetPixel(x, y, color);
    return color;
  }
};

TEST_F(FillGradientAreaTest, SolidAndHatchFills) {
  FillGradientArea(Params(gtSolid));
  EXPECT_EQ(Pixel(20, 10), 0xFFFF0000u);

  // The hatch is opaque and covers the earlier solid fill: ColorFrom gives the lines and ColorTo
  // the ground, so one cell has one red and seven blue columns.
  TAreaFillParams hatch = Params(gtHatch);
  hatch.HatchStyle = HatchStyleVertical;
  FillGradientArea(hatch);
  // A vertical hatch: one column of the 8-pixel cell is the foreground.
  int foreground = 0;
  int background = 0;
  for (int x = 0; x < 8; ++x) {
    const ARGB color = Pixel(x, 4);
    if (color == 0xFFFF0000u) ++foreground;
    if (color == 0xFF0000FFu) ++background;
  }
  EXPECT_EQ(foreground, 1);
  EXPECT_EQ(background, 7);
}

TEST_F(FillGradientAreaTest, HorizontalGradientRunsFromColourToColour) {
  FillGradientArea(Params(gtHorizontal));
  const ARGB left = Pixel(0, 10);
  const ARGB right = Pixel(39, 10);
  // The end columns are only near the pure colours, because a pixel shows the blend at its own
  // place within the gradient, so the checks use wide limits instead of exact values.
  EXPECT_GT(ARGBRed(left), 200);
  EXPECT_LT(ARGBBlue(left), 60);
  EXPECT_GT(ARGBBlue(right), 200);
  EXPECT_LT(ARGBRed(right), 60);
  EXPECT_EQ(Pixel(20, 0), Pixel(20, 19));  // constant down each column
}

TEST_F(FillGradientAreaTest, MirrorRepaintsTheTopRowInTheStartColour) {
  TAreaFillParams p = Params(gtVertical);
  p.Mirror = true;
  FillGradientArea(p);
  // The top row must equal the start colour exactly, which a blended row need not do. The bottom
  // row still ends near blue, so Mirror does not reverse the gradient.
  EXPECT_EQ(Pixel(20, 0), 0xFFFF0000u);
  EXPECT_GT(ARGBBlue(Pixel(20, 19)), 200);
}

TEST_F(FillGradientAreaTest, KindsWithoutAFillPaintOnlyTheBorder) {
  for (TVadGradientType type : {gtRadial, gtPath, gtNone, gtTexture}) {
    // All kinds share one bitmap, so the green border of the previous round has to be wiped before
    // the untouched pixels are checked.
    graphics_.Clear(0xFFFFFFFF);
    TAreaFillParams p = Params(type);
    FillGradientArea(p);
    EXPECT_EQ(Pixel(20, 10), 0xFFFFFFFFu) << type;
    EXPECT_EQ(Pixel(0, 0), 0xFFFFFFFFu) << type;

    // Moves the area inwards so that the left border falls on column 2. Pixel (2, 6) lies on that
    // edge and (15, 6) inside, where the white must remain.
    p.R = BuildRectF(2, 2, 30, 10);
    p.BorderColor = 0x00FF00;  // green
    FillGradientArea(p);
    EXPECT_EQ(Pixel(2, 6), 0xFF00FF00u) << type;
    EXPECT_EQ(Pixel(15, 6), 0xFFFFFFFFu) << type;
  }
}

TEST_F(FillGradientAreaTest, PathShapeIsFilledInsteadOfTheRectangle) {
  TGPGraphicsPath path;
  path.AddRectangle(BuildRectF(0, 0, 10, 20));
  TAreaFillParams p = Params(gtSolid);
  // R still spans all 40 columns, but with FillPath set the 10-wide path decides: column 5 is
  // painted and column 30 is not.
  p.Path = &path;
  p.FillPath = true;
  FillGradientArea(p);
  EXPECT_EQ(Pixel(5, 10), 0xFFFF0000u);
  EXPECT_EQ(Pixel(30, 10), 0xFFFFFFFFu);
}
