// Paths keep GDI+'s own point list (types with close flags); the painter path
// is built from it when a path is drawn, filled or measured.
#include <QPainterPathStroker>

#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/GdiplusInternal.h"
#include "platform/gdiplus/PathGeometry.h"
#include "platform/gdiplus/PenStyle.h"

namespace {

// The first point of an open figure piece: a new start or a joining line.
void JoinPoint(GpPath& path, const QPointF& point) {
  // An empty list forces a start point whatever the flag says, so the first point of a path
  // carries the start type. In an open figure the same call gives a line from the last point:
  // after a line ending at (10, 0), an arc that begins at (20, 0) is preceded by the 10 units
  // between them.
  if (path.startNewFigure || path.points.empty()) {
    path.points.push_back(point);
    path.types.push_back(PathPointTypeStart);
    // Lowering the flag lets later segments extend this figure; left up, the next JoinPoint would
    // begin another one.
    path.startNewFigure = false;
    return;
  }
  path.points.push_back(point);
  path.types.push_back(PathPointTypeLine);
}

// Points and types grow in step, since an index must describe the same point in both lists. Bézier
// points have to arrive in multiples of three, because ToPainterPath reads them as triples.
void AppendPoints(GpPath& path, const std::vector<QPointF>& points, uint8_t type) {
  for (const QPointF& p : points) {
    path.points.push_back(p);
    path.types.push_back(type);
  }
}

void CloseLast(GpPath& path) {
  // The close bit is or-ed in so that the kind of the last point survives, and closing twice
  // changes nothing. Without points there is nothing to mark and just the flag goes up.
  if (!path.types.empty()) path.types.back() |= PathPointTypeCloseSubpath;
  path.startNewFigure = true;
}

// A closed figure of its own: a start point, then points of one type.
void AddClosedFigure(GpPath& path, const QPointF& start, const std::vector<QPointF>& rest, uint8_t type) {
  // Raising the flag first keeps the new figure from being joined to an open one. That earlier
  // figure stays open, as no close bit is put on it.
  path.startNewFigure = true;
  JoinPoint(path, start);
  AppendPoints(path, rest, type);
  CloseLast(path);
}

// Serves float and integer points alike. Callers must rule out a negative count, which reserve
// would take as a huge size.
template <class P>
std::vector<QPointF> ToPoints(const P* points, INT count) {
  std::vector<QPointF> out;
  out.reserve(count);
  for (INT i = 0; i < count; ++i) out.emplace_back(points[i].X, points[i].Y);
  return out;
}

// The count must be at least 1, because the first type is read at once. Kinds are compared under
// the mask, so a close bit on a point does not matter here.
bool ValidTypes(const BYTE* types, INT count) {
  if ((types[0] & PathPointTypePathTypeMask) != PathPointTypeStart) return false;
  for (INT i = 1; i < count;) {
    const int kind = types[i] & PathPointTypePathTypeMask;
    if (kind == PathPointTypeBezier) {
      // Takes the three points of one Bézier segment. Start plus three Béziers passes, with i
      // ending at 4; start plus two fails when i reaches the count of 3 inside the triple.
      for (int k = 0; k < 3; ++k, ++i) {
        if (i >= count || (types[i] & PathPointTypePathTypeMask) != PathPointTypeBezier) return false;
      }
    } else if (kind == PathPointTypeLine || kind == PathPointTypeStart) {
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

Status AddCurvePoints(GpPath* path, const std::vector<QPointF>& points, REAL tension) {
  // Two points are the least that make a segment. For n points the path grows by 1 + 3(n - 1), so
  // three points add seven.
  if (path == nullptr || points.size() < 2 || tension < 0) return InvalidParameter;
  JoinPoint(*path, points.front());
  AppendPoints(*path, CurveBeziers(points, tension, false), PathPointTypeBezier);
  return Ok;
}

}  // namespace

QPainterPath ToPainterPath(const GpPath& path) {
  QPainterPath out;
  // The rule matters where figures overlap: with odd-even filling a figure inside another one cuts
  // a hole.
  out.setFillRule(path.fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  const size_t n = path.points.size();
  for (size_t i = 0; i < n; ++i) {
    const int kind = path.types[i] & PathPointTypePathTypeMask;
    if (kind == PathPointTypeStart) {
      out.moveTo(path.points[i]);
    } else if (kind == PathPointTypeBezier && i + 2 < n) {
      out.cubicTo(path.points[i], path.points[i + 1], path.points[i + 2]);
      // Moving to the last point of the triple makes the check below read the close bit there,
      // which is where CloseLast sets it.
      i += 2;
    } else {
      out.lineTo(path.points[i]);
    }
    // The closing side is not stored as a point; closeSubpath draws it back to the start of the
    // figure.
    if (path.types[i] & PathPointTypeCloseSubpath) out.closeSubpath();
  }
  return out;
}

// Figures taken from the source end up closed, even those that were open in it. Lines and curves
// are appended without JoinPoint because a painter path puts a move before them.
void AddPainterPath(GpPath& path, const QPainterPath& source) {
  for (int i = 0; i < source.elementCount(); ++i) {
    const QPainterPath::Element e = source.elementAt(i);
    if (e.isMoveTo()) {
      // The flag is down while a figure is open, so this ends the previous figure when the next
      // move arrives. A figure already ended by a raised flag is left as it is.
      if (!path.types.empty() && !path.startNewFigure) CloseLast(path);
      path.startNewFigure = true;
      JoinPoint(path, e);
    } else if (e.isLineTo()) {
      AppendPoints(path, {e}, PathPointTypeLine);
    } else if (e.isCurveTo()) {
      // Qt stores a cubic as one curve element followed by two data elements. All three are read
      // here and the index skips the data elements, which none of the tests above would match.
      AppendPoints(path, {e, source.elementAt(i + 1), source.elementAt(i + 2)}, PathPointTypeBezier);
      i += 2;
    }
  }
  if (!path.types.empty()) CloseLast(path);
}

Status GdipCreatePath(FillMode fillMode, GpPath** path) {
  // The caller owns the new path and gives it back through GdipDeletePath.
  if (path == nullptr || (fillMode != FillModeAlternate && fillMode != FillModeWinding)) return InvalidParameter;
  *path = new GpPath;
  (*path)->fillMode = fillMode;
  return Ok;
}

Status GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, FillMode fillMode, GpPath** path) {
  if (points == nullptr || types == nullptr || count < 0 || path == nullptr) return InvalidParameter;
  if (fillMode != FillModeAlternate && fillMode != FillModeWinding) return InvalidParameter;
  // An empty path skips the type check, which needs a first element to read.
  if (count > 0 && !ValidTypes(types, count)) return InvalidParameter;
  // The unique_ptr frees the path if filling the lists throws, and the caller's pointer is written
  // once the path is complete.
  auto created = std::make_unique<GpPath>();
  created->fillMode = fillMode;
  created->points = ToPoints(points, count);
  created->types.assign(types, types + count);
  // Later segments continue a figure that the arrays leave open. After a closed last point, or
  // with no points at all, they begin a new one.
  created->startNewFigure = count == 0 || (types[count - 1] & PathPointTypeCloseSubpath) != 0;
  *path = created.release();
  return Ok;
}

Status GdipClonePath(GpPath* path, GpPath** clone) {
  // The clone belongs to the caller and also takes over whether the next segment starts a figure.
  if (path == nullptr || clone == nullptr) return InvalidParameter;
  *clone = new GpPath(*path);
  return Ok;
}

Status GdipDeletePath(GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  delete path;
  return Ok;
}

Status GdipResetPath(GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  // The mode is saved because the assignment below puts the whole path back to its defaults; a
  // reset drops the points but keeps the way of filling.
  const FillMode fillMode = path->fillMode;
  *path = GpPath{};
  path->fillMode = fillMode;
  return Ok;
}

Status GdipGetPathFillMode(GpPath* path, FillMode* fillMode) {
  if (path == nullptr || fillMode == nullptr) return InvalidParameter;
  *fillMode = path->fillMode;
  return Ok;
}

Status GdipSetPathFillMode(GpPath* path, FillMode fillMode) {
  if (path == nullptr || (fillMode != FillModeAlternate && fillMode != FillModeWinding)) return InvalidParameter;
  path->fillMode = fillMode;
  return Ok;
}

Status GdipStartPathFigure(GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  // The current figure stays open, unlike after GdipClosePathFigure, and no point is stored until
  // the next segment is added.
  path->startNewFigure = true;
  return Ok;
}

Status GdipClosePathFigure(GpPath* path) {
  if (path == nullptr) return InvalidParameter;
  CloseLast(*path);
  return Ok;
}

Status GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (path == nullptr) return InvalidParameter;
  JoinPoint(*path, QPointF(x1, y1));
  AppendPoints(*path, {QPointF(x2, y2)}, PathPointTypeLine);
  return Ok;
}

Status GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count) {
  // A single point is enough: JoinPoint adds it and the range of remaining points is empty.
  if (path == nullptr || points == nullptr || count < 1) return InvalidParameter;
  const std::vector<QPointF> all = ToPoints(points, count);
  JoinPoint(*path, all.front());
  AppendPoints(*path, std::vector<QPointF>(all.begin() + 1, all.end()), PathPointTypeLine);
  return Ok;
}

Status GdipAddPathLine2I(GpPath* path, const GpPoint* points, INT count) {
  // The points are checked here because the loop reads them before GdipAddPathLine2 runs; the path
  // is left for that call to check.
  if (points == nullptr || count < 1) return InvalidParameter;
  std::vector<GpPointF> converted;
  for (INT i = 0; i < count; ++i) converted.push_back({REAL(points[i].X), REAL(points[i].Y)});
  return GdipAddPathLine2(path, converted.data(), count);
}

Status GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  if (path == nullptr) return InvalidParameter;
  // A rectangle without area succeeds, adds nothing and leaves an open figure open.
  if (width <= 0 || height <= 0) return Ok;
  // Four points suffice, as the close bit supplies the last side: a 10 by 5 rectangle at the
  // origin stores (0, 0), (10, 0), (10, 5), (0, 5).
  AddClosedFigure(*path, {x, y}, {{x + width, y}, {x + width, y + height}, {x, y + height}}, PathPointTypeLine);
  return Ok;
}

