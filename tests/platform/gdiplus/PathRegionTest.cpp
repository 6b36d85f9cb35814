/*
 * Checks path, matrix and region calls of the GDI+ flat interface, either by reading back what
 * they store or by filling a path and sampling pixels. The path tests share a fixture that gives
 * each of them a new path with alternate fill; their expected points, type bytes and bounds are
 * worked out by hand. The matrix and region tests create and free their own handles instead. Steps
 * that later checks depend on use ASSERT, which ends the test at once.
 */
#include <cmath>
#include <vector>

#include "tests/platform/gdiplus/GdiplusFixture.h"

namespace {

struct PathData {
  std::vector<GpPointF> points;
  std::vector<BYTE> types;
};

// Sizes both vectors by the count the path reports, so points[i] and types[i] describe the same
// point. An empty path gives two empty vectors without a call to the array getters.
PathData Read(GpPath* path) {
  INT count = 0;
  EXPECT_EQ(GdipGetPointCount(path, &count), Ok);
  PathData data{std::vector<GpPointF>(count), std::vector<BYTE>(count)};
  if (count > 0) {
    EXPECT_EQ(GdipGetPathPoints(path, data.points.data(), count), Ok);
    EXPECT_EQ(GdipGetPathTypes(path, data.types.data(), count), Ok);
  }
  return data;
}

}  // namespace

class PathTest : public GdiplusTest {
 protected:
  // The base fixture is set up before the path and torn down after it. A failed ASSERT here skips
  // the test body, but TearDown still runs, which is why path_ starts as null.
  void SetUp() override {
    GdiplusTest::SetUp();
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path_), Ok);
  }
  void TearDown() override {
    GdipDeletePath(path_);
    GdiplusTest::TearDown();
  }
  GpPath* path_ = nullptr;
};

TEST_F(PathTest, PointTypesTrackFiguresAndCloseFlags) {
  ASSERT_EQ(GdipAddPathLine(path_, 0, 0, 10, 0), Ok);
  // The second line adds its own start (10, 5) as a line point, so the figure holds (0, 0), (10,
  // 0), (10, 5) and (0, 5). Closing it adds the flag 0x80 to the last type: 1 becomes 0x81.
  ASSERT_EQ(GdipAddPathLine(path_, 10, 5, 0, 5), Ok);  // joins the open figure
  ASSERT_EQ(GdipClosePathFigure(path_), Ok);
  ASSERT_EQ(GdipAddPathRectangle(path_, 20, 20, 5, 5), Ok);
  // An ellipse is a start point and four Bezier segments of three points, 1 + 4 * 3 = 13 entries.
  // Like the rectangle, it closes itself.
  ASSERT_EQ(GdipAddPathEllipse(path_, 0, 0, 10, 10), Ok);
  const PathData data = Read(path_);
  const std::vector<BYTE> expected = {0, 1, 1, 0x81,                                 // lines, closed
                                      0, 1, 1, 0x81,                                 // rectangle
                                      0, 3, 3, 3,    3, 3, 3, 3, 3, 3, 3, 3, 0x83};  // ellipse
  EXPECT_EQ(data.types, expected);
}

TEST_F(PathTest, ArcAnglesAreClockwiseAndGeometric) {
  // On a 200 x 100 ellipse the ray at 45 degrees meets the ellipse at
  // x = y = 100 * 50 / sqrt(100^2 + 50^2) from the centre (down and right).
  ASSERT_EQ(GdipAddPathArc(path_, 0, 0, 200, 100, 45, 45), Ok);
  const PathData data = Read(path_);
  // 5000 / 111.803 = 44.72, so the arc starts at (144.72, 94.72). Reading 45 degrees as the
  // ellipse's parameter would give about (170.71, 85.36) instead.
  const double expected = 100.0 * 50.0 / std::sqrt(100.0 * 100.0 + 50.0 * 50.0);
  EXPECT_NEAR(data.points.front().X, 100 + expected, 1e-3);
  EXPECT_NEAR(data.points.front().Y, 50 + expected, 1e-3);
  EXPECT_NEAR(data.points.back().X, 100, 1e-3);  // 90 degrees: straight down
  EXPECT_NEAR(data.points.back().Y, 100, 1e-3);
}

