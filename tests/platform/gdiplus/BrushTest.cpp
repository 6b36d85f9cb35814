/*
 * Fills shapes with hatch, linear gradient, path gradient and texture brushes on small white
 * canvases and checks the pixels that result. A typical test makes a canvas, sets up a brush,
 * fills, reads pixels back and deletes the brush, leaving the canvas to the fixture. The surround
 * colour and pen tests draw nothing and check statuses and returned values instead. Flat colours
 * are compared exactly, while gradients get bounds, because a pixel samples the gradient near a
 * position and not exactly on it. Tests that need several canvases call DropCanvas before each new
 * one.
 */
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "tests/platform/gdiplus/GdiplusFixture.h"

class BrushTest : public GdiplusTest {};

TEST_F(BrushTest, HorizontalHatchPaintsEveryEighthRowWithBackgroundBetween) {
  GpGraphics* g = Canvas(16, 16);
  GpHatch* hatch = nullptr;
  ASSERT_EQ(GdipCreateHatchBrush(HatchStyleHorizontal, 0xFFFF0000, 0xFF00FF00, &hatch), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(g, 3, 0, MatrixOrderPrepend), Ok);  // hatches ignore it
  // The fill starts at world x -3, which the shift of 3 brings back to device 0, so the 16 columns
  // are still covered.
  ASSERT_EQ(GdipFillRectangle(g, hatch, -3, 0, 16, 16), Ok);
  // Rows 0 and 8 take the foreground red and the other 14 take the background green.
  for (int y = 0; y < 16; ++y) EXPECT_EQ(Pixel(5, y), y % 8 == 0 ? 0xFFFF0000u : 0xFF00FF00u) << "row " << y;
  HatchStyle style{};
  ASSERT_EQ(GdipGetHatchStyle(hatch, &style), Ok);
  EXPECT_EQ(style, HatchStyleHorizontal);
  GdipDeleteBrush(hatch);
}

TEST_F(BrushTest, HorizontalLinearGradientRunsAcrossItsRectangle) {
  // The canvas is one column wider than the gradient, so the fill ends before its right edge.
  GpGraphics* g = Canvas(101, 2);
  const GpRectF rect = {0, 0, 100, 2};
  GpLineGradient* brush = nullptr;
  ASSERT_EQ(
      GdipCreateLineBrushFromRect(&rect, 0xFF000000, 0xFFFFFFFF, LinearGradientModeHorizontal, WrapModeTile, &brush),
      Ok);
  ASSERT_EQ(GdipFillRectangle(g, brush, 0, 0, 100, 2), Ok);
  // Black to white over 100 units gives column x a level of about 255 * x / 100: near 0 at column
  // 0, 127.5 at column 50 and 252 at column 99.
  EXPECT_LE(Red(Pixel(0, 0)), 4);
  EXPECT_NEAR(Red(Pixel(50, 0)), 128, 4);
  EXPECT_GE(Red(Pixel(99, 0)), 250);
  // Neighbours may be equal but must not fall, which catches a gradient that wraps round too early
  // inside its own rectangle.
  for (int x = 1; x < 100; ++x) EXPECT_GE(Red(Pixel(x, 0)), Red(Pixel(x - 1, 0))) << "column " << x;
  GdipDeleteBrush(brush);
}

TEST_F(BrushTest, GammaCorrectionBrightensTheMiddle) {
  GpGraphics* g = Canvas(100, 1);
  const GpRectF rect = {0, 0, 100, 1};
  GpLineGradient* brush = nullptr;
  ASSERT_EQ(
      GdipCreateLineBrushFromRect(&rect, 0xFF000000, 0xFFFFFFFF, LinearGradientModeHorizontal, WrapModeTile, &brush),
      Ok);
  ASSERT_EQ(GdipSetLineGammaCorrection(brush, 1), Ok);
  ASSERT_EQ(GdipFillRectangle(g, brush, 0, 0, 100, 1), Ok);
  // Mixing black and white as light gives half intensity in the middle, stored as about 255 *
  // 0.5^(1/2.2) = 186. Without the correction this pixel would be near 128, so 170 separates the
  // two cases.
  EXPECT_GT(Red(Pixel(50, 0)), 170);
  GdipDeleteBrush(brush);
}

