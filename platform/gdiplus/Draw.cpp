// Drawing and filling shapes with pens and brushes.
#include <cmath>

#include "platform/gdiplus/BrushPaint.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/GraphicsPaint.h"
#include "platform/gdiplus/PathGeometry.h"
#include "platform/gdiplus/PenStyle.h"

namespace {

// Pens thinner than a device pixel still draw one pixel wide.
GpPen VisiblePen(const GpPen& pen, const QTransform& device) {
  // Works on a copy, so the caller's pen keeps the width it was given.
  GpPen out = pen;
  // The determinant is the area scale, so its root is a mean length scale, and the absolute value
  // allows for mirroring. A device scale of 2 by 8 gives 4; a pen 0.2 wide then covers 0.8 pixel
  // and gets width 0.
  const double scale = std::sqrt(std::abs(device.determinant()));
  if (pen.width * scale < 1.0) out.width = 0.0f;
  return out;
}

// Callers build the shape first and leave the null checks of graphics and pen to this function. A
// graphics with nothing visible is no error: it answers Ok with nothing drawn.
Status Stroke(GpGraphics* graphics, GpPen* pen, const QPainterPath& shape) {
  if (graphics == nullptr || pen == nullptr) return InvalidParameter;
  GpPaintScope scope(*graphics, GpPixelGrid::Centres);
  if (!scope.Visible()) return Ok;
  // Thinness is judged by the scope's device transform, so the scope has to exist before the pen
  // is adjusted.
  const GpPen drawn = VisiblePen(*pen, scope.Device());
  // The painter's pen has one cap for both ends; other pens are drawn as their outline.
  const bool plainPen = drawn.fill.type == BrushTypeSolidColor && drawn.startCap == drawn.endCap;
  // A pen of width 0 has no area that an outline could enclose, so it is stroked here even with
  // unequal caps or a brush that is not solid.
  if (plainPen || drawn.width == 0.0f) {
    scope.Painter().strokePath(shape, ToQPen(drawn, ToQBrush(drawn.fill, scope.BrushSpace())));
  } else {
    QPainterPath outline = StrokeOutline(shape, drawn);
    // The outline of a line that crosses itself overlaps there. The odd-even rule would leave
    // holes in the overlaps; the winding rule fills them.
    outline.setFillRule(Qt::WindingFill);
    FillShape(scope.Painter(), scope.BrushSpace(), outline, drawn.fill);
  }
  return Ok;
}

// The brush counterpart of Stroke, with the same answers for null handles and for nothing visible.
// The shape must already carry its fill rule.
Status Fill(GpGraphics* graphics, GpBrush* brush, const QPainterPath& shape) {
  if (graphics == nullptr || brush == nullptr) return InvalidParameter;
  GpPaintScope scope(*graphics, GpPixelGrid::Centres);
  if (scope.Visible()) FillShape(scope.Painter(), scope.BrushSpace(), shape, *brush);
  return Ok;
}

// Smoothed edges need partly covered pixels, which a fill rounded to whole pixels cannot give, so
// FillPixelRect turns these modes away.
bool AntiAliasedMode(SmoothingMode mode) {
  return mode == SmoothingModeAntiAlias || mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias8x8;
}

// A solid rectangle on an unclipped, axis-aligned, aliased graphics is filled
// directly: no path and no saved painter state. The painter rounds its edges
// to the pixels whose centres the rectangle holds, as it does for the path.
bool FillPixelRect(GpGraphics& graphics, const GpBrush& brush, const QRectF& rect) {
  QPainter& painter = *graphics.painter;
  const QTransform::TransformationType world = graphics.world.type();
  // Qt numbers its transformation types by rising complexity, so this one comparison lets
  // identity, translation and scaling through and stops rotation, shear and perspective.
  if (brush.type != BrushTypeSolidColor || world > QTransform::TxScale || !graphics.clip.infinite ||
      AntiAliasedMode(graphics.smoothing) || GammaCorrectedCompositing(graphics) ||
      !(rect.width() > 0 && rect.height() > 0)) {
    // False means that nothing has been drawn, so the caller must take the path route. The size
    // test is written as a negation so that a NaN width or height also ends up here.
    return false;
  }
  // A painter of the graphics' own is clipped and transformed only inside drawing calls.
  if (!graphics.ownedPainter && (painter.hasClipping() || painter.transform().type() > QTransform::TxTranslate))
    return false;
  // On such a page with no world transform, the rectangle's coordinates are used as pixels without
  // any mapping.
  const bool pixelPage =
      (graphics.pageUnit == UnitDisplay || graphics.pageUnit == UnitPixel) && graphics.pageScale == 1.0f;
  const bool half = graphics.pixelOffset == PixelOffsetModeHalf || graphics.pixelOffset == PixelOffsetModeHighQuality;
  // On a plain pixel page a rectangle at 10, 10 stays there, or moves to 9.5, 9.5 with a
  // half-pixel offset. Other pages and any world transform go through DeviceTransform; mapRect
  // returns a bounding rectangle, which suits only because turned and sheared worlds were refused
  // above.
  const QRectF area = !pixelPage || world != QTransform::TxNone ? DeviceTransform(graphics).mapRect(rect)
                      : half                                    ? rect.translated(-0.5, -0.5)
                                                                : rect;
  // QColor's constructor from a packed value ignores alpha, so the four channels are passed one by
  // one to keep translucent brushes translucent.
  const ARGB c = brush.color;
  painter.fillRect(area, QColor(qRed(c), qGreen(c), qBlue(c), qAlpha(c)));
  return true;
}

QPainterPath PathOf(const GpPath& path) { return ToPainterPath(path); }

// Uses the flat path calls on a temporary path, so that a drawn arc has the same geometry as one
// added to a path. The three callers refuse a width or height of zero or less beforehand.
QPainterPath ArcPath(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle, bool pie) {
  GpPath path;
  if (pie) {
    GdipAddPathPie(&path, x, y, width, height, startAngle, sweepAngle);
  } else {
    GdipAddPathArc(&path, x, y, width, height, startAngle, sweepAngle);
  }
  return PathOf(path);
}

QPainterPath EllipsePath(REAL x, REAL y, REAL width, REAL height) {
  GpPath path;
  GdipAddPathEllipse(&path, x, y, width, height);
  return PathOf(path);
}

QPainterPath RectPath(REAL x, REAL y, REAL width, REAL height) {
  QPainterPath path;
  path.addRect(QRectF(x, y, width, height));
  return path;
}

// Accepts any point type with X and Y members. The pointer is not checked here, so callers must
// rule out null; a count of zero gives an empty polygon.
template <class P>
QPolygonF Polygon(const P* points, INT count) {
  QPolygonF polygon;
  for (INT i = 0; i < count; ++i) polygon << QPointF(points[i].X, points[i].Y);
  return polygon;
}

// Callers have already checked the points, the tension and the least count, which is two for an
// open curve and three for a closed one.
QPainterPath CurvePath(const GpPointF* points, INT count, REAL tension, bool closed) {
  GpPath path;
  if (closed) {
    GdipAddPathClosedCurve2(&path, points, count, tension);
  } else {
    GdipAddPathCurve2(&path, points, count, tension);
  }
  return PathOf(path);
}

// Callers test the mode before choosing a Qt rule, since that choice would take any value other
// than winding for odd-even.
bool ValidFillMode(FillMode mode) { return mode == FillModeAlternate || mode == FillModeWinding; }

}  // namespace