TEST_F(PathTest, CardinalCurveControlPointsFollowTheTension) {
  // Each inner control point lies tension / 3 of the neighbours' chord away.
  const GpPointF points[] = {{0, 0}, {30, 30}, {60, 0}};
  // A tension of 0.6 gives the factor 0.2. At the middle point the chord is (60, 0), so its
  // control points lie 12 to either side, at x 18 and 42. The end points use the chord to their
  // single neighbour: 0.2 * (30, 30) = (6, 6).
  ASSERT_EQ(GdipAddPathCurve2(path_, points, 3, 0.6f), Ok);
  const PathData data = Read(path_);
  const std::vector<GpPointF> expected = {{0, 0}, {6, 6}, {18, 30}, {30, 30}, {42, 30}, {54, 6}, {60, 0}};
  // Must stop the test on a mismatch, because the loop indexes both vectors by the expected size.
  ASSERT_EQ(data.points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(data.points[i].X, expected[i].X, 1e-4) << i;
    EXPECT_NEAR(data.points[i].Y, expected[i].Y, 1e-4) << i;
  }
  EXPECT_EQ(data.types, (std::vector<BYTE>{0, 3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(GdipAddPathCurve2(path_, points, 3, -1.0f), InvalidParameter);
}

TEST_F(PathTest, WorldBoundsWithAndWithoutPen) {
  ASSERT_EQ(GdipAddPathRectangle(path_, 10, 20, 30, 40), Ok);
  GpRectF bounds{};
  ASSERT_EQ(GdipGetPathWorldBounds(path_, &bounds, nullptr, nullptr), Ok);
  EXPECT_FLOAT_EQ(bounds.X, 10);
  EXPECT_FLOAT_EQ(bounds.Height, 40);
  GpPen* pen = nullptr;
  // Half of the pen's width of 4 lies outside the outline on each side: the left edge moves from
  // 10 to 8 and the width grows from 30 to 34.
  ASSERT_EQ(GdipCreatePen1(0xFF000000, 4, UnitWorld, &pen), Ok);
  ASSERT_EQ(GdipGetPathWorldBounds(path_, &bounds, nullptr, pen), Ok);
  EXPECT_NEAR(bounds.X, 8, 1e-3);
  EXPECT_NEAR(bounds.Width, 34, 1e-3);
  GpMatrix* matrix = nullptr;
  // Maps x to 2x + 5, so the edges 10 and 40 become 25 and 85, a width of 60.
  ASSERT_EQ(GdipCreateMatrix2(2, 0, 0, 1, 5, 0, &matrix), Ok);
  ASSERT_EQ(GdipGetPathWorldBounds(path_, &bounds, matrix, nullptr), Ok);
  EXPECT_FLOAT_EQ(bounds.X, 25);
  EXPECT_FLOAT_EQ(bounds.Width, 60);
  GdipDeleteMatrix(matrix);
  GdipDeletePen(pen);
}

TEST_F(PathTest, CreatingFromBadTypesIsRefused) {
  const GpPointF points[] = {{0, 0}, {1, 1}, {2, 2}};
  // A Bezier segment takes three points after the start and only two follow here, so the list ends
  // in the middle of a segment.
  const BYTE types[] = {PathPointTypeStart, PathPointTypeBezier, PathPointTypeBezier};
  GpPath* created = nullptr;
  EXPECT_EQ(GdipCreatePath2(points, types, 3, FillModeAlternate, &created), InvalidParameter);
  EXPECT_EQ(created, nullptr);
}

TEST_F(PathTest, WindingAndAlternateFillDifferInOverlaps) {
  GpGraphics* g = Canvas(20, 20);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &brush), Ok);
  ASSERT_EQ(GdipAddPathRectangle(path_, 0, 0, 10, 10), Ok);
  ASSERT_EQ(GdipAddPathRectangle(path_, 5, 5, 10, 10), Ok);
  ASSERT_EQ(GdipFillPath(g, brush, path_), Ok);
  // The rectangles overlap from 5 to 10 on both axes. Pixel (7, 7) lies in two figures, an even
  // number, so alternate fill leaves it white.
  EXPECT_EQ(Pixel(7, 7), 0xFFFFFFFFu);
  // Both rectangles run the same way round, so the winding number in the overlap is 2, not 0, and
  // it is filled. The canvas needs no clearing, as that pixel is still white.
  ASSERT_EQ(GdipSetPathFillMode(path_, FillModeWinding), Ok);
  ASSERT_EQ(GdipFillPath(g, brush, path_), Ok);
  EXPECT_EQ(Pixel(7, 7), 0xFF000000u);
  GdipDeleteBrush(brush);
}

TEST(GdiplusMatrix, RotationIsClockwiseAndOrdersCompose) {
  GpMatrix* m = nullptr;
  ASSERT_EQ(GdipCreateMatrix(&m), Ok);
  // The y axis points down, so a clockwise quarter turn takes (1, 0) to (0, 1).
  ASSERT_EQ(GdipRotateMatrix(m, 90, MatrixOrderAppend), Ok);
  GpPointF p[1] = {{1, 0}};
  ASSERT_EQ(GdipTransformMatrixPoints(m, p, 1), Ok);
  EXPECT_NEAR(p[0].X, 0, 1e-6);
  EXPECT_NEAR(p[0].Y, 1, 1e-6);
  ASSERT_EQ(GdipTranslateMatrix(m, 10, 0, MatrixOrderAppend), Ok);  // rotate, then move
  // Points are transformed in place, so the input is set again before each call.
  p[0] = {1, 0};
  ASSERT_EQ(GdipTransformMatrixPoints(m, p, 1), Ok);
  EXPECT_NEAR(p[0].X, 10, 1e-5);
  ASSERT_EQ(GdipTranslateMatrix(m, 0, 5, MatrixOrderPrepend), Ok);  // move first, then rotate
  // Prepended, the move acts before the rotation: (0, 0) goes to (0, 5), turns to (-5, 0) and the
  // earlier appended move brings it to (5, 0).
  p[0] = {0, 0};
  ASSERT_EQ(GdipTransformMatrixPoints(m, p, 1), Ok);
  EXPECT_NEAR(p[0].X, 5, 1e-5);
  EXPECT_NEAR(p[0].Y, 0, 1e-5);
  GpPointF v[1] = {{1, 0}};
  // Vectors ignore the translation. As a point, (1, 0) would land at x = 5.
  ASSERT_EQ(GdipVectorTransformMatrixPoints(m, v, 1), Ok);
  EXPECT_NEAR(v[0].X, 0, 1e-6);
  // The determinant is 1 * 4 - 2 * 2 = 0, so no inverse exists.
  ASSERT_EQ(GdipSetMatrixElements(m, 1, 2, 2, 4, 0, 0), Ok);
  BOOL invertible = 1;
  ASSERT_EQ(GdipIsMatrixInvertible(m, &invertible), Ok);
  EXPECT_EQ(invertible, 0);
  EXPECT_EQ(GdipInvertMatrix(m), InvalidParameter);
  GdipDeleteMatrix(m);
}

TEST(GdiplusRegion, CombineModesOnRectangles) {
  struct Case {
    CombineMode mode;
    bool left, middle, right, outside;
  };
  // Region A covers x 0..10, B covers x 5..15; probe x = 2, 7, 12 and 20.
  const Case cases[] = {
      {CombineModeReplace, false, true, true, false},  {CombineModeIntersect, false, true, false, false},
      {CombineModeUnion, true, true, true, false},     {CombineModeXor, true, false, true, false},
      {CombineModeExclude, true, false, false, false}, {CombineModeComplement, false, false, true, false},
  };
  const GpRectF a = {0, 0, 10, 10};
  const GpRectF b = {5, 0, 10, 10};
  // Combining changes the region itself, so each mode starts again from A.
  for (const Case& c : cases) {
    GpRegion* region = nullptr;
    ASSERT_EQ(GdipCreateRegionRect(&a, &region), Ok);
    ASSERT_EQ(GdipCombineRegionRect(region, &b, c.mode), Ok);
    const bool expected[] = {c.left, c.middle, c.right, c.outside};
    const REAL probes[] = {2, 7, 12, 20};
    for (int i = 0; i < 4; ++i) {
      BOOL visible = 0;
      ASSERT_EQ(GdipIsVisibleRegionPoint(region, probes[i], 5, nullptr, &visible), Ok);
      EXPECT_EQ(visible != 0, expected[i]) << "mode " << c.mode << " x " << probes[i];
    }
    GdipDeleteRegion(region);
  }
}

TEST(GdiplusRegion, InfiniteRegionsCombine) {
  GpRegion* region = nullptr;
  ASSERT_EQ(GdipCreateRegion(&region), Ok);
  // A newly created region covers the whole plane, so cutting the square out leaves everything
  // around it, even far outside a canvas.
  const GpRectF hole = {0, 0, 10, 10};
  ASSERT_EQ(GdipCombineRegionRect(region, &hole, CombineModeExclude), Ok);
  // Starts as 1, the opposite of the expected answer. The second query in turn finds 0 and has to
  // write 1.
  BOOL visible = 1;
  ASSERT_EQ(GdipIsVisibleRegionPoint(region, 5, 5, nullptr, &visible), Ok);
  EXPECT_EQ(visible, 0);
  ASSERT_EQ(GdipIsVisibleRegionPoint(region, 5000, -5000, nullptr, &visible), Ok);
  EXPECT_EQ(visible, 1);
  GdipDeleteRegion(region);
}