TEST_F(BrushTest, PresetBlendSetsColoursAtPositions) {
  GpGraphics* g = Canvas(100, 1);
  const GpPointF from = {0, 0};
  const GpPointF to = {100, 0};
  GpLineGradient* brush = nullptr;
  // Both end colours are black, so the red, green and blue read back below can come only from the
  // preset blend.
  ASSERT_EQ(GdipCreateLineBrush(&from, &to, 0xFF000000, 0xFF000000, WrapModeTile, &brush), Ok);
  const ARGB colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  const REAL positions[] = {0, 0.5f, 1};
  ASSERT_EQ(GdipSetLinePresetBlend(brush, colors, positions, 3), Ok);
  // Positions have to begin at 0, so a list that begins at 0.1 is refused. The refused call must
  // also leave the earlier blend in place, because the fill below still expects its colours.
  const REAL badPositions[] = {0.1f, 0.5f, 1};
  EXPECT_EQ(GdipSetLinePresetBlend(brush, colors, badPositions, 3), InvalidParameter);
  ASSERT_EQ(GdipFillRectangle(g, brush, 0, 0, 100, 1), Ok);
  EXPECT_GE(Red(Pixel(0, 0)), 245);
  EXPECT_GE(Green(Pixel(50, 0)), 245);
  EXPECT_GE(Blue(Pixel(99, 0)), 245);
  GdipDeleteBrush(brush);
}

TEST_F(BrushTest, PathGradientEllipseHasCentreColourInsideAndSurroundAtTheEdge) {
  GpGraphics* g = Canvas(101, 101);
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  ASSERT_EQ(GdipAddPathEllipse(path, 0, 0, 100, 100), Ok);
  GpPathGradient* brush = nullptr;
  ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), Ok);
  ASSERT_EQ(GdipSetPathGradientCenterColor(brush, 0xFFFF0000), Ok);
  // The count is passed by address, so it needs a variable even for a single colour.
  INT count = 1;
  const ARGB surround = 0xFF0000FF;
  ASSERT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count), Ok);
  ASSERT_EQ(GdipFillPath(g, brush, path), Ok);
  const ARGB centre = Pixel(50, 50);
  EXPECT_GE(Red(centre), 245);
  EXPECT_LE(Blue(centre), 10);
  // The ellipse has its centre at 50 and a radius of 50. Pixel 1 is about 49 units out, or 98% of
  // the way to the boundary, so it is nearly pure blue with a little red left.
  const ARGB edge = Pixel(1, 50);
  EXPECT_GE(Blue(edge), 220);
  EXPECT_LE(Red(edge), 35);
  EXPECT_EQ(Pixel(2, 2), 0xFFFFFFFFu);  // outside the ellipse
  GdipDeleteBrush(brush);
  GdipDeletePath(path);
}

TEST_F(BrushTest, PathGradientPresetBlendRunsFromBoundaryToCentre) {
  GpGraphics* g = Canvas(101, 101);
  const GpPointF square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  GpPathGradient* brush = nullptr;
  ASSERT_EQ(GdipCreatePathGradient(square, 4, WrapModeClamp, &brush), Ok);
  const ARGB colors[] = {0xFF00FF00, 0xFFFF0000};  // green at the boundary, red at the centre
  const REAL positions[] = {0, 1};
  ASSERT_EQ(GdipSetPathGradientPresetBlend(brush, colors, positions, 2), Ok);
  ASSERT_EQ(GdipFillRectangle(g, brush, 0, 0, 100, 100), Ok);
  EXPECT_GE(Red(Pixel(50, 50)), 245);
  // Pixel 1 lies about 1 unit into the 50 between boundary and centre, so some 2% of red is mixed
  // in and green stays near 250.
  EXPECT_GE(Green(Pixel(1, 50)), 240);
  GdipDeleteBrush(brush);
}

TEST_F(BrushTest, SurroundColoursBeyondThePointCountAreRefused) {
  const GpPointF triangle[] = {{0, 0}, {10, 0}, {5, 10}};
  GpPathGradient* brush = nullptr;
  ASSERT_EQ(GdipCreatePathGradient(triangle, 3, WrapModeClamp, &brush), Ok);
  // These values serve as markers and are never drawn; being all different, they show which entry
  // comes back at which index.
  const ARGB colors[4] = {1, 2, 3, 4};
  INT count = 4;
  // Four colours for three points are refused as a whole, not cut down to three, and the caller's
  // count is left at 4.
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, colors, &count), InvalidParameter);
  EXPECT_EQ(count, 4);
  count = 3;
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, colors, &count), Ok);
  ARGB back[3] = {};
  // Room for two of the three stored colours is an error, not a request for the first two.
  INT available = 2;
  EXPECT_EQ(GdipGetPathGradientSurroundColorsWithCount(brush, back, &available), InsufficientBuffer);
  available = 3;
  ASSERT_EQ(GdipGetPathGradientSurroundColorsWithCount(brush, back, &available), Ok);
  EXPECT_EQ(back[2], 3u);
  GdipDeleteBrush(brush);
}