Status GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  QPainterPath line(QPointF(x1, y1));
  line.lineTo(x2, y2);
  return Stroke(graphics, pen, line);
}

// The integer forms convert and forward, so checks and drawing stay in one place. REAL is a float,
// so coordinates beyond 16777216 may be rounded.
Status GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  return GdipDrawLine(graphics, pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

Status GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  if (points == nullptr || count < 2) return InvalidParameter;
  QPainterPath lines;
  // addPolygon leaves the figure open, so no line runs from the last point back to the first.
  lines.addPolygon(Polygon(points, count));
  return Stroke(graphics, pen, lines);
}

Status GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return Stroke(graphics, pen, RectPath(x, y, width, height));
}

Status GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return GdipDrawRectangle(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return Stroke(graphics, pen, EllipsePath(x, y, width, height));
}

Status GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return GdipDrawEllipse(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle) {
  // Refused before the path is built, so a flat rectangle gives InvalidParameter even when
  // graphics and pen are fine.
  if (width <= 0 || height <= 0) return InvalidParameter;
  return Stroke(graphics, pen, ArcPath(x, y, width, height, startAngle, sweepAngle, false));
}

Status GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  return Stroke(graphics, pen, ArcPath(x, y, width, height, startAngle, sweepAngle, true));
}

Status GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                      REAL y4) {
  QPainterPath curve(QPointF(x1, y1));
  curve.cubicTo(x2, y2, x3, y3, x4, y4);
  return Stroke(graphics, pen, curve);
}

