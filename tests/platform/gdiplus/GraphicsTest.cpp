/*
 * Checks the state a graphics carries (transform, page unit, clip, pixel offset, smoothing,
 * compositing quality) and how pens draw, by painting black on a white canvas. Most tests set that
 * state, call FillBlack and compare one row, which RowAt turns into '#' and '.', with an expected
 * string. Transforms and clips stay on the graphics, so the table-driven tests take a new canvas
 * for each case.
 */
#include "tests/platform/gdiplus/GdiplusFixture.h"

namespace {

constexpr ARGB kBlack = 0xFF000000;
constexpr ARGB kWhite = 0xFFFFFFFF;

}  // namespace

class GraphicsTest : public GdiplusTest {
 protected:
  // Which pixels of one row are painted (not white), as '#' and '.'.
  std::string RowAt(int y, int width) {
    std::string out;
    for (int x = 0; x < width; ++x) out += Pixel(x, y) == kWhite ? '.' : '#';
    return out;
  }
  void FillBlack(REAL x, REAL y, REAL w, REAL h) {
    GpSolidFill* brush = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(kBlack, &brush), Ok);
    // EXPECT carries on after a failure where ASSERT would return, so the brush is still deleted.
    EXPECT_EQ(GdipFillRectangle(graphics_, brush, x, y, w, h), Ok);
    GdipDeleteBrush(brush);
  }
};

TEST_F(GraphicsTest, FilledRectanglesCoverPixelsWhoseCentresAreInside) {
  Canvas(10, 3);
  // Pixel centres sit on whole coordinates by default: 2, 3, 4 and 5 are inside the span 2 to 6,
  // and 6 falls on the excluded right edge.
  FillBlack(2, 0, 4, 3);
  EXPECT_EQ(RowAt(1, 10), "..####....");
}

TEST_F(GraphicsTest, HalfPixelOffsetMovesTheGrid) {
  Canvas(10, 3);
  ASSERT_EQ(GdipSetPixelOffsetMode(graphics_, PixelOffsetModeHalf), Ok);
  // Centres are now at x + 0.5, so the span 2.5 to 6.5 takes in 2.5, 3.5, 4.5 and 5.5: the same
  // four pixels as without the offset at 2 to 6.
  FillBlack(2.5f, 0, 4, 3);
  EXPECT_EQ(RowAt(1, 10), "..####....");
}

TEST_F(GraphicsTest, WorldTransformsComposeInPrependAndAppendOrder) {
  struct Case {
    MatrixOrder order;
    std::string row;
  };
  // After a scale by 2, x = 1..2 moved by 1 lands on 3..5 when the move comes
  // last (append) and on 4..6 when it comes first (prepend).
  const Case cases[] = {{MatrixOrderAppend, "...##....."}, {MatrixOrderPrepend, "....##...."}};
  for (const Case& c : cases) {
    DropCanvas();
    Canvas(10, 3);
    ASSERT_EQ(GdipScaleWorldTransform(graphics_, 2, 1, MatrixOrderPrepend), Ok);
    ASSERT_EQ(GdipTranslateWorldTransform(graphics_, 1, 0, c.order), Ok);
    FillBlack(1, 0, 1, 3);
    EXPECT_EQ(RowAt(1, 10), c.row) << "order " << c.order;
  }
}

TEST_F(GraphicsTest, PageUnitsScaleToDevicePixels) {
  Canvas(20, 3);
  ASSERT_EQ(GdipSetPageUnit(graphics_, UnitPoint), Ok);  // 96 dpi: 3 points are 4 pixels
  // At 96 / 72 pixels to the point, the span from 3 to 9 points becomes pixels 4 to 12, which
  // paints eight of them.
  FillBlack(3, 0, 6, 3);
  EXPECT_EQ(RowAt(1, 20), "....########........");
  // World units cannot serve as the page unit.
  EXPECT_EQ(GdipSetPageUnit(graphics_, UnitWorld), InvalidParameter);
}