TEST_F(BrushTest, TextureIsAnchoredAtTheWorldOrigin) {
  GpGraphics* g = Canvas(8, 2);
  GpBitmap* tile = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat32bppARGB, nullptr, &tile), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(tile, 0, 0, 0xFFFF0000), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(tile, 1, 0, 0xFF0000FF), Ok);
  GpTexture* texture = nullptr;
  ASSERT_EQ(GdipCreateTexture(tile, WrapModeTile, &texture), Ok);
  // The shift moves the tile pattern along with the shape. World 0 is device 1, so the tile's red
  // pixel lands on device 1 and its blue one on device 2; a pattern fixed to the device would show
  // blue at device 1.
  ASSERT_EQ(GdipTranslateWorldTransform(g, 1, 0, MatrixOrderPrepend), Ok);
  // With the half offset a pixel is sampled in its middle, which is also the middle of a tile
  // pixel, so the colours come out unmixed and can be compared exactly.
  ASSERT_EQ(GdipSetPixelOffsetMode(g, PixelOffsetModeHalf), Ok);
  ASSERT_EQ(GdipFillRectangle(g, texture, 0, 0, 6, 2), Ok);
  EXPECT_EQ(Pixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(2, 0), 0xFF0000FFu);
  // Device pixel 0 lies to the left of the shifted rectangle and keeps the canvas white.
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFFFu);
  GdipDeleteBrush(texture);
  GdipDisposeImage(tile);
}

TEST_F(BrushTest, PenWithBrushFillReportsItsFillType) {
  GpHatch* hatch = nullptr;
  ASSERT_EQ(GdipCreateHatchBrush(HatchStyleCross, 0xFF000000, 0xFFFFFFFF, &hatch), Ok);
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen2(hatch, 2, UnitWorld, &pen), Ok);
  PenType type = PenTypeUnknown;
  ASSERT_EQ(GdipGetPenFillType(pen, &type), Ok);
  EXPECT_EQ(type, PenTypeHatchFill);
  // The value 7 is a marker: a pen filled with a hatch has no single colour to report, and the
  // failed call must not write to the variable.
  ARGB color = 7;
  EXPECT_EQ(GdipGetPenColor(pen, &color), InvalidParameter);
  EXPECT_EQ(color, 7u);
  GdipDeletePen(pen);
  GdipDeleteBrush(hatch);
}

// Smoothing moves shapes' pixel centres, not the pictures painted in them.
TEST_F(BrushTest, TextureLandsOnTheSamePixelsWithSmoothing) {
  // Index 0 holds the row drawn without smoothing and index 1 the row drawn with it.
  std::vector<ARGB> rows[2];
  for (SmoothingMode mode : {SmoothingModeNone, SmoothingModeAntiAlias}) {
    DropCanvas();
    GpGraphics* g = Canvas(8, 4);
    GpBitmap* tile = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat32bppARGB, nullptr, &tile), Ok);
    ASSERT_EQ(GdipBitmapSetPixel(tile, 0, 0, 0xFFFF0000), Ok);
    ASSERT_EQ(GdipBitmapSetPixel(tile, 1, 0, 0xFF0000FF), Ok);
    GpTexture* texture = nullptr;
    ASSERT_EQ(GdipCreateTexture(tile, WrapModeTile, &texture), Ok);
    ASSERT_EQ(GdipSetSmoothingMode(g, mode), Ok);
    ASSERT_EQ(GdipFillRectangle(g, texture, 0, 0, 8, 4), Ok);
    // The comparison yields 0 or 1 and so picks the row set. Columns 0 and 7 are left out because
    // smoothing may blend the edges of the shape with the white canvas.
    for (int x = 1; x < 7; ++x) rows[mode == SmoothingModeAntiAlias].push_back(Pixel(x, 1));  // wholly covered
    GdipDeleteBrush(texture);
    GdipDisposeImage(tile);
  }
  EXPECT_EQ(rows[0], rows[1]);
  // Equal rows alone would also pass if both were shifted by one pixel, so this check pins the
  // pattern itself: the tile is 2 wide, so odd columns are blue.
  EXPECT_EQ(rows[0][0], 0xFF0000FFu) << "pixel 1 shows the tile's second pixel";
}