Status GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  GpPath path;
  // The path call judges the points and their count, and its error is passed on before graphics
  // and pen are looked at. In GDI+ a valid count is one start point plus three for each segment:
  // 4, 7, 10.
  const Status status = GdipAddPathBeziers(&path, points, count);
  if (status != Ok) return status;
  return Stroke(graphics, pen, PathOf(path));
}

Status GdipDrawCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, REAL tension) {
  // A tension of 0 is allowed and gives straight segments between the points.
  if (points == nullptr || count < 2 || tension < 0) return InvalidParameter;
  return Stroke(graphics, pen, CurvePath(points, count, tension, false));
}

Status GdipDrawClosedCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, REAL tension) {
  if (points == nullptr || count < 3 || tension < 0) return InvalidParameter;
  return Stroke(graphics, pen, CurvePath(points, count, tension, true));
}

Status GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  if (points == nullptr || count < 2) return InvalidParameter;
  QPainterPath polygon;
  polygon.addPolygon(Polygon(points, count));
  // Closing adds the edge from the last point to the first and joins the line there, where an open
  // figure would show two caps.
  polygon.closeSubpath();
  return Stroke(graphics, pen, polygon);
}

Status GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  return Stroke(graphics, pen, PathOf(*path));
}

Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  // FillPixelRect takes references, so both handles are tested first. With a null one the call
  // falls through to Fill, which answers InvalidParameter.
  if (graphics != nullptr && brush != nullptr && FillPixelRect(*graphics, *brush, QRectF(x, y, width, height)))
    return Ok;
  return Fill(graphics, brush, RectPath(x, y, width, height));
}

Status GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return GdipFillRectangle(graphics, brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return Fill(graphics, brush, EllipsePath(x, y, width, height));
}

Status GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return GdipFillEllipse(graphics, brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  return Fill(graphics, brush, ArcPath(x, y, width, height, startAngle, sweepAngle, true));
}

Status GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count, FillMode fillMode) {
  if (points == nullptr || count < 3 || !ValidFillMode(fillMode)) return InvalidParameter;
  QPainterPath polygon;
  polygon.addPolygon(Polygon(points, count));
  polygon.closeSubpath();
  // The rule shows where edges cross: the middle of a five-pointed star drawn in one line is
  // filled by winding and left open by alternate.
  polygon.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  return Fill(graphics, brush, polygon);
}

Status GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count, FillMode fillMode) {
  // Checked here because the loop reads the points; the fill mode is left to the call that this
  // forwards to.
  if (points == nullptr || count < 3) return InvalidParameter;
  std::vector<GpPointF> converted;
  for (INT i = 0; i < count; ++i) converted.push_back({REAL(points[i].X), REAL(points[i].Y)});
  return GdipFillPolygon(graphics, brush, converted.data(), count, fillMode);
}

Status GdipFillClosedCurve2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count, REAL tension,
                            FillMode fillMode) {
  if (points == nullptr || count < 3 || tension < 0 || !ValidFillMode(fillMode)) return InvalidParameter;
  QPainterPath curve = CurvePath(points, count, tension, true);
  // CurvePath knows nothing of the caller's fill mode, so the rule is set on the finished path.
  curve.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  return Fill(graphics, brush, curve);
}

Status GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  return Fill(graphics, brush, PathOf(*path));
}

Status GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region) {
  if (region == nullptr) return InvalidParameter;
  return Fill(graphics, brush, ToPainterPath(*region));
}