TEST_F(GraphicsTest, ClipExcludeLeavesTheHoleUnpainted) {
  Canvas(10, 3);
  ASSERT_EQ(GdipSetClipRect(graphics_, 1, 0, 8, 3, CombineModeReplace), Ok);
  // The span 1 to 9 loses 4 to 6, leaving pixels 1 to 3 and 6 to 8.
  ASSERT_EQ(GdipSetClipRect(graphics_, 4, 0, 2, 3, CombineModeExclude), Ok);
  FillBlack(0, 0, 10, 3);
  EXPECT_EQ(RowAt(1, 10), ".###..###.");
}

TEST_F(GraphicsTest, ClipCombineModes) {
  struct Case {
    CombineMode mode;
    std::string row;
  };
  // First clip covers x 0..5, second 3..8.
  const Case cases[] = {
      {CombineModeReplace, "...#####.."}, {CombineModeIntersect, "...##....."}, {CombineModeUnion, "########.."},
      {CombineModeXor, "###..###.."},     {CombineModeExclude, "###......."},   {CombineModeComplement, ".....###.."},
  };
  for (const Case& c : cases) {
    DropCanvas();
    Canvas(10, 3);
    ASSERT_EQ(GdipSetClipRect(graphics_, 0, 0, 5, 3, CombineModeReplace), Ok);
    // The mode combines the new rectangle with the clip already set. Exclude keeps the first
    // without the second, pixels 0 to 2; complement keeps the second without the first, pixels 5
    // to 7; xor drops just the shared pixels 3 and 4.
    ASSERT_EQ(GdipSetClipRect(graphics_, 3, 0, 5, 3, c.mode), Ok);
    FillBlack(0, 0, 10, 3);
    EXPECT_EQ(RowAt(1, 10), c.row) << "mode " << c.mode;
  }
}

TEST_F(GraphicsTest, ClipStaysInDeviceSpaceWhenTheTransformChanges) {
  Canvas(10, 3);
  ASSERT_EQ(GdipSetClipRect(graphics_, 0, 0, 3, 3, CombineModeReplace), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(graphics_, 2, 0, MatrixOrderPrepend), Ok);
  GpRectF bounds{};
  ASSERT_EQ(GdipGetClipBounds(graphics_, &bounds), Ok);
  // Bounds are reported in world coordinates: the clip still starts at device 0, which is world -2
  // after the shift by 2.
  EXPECT_FLOAT_EQ(bounds.X, -2);
  // World -2 to 8 is the whole device row, so the three painted pixels show the clip alone.
  FillBlack(-2, 0, 10, 3);
  EXPECT_EQ(RowAt(1, 10), "###.......");
}

TEST_F(GraphicsTest, ClearHonoursTheClip) {
  Canvas(6, 1);
  ASSERT_EQ(GdipSetClipRect(graphics_, 2, 0, 2, 1, CombineModeReplace), Ok);
  ASSERT_EQ(GdipGraphicsClear(graphics_, 0xFF0000FF), Ok);
  EXPECT_EQ(Pixel(1, 0), kWhite);
  EXPECT_EQ(Pixel(2, 0), 0xFF0000FFu);
}

TEST_F(GraphicsTest, SmoothingDefaultReadsBackAsNone) {
  Canvas(2, 2);
  ASSERT_EQ(GdipSetSmoothingMode(graphics_, SmoothingModeHighSpeed), Ok);
  // Starting from the invalid value shows that the getter really wrote a mode.
  SmoothingMode mode = SmoothingModeInvalid;
  ASSERT_EQ(GdipGetSmoothingMode(graphics_, &mode), Ok);
  EXPECT_EQ(mode, SmoothingModeNone);
}

TEST_F(GraphicsTest, IndexedBitmapsHaveNoGraphics) {
  GpBitmap* indexed = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat8bppIndexed, nullptr, &indexed), Ok);
  GpGraphics* graphics = nullptr;
  // This status means that the pixel format cannot be drawn on, not that memory ran out.
  EXPECT_EQ(GdipGetImageGraphicsContext(indexed, &graphics), OutOfMemory);
  GdipDisposeImage(indexed);
}