// A path gradient's anti-aliased edge covers pixels as a solid fill of the same path does: an
// ellipse, a rounded rectangle and a polygon at fractional positions, each brush made from the
// path it fills.
TEST_F(BrushTest, PathGradientEdgeCoverageMatchesASolidFill) {
  // A shape is kept as a function that adds its figure to a path, so that the solid pass and the
  // gradient pass build identical paths from scratch.
  struct Shape {
    const char* name;
    std::function<void(GpPath*)> add;
  };
  const Shape shapes[] = {
      {"ellipse", [](GpPath* p) { GdipAddPathEllipse(p, 5.3f, 5.3f, 29, 29); }},
      {"rounded rectangle",
       [](GpPath* p) {
         // Four quarter circles of radius 7, clockwise from the top left. GDI+ joins successive
         // arcs of a figure with straight lines, which form the sides, and closing the figure adds
         // the last one.
         GdipAddPathArc(p, 4.6f, 4.6f, 14, 14, 180, 90);
         GdipAddPathArc(p, 21.6f, 4.6f, 14, 14, 270, 90);
         GdipAddPathArc(p, 21.6f, 21.6f, 14, 14, 0, 90);
         GdipAddPathArc(p, 4.6f, 21.6f, 14, 14, 90, 90);
         GdipClosePathFigure(p);
       }},
      {"triangle",
       [](GpPath* p) {
         const GpPointF points[] = {{3.4f, 35.2f}, {20.1f, 3.7f}, {36.6f, 30.9f}};
         GdipAddPathLine2(p, points, 3);
         GdipClosePathFigure(p);
       }},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    std::vector<int> blues[2];
    for (bool gradient : {false, true}) {
      DropCanvas();
      GpGraphics* g = Canvas(40, 40);
      ASSERT_EQ(GdipSetSmoothingMode(g, SmoothingModeAntiAlias), Ok);
      GpPath* path = nullptr;
      ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
      shape.add(path);
      // Both brush kinds are held through the common base type, so one fill call and one delete
      // call serve either pass.
      GpBrush* brush = nullptr;
      if (gradient) {
        GpPathGradient* pathBrush = nullptr;
        ASSERT_EQ(GdipCreatePathGradientFromPath(path, &pathBrush), Ok);
        // With the centre as blue as the surround the gradient is flat, so a difference from the
        // solid fill can come only from how the edge is covered.
        ASSERT_EQ(GdipSetPathGradientCenterColor(pathBrush, 0xFF0000FF), Ok);
        INT count = 1;
        const ARGB surround = 0xFF0000FF;
        ASSERT_EQ(GdipSetPathGradientSurroundColorsWithCount(pathBrush, &surround, &count), Ok);
        brush = pathBrush;
      } else {
        GpSolidFill* solid = nullptr;
        ASSERT_EQ(GdipCreateSolidFill(0xFF0000FF, &solid), Ok);
        brush = solid;
      }
      ASSERT_EQ(GdipFillPath(g, brush, path), Ok);
      // Blue over white lowers red from 255 to 0 as coverage grows, so 255 - red measures
      // coverage: 0 outside the shape, about 128 for a half covered pixel, 255 inside.
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) blues[gradient].push_back(255 - Red(Pixel(x, y)));
      GdipDeleteBrush(brush);
      GdipDeletePath(path);
    }
    // The largest difference over the 1600 pixels decides, so one bad edge pixel cannot hide in an
    // average. Three levels of 255 leave room for rounding.
    int worst = 0;
    for (size_t i = 0; i < blues[0].size(); ++i) worst = std::max(worst, std::abs(blues[0][i] - blues[1][i]));
    EXPECT_LE(worst, 3);
  }
}

// A tiling wrap mode repeats the gradient beyond its boundary; clamping paints nothing there.
TEST_F(BrushTest, PathGradientWrapModeTilesBeyondTheBoundary) {
  struct Case {
    WrapMode mode;
    bool painted;
  };
  for (const Case& c : {Case{WrapModeClamp, false}, Case{WrapModeTile, true}, Case{WrapModeTileFlipXY, true}}) {
    DropCanvas();
    GpGraphics* g = Canvas(60, 20);
    const GpPointF square[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    GpPathGradient* brush = nullptr;
    // The brush always starts out clamped, so the tiling seen below must come from the wrap mode
    // setter.
    ASSERT_EQ(GdipCreatePathGradient(square, 4, WrapModeClamp, &brush), Ok);
    ASSERT_EQ(GdipSetPathGradientCenterColor(brush, 0xFFFF0000), Ok);
    ASSERT_EQ(GdipSetPathGradientWrapMode(brush, c.mode), Ok);
    ASSERT_EQ(GdipFillRectangle(g, brush, 0, 0, 60, 20), Ok);
    EXPECT_GE(Red(Pixel(10, 10)), 240) << c.mode;
    // Tiles are 20 wide, which puts their centres at x 10, 30 and 50. Flipping a tile leaves its
    // centre in place, so both tiling modes must show the red centre colour at 30.
    EXPECT_EQ(Red(Pixel(30, 10)) >= 240 && Green(Pixel(30, 10)) <= 40, c.painted) << c.mode;
    EXPECT_EQ(Pixel(50, 10) != 0xFFFFFFFFu, c.painted) << c.mode;
    GdipDeleteBrush(brush);
  }
}