Status GdipAddPathRectangleI(GpPath* path, INT x, INT y, INT width, INT height) {
  return GdipAddPathRectangle(path, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (path == nullptr || width <= 0 || height <= 0) return InvalidParameter;
  const QRectF rect(x, y, width, height);
  // ArcBeziers leaves out its start point, so ArcPoint must supply it from the same rectangle and
  // angle or the curve would begin in the wrong place.
  JoinPoint(*path, ArcPoint(rect, startAngle));
  AppendPoints(*path, ArcBeziers(rect, startAngle, sweepAngle), PathPointTypeBezier);
  return Ok;
}

Status GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (path == nullptr || width <= 0 || height <= 0) return InvalidParameter;
  const QRectF rect(x, y, width, height);
  path->startNewFigure = true;
  JoinPoint(*path, rect.center());
  // The line runs from the centre to the start of the arc, and closing the figure later draws the
  // other straight side. A 90 degree pie therefore stores five points: centre, arc start and one
  // Bézier triple.
  AppendPoints(*path, {ArcPoint(rect, startAngle)}, PathPointTypeLine);
  AppendPoints(*path, ArcBeziers(rect, startAngle, sweepAngle), PathPointTypeBezier);
  CloseLast(*path);
  return Ok;
}

Status GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  if (path == nullptr) return InvalidParameter;
  const QRectF rect(x, y, width, height);
  // A full sweep gives four quarter segments, so the figure has 13 points and its last one falls
  // on the start again, up to rounding.
  AddClosedFigure(*path, ArcPoint(rect, 0), ArcBeziers(rect, 0, 360), PathPointTypeBezier);
  return Ok;
}