TEST_F(GraphicsTest, DashedPenFollowsItsPattern) {
  Canvas(16, 3);
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(kBlack, 1, UnitWorld, &pen), Ok);
  ASSERT_EQ(GdipSetPenDashStyle(pen, DashStyleDash), Ok);
  // The dash style draws three pen widths and skips one. At width 1 that repeats every 4 pixels,
  // four times over the 16.
  ASSERT_EQ(GdipDrawLine(graphics_, pen, 0, 1, 16, 1), Ok);
  EXPECT_EQ(RowAt(1, 16), "###.###.###.###.");
  GdipDeletePen(pen);
}

// Each end of a line gets its own cap: the line runs from x = 10 to 20, so pixel 8 lies
// in a start cap and pixel 21 in an end cap.
TEST_F(GraphicsTest, StartAndEndCapsAreSeparate) {
  struct Case {
    LineCap start, end;
    bool beforeStart, afterEnd;
  };
  const Case cases[] = {{LineCapRound, LineCapFlat, true, false},
                        {LineCapFlat, LineCapSquare, false, true},
                        {LineCapSquare, LineCapRound, true, true},
                        {LineCapFlat, LineCapFlat, false, false}};
  for (const Case& c : cases) {
    DropCanvas();
    Canvas(32, 12);
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreatePen1(kBlack, 6, UnitWorld, &pen), Ok);
    ASSERT_EQ(GdipSetPenStartCap(pen, c.start), Ok);
    ASSERT_EQ(GdipSetPenEndCap(pen, c.end), Ok);
    // A pen 6 wide has caps reaching 3 units past the ends, to x 7 and 23. Row 6 is the middle of
    // the line, where a round cap reaches as far as a square one.
    ASSERT_EQ(GdipDrawLine(graphics_, pen, 10, 6, 20, 6), Ok);
    const std::string row = RowAt(6, 32);
    EXPECT_EQ(row[8] == '#', c.beforeStart) << row;
    EXPECT_EQ(row[21] == '#', c.afterEnd) << row;
    // Whatever the caps, the ten pixels of the line itself stay painted.
    EXPECT_EQ(row.substr(10, 10), "##########") << row;
    GdipDeletePen(pen);
  }
}

// With gamma correction, half-transparent black over white mixes as light: brighter than
// the plain mix of stored values.
TEST_F(GraphicsTest, GammaCorrectedCompositingBlendsInLinearLight) {
  struct Case {
    CompositingQuality quality;
    int low, high;
  };
  // Alpha 0x80 is 128 / 255, so the plain mix leaves 255 - 128 = 127. Mixed as light, the
  // remaining 0.498 is stored as about 255 * 0.498^(1/2.2) = 186. The two ranges do not overlap,
  // so a case cannot pass with the other kind of mixing.
  const Case cases[] = {{CompositingQualityDefault, 120, 136},
                        {CompositingQualityAssumeLinear, 120, 136},
                        {CompositingQualityGammaCorrected, 176, 196},
                        {CompositingQualityHighQuality, 176, 196}};
  for (const Case& c : cases) {
    DropCanvas();
    Canvas(4, 4);
    ASSERT_EQ(GdipSetCompositingQuality(graphics_, c.quality), Ok);
    GpSolidFill* brush = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(0x80000000, &brush), Ok);
    ASSERT_EQ(GdipFillRectangle(graphics_, brush, 0, 0, 2, 4), Ok);
    GdipDeleteBrush(brush);
    EXPECT_GE(Red(Pixel(0, 1)), c.low) << c.quality;
    EXPECT_LE(Red(Pixel(0, 1)), c.high) << c.quality;
    EXPECT_EQ(Pixel(3, 1), kWhite) << "outside the fill " << c.quality;
  }
}