Status GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count) {
  if (path == nullptr || points == nullptr || count < 3) return InvalidParameter;
  const std::vector<QPointF> all = ToPoints(points, count);
  AddClosedFigure(*path, all.front(), std::vector<QPointF>(all.begin() + 1, all.end()), PathPointTypeLine);
  return Ok;
}

Status GdipAddPathPolygonI(GpPath* path, const GpPoint* points, INT count) {
  if (points == nullptr || count < 3) return InvalidParameter;
  std::vector<GpPointF> converted;
  for (INT i = 0; i < count; ++i) converted.push_back({REAL(points[i].X), REAL(points[i].Y)});
  return GdipAddPathPolygon(path, converted.data(), count);
}

Status GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
  if (path == nullptr) return InvalidParameter;
  JoinPoint(*path, QPointF(x1, y1));
  AppendPoints(*path, {{x2, y2}, {x3, y3}, {x4, y4}}, PathPointTypeBezier);
  return Ok;
}

Status GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count) {
  // The first point starts the curve and each segment takes three more, so 4, 7 or 10 points are
  // accepted. Six are refused, since 5 is not a multiple of 3.
  if (path == nullptr || points == nullptr || count < 4 || (count - 1) % 3 != 0) return InvalidParameter;
  const std::vector<QPointF> all = ToPoints(points, count);
  JoinPoint(*path, all.front());
  AppendPoints(*path, std::vector<QPointF>(all.begin() + 1, all.end()), PathPointTypeBezier);
  return Ok;
}

Status GdipAddPathCurve(GpPath* path, const GpPointF* points, INT count) {
  // The default tension has to stay equal to the one in GdipAddPathCurveI, or the same points
  // would give different curves.
  return GdipAddPathCurve2(path, points, count, 0.5f);
}

Status GdipAddPathCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension) {
  // Just what ToPoints needs is checked here; AddCurvePoints checks the path, the tension and the
  // minimum of two points.
  if (points == nullptr || count < 0) return InvalidParameter;
  return AddCurvePoints(path, ToPoints(points, count), tension);
}

Status GdipAddPathCurveI(GpPath* path, const GpPoint* points, INT count) {
  return GdipAddPathCurve2I(path, points, count, 0.5f);
}

Status GdipAddPathCurve2I(GpPath* path, const GpPoint* points, INT count, REAL tension) {
  if (points == nullptr || count < 0) return InvalidParameter;
  return AddCurvePoints(path, ToPoints(points, count), tension);
}

Status GdipAddPathClosedCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension) {
  if (path == nullptr || points == nullptr || count < 3 || tension < 0) return InvalidParameter;
  const std::vector<QPointF> all = ToPoints(points, count);
  // The closed spline has a segment from the last point back to the first, so three points store 1
  // + 9 = 10.
  AddClosedFigure(*path, all.front(), CurveBeziers(all, tension, true), PathPointTypeBezier);
  return Ok;
}

Status GdipAddPathPath(GpPath* path, const GpPath* addingPath, BOOL connect) {
  // A path cannot be added to itself, because inserting a vector's own range into it is not
  // allowed.
  if (path == nullptr || addingPath == nullptr || path == addingPath) return InvalidParameter;
  if (addingPath->points.empty()) return Ok;
  if (connect == 0) path->startNewFigure = true;
  // The first added point gets its type anew: a start in a new figure, a line when it connects to
  // an open one. Connecting has no effect if the last figure here has already ended.
  JoinPoint(*path, addingPath->points.front());
  path->points.insert(path->points.end(), addingPath->points.begin() + 1, addingPath->points.end());
  path->types.insert(path->types.end(), addingPath->types.begin() + 1, addingPath->types.end());
  // The end state comes from the added path, so the next segment continues its last figure if that
  // was still open.
  path->startNewFigure = addingPath->startNewFigure;
  return Ok;
}

Status GdipGetPointCount(GpPath* path, INT* count) {
  if (path == nullptr || count == nullptr) return InvalidParameter;
  *count = static_cast<INT>(path->points.size());
  return Ok;
}

Status GdipGetPathPoints(GpPath* path, GpPointF* points, INT count) {
  if (path == nullptr || points == nullptr || count <= 0) return InvalidParameter;
  // The count is the room in the buffer. A smaller buffer than the path needs gets nothing
  // written, not a part of the points.
  if (static_cast<size_t>(count) < path->points.size()) return InsufficientBuffer;
  for (size_t i = 0; i < path->points.size(); ++i) {
    points[i] = {REAL(path->points[i].x()), REAL(path->points[i].y())};
  }
  return Ok;
}

Status GdipGetPathTypes(GpPath* path, BYTE* types, INT count) {
  if (path == nullptr || types == nullptr || count <= 0) return InvalidParameter;
  // Types are as many as points, so one GdipGetPointCount call sizes both buffers.
  if (static_cast<size_t>(count) < path->types.size()) return InsufficientBuffer;
  std::copy(path->types.begin(), path->types.end(), types);
  return Ok;
}

Status GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen) {
  if (path == nullptr || bounds == nullptr) return InvalidParameter;
  QPainterPath shape = ToPainterPath(*path);
  if (matrix != nullptr) shape = matrix->m.map(shape);
  if (pen != nullptr && pen->width > 0) shape = StrokeOutline(shape, *pen);
  // A shape without elements is reported as a zero rectangle at the origin.
  const QRectF box = shape.isEmpty() ? QRectF() : shape.boundingRect();
  *bounds = {REAL(box.x()), REAL(box.y()), REAL(box.width()), REAL(box.height())};
  return Ok;
}

Status GdipTransformPath(GpPath* path, GpMatrix* matrix) {
  if (path == nullptr) return InvalidParameter;
  // A missing matrix counts as the identity and is no error.
  if (matrix == nullptr) return Ok;
  // Moving the control points moves the curves with them under an affine map, so the types need no
  // change.
  for (QPointF& p : path->points) p = matrix->m.map(p);
  return Ok;
}

Status GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics*, BOOL* result) {
  // The fill rule decides for points in overlapping figures. The graphics argument is ignored, so
  // its state has no influence.
  if (path == nullptr || result == nullptr) return InvalidParameter;
  *result = ToPainterPath(*path).contains(QPointF(x, y)) ? 1 : 0;
  return Ok;
}
