// Pens: width in world units, GDI+'s own dash patterns (in pen widths), caps
// and joins, and a fill that is any brush.
#include <QPainterPathStroker>
#include <cmath>

#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/PenStyle.h"

namespace {

// Lengths alternate between dash and gap and count in pen widths, the unit QPen also uses. An
// empty list stands for a solid line, and ToQPen then sets no pattern.
QList<qreal> DashPattern(const GpPen& pen) {
  switch (pen.dashStyle) {
    case DashStyleDash: return {3, 1};
    case DashStyleDot: return {1, 1};
    case DashStyleDashDot: return {3, 1, 1, 1};
    case DashStyleDashDotDot: return {3, 1, 1, 1, 1, 1};
    case DashStyleCustom: return QList<qreal>(pen.dashArray.begin(), pen.dashArray.end());
    default: return {};
  }
}

Qt::PenCapStyle ToQtCap(LineCap cap) {
  switch (cap) {
    case LineCapSquare: return Qt::SquareCap;
    case LineCapRound:
    // Qt has no triangular cap, so a round one takes its place, here as in CapShape.
    case LineCapTriangle: return Qt::RoundCap;
    default: return Qt::FlatCap;
  }
}

Qt::PenJoinStyle ToQtJoin(LineJoin join) {
  switch (join) {
    case LineJoinBevel: return Qt::BevelJoin;
    case LineJoinRound: return Qt::RoundJoin;
    default: return Qt::MiterJoin;
  }
}

// The range covers flat, square, round and triangle; anchor and custom caps lie outside it and are
// refused.
bool ValidCap(LineCap cap) { return cap >= LineCapFlat && cap <= LineCapTriangle; }

Status NewPen(const GpBrush& fill, REAL width, Unit unit, GpPen** pen) {
  // Arguments are checked before the library state, so a bad width is reported as such even before
  // startup. A width of zero is accepted.
  if (pen == nullptr || width < 0 || unit < UnitWorld || unit > UnitMillimeter || unit == UnitDisplay) {
    return InvalidParameter;
  }
  if (!GdipStarted()) return GdiplusNotInitialized;
  auto created = std::make_unique<GpPen>();
  // The pen takes a copy of the brush, so the caller may change or delete its own afterwards.
  created->fill = fill;
  created->width = width;
  created->unit = unit;
  *pen = created.release();
  return Ok;
}

}  // namespace

QPen ToQPen(const GpPen& pen, const QBrush& brush) {
  QPen out(brush, pen.width);
  // A QPen has one cap for both ends, and the end cap fills that place. StrokeOutline deals with
  // pens whose two caps differ.
  out.setCapStyle(ToQtCap(pen.endCap));
  out.setJoinStyle(ToQtJoin(pen.lineJoin));
  out.setMiterLimit(10.0);
  const QList<qreal> dashes = DashPattern(pen);
  if (!dashes.isEmpty()) out.setDashPattern(dashes);
  return out;
}

namespace {

// The cap drawn at an open figure's end point p whose line arrives from the
// direction `along` (a unit vector pointing out of the figure).
QPainterPath CapShape(LineCap cap, const QPointF& p, const QPointF& along, double width) {
  QPainterPath shape;
  const double half = width / 2;
  if (cap == LineCapSquare) {
    // The vector across is the direction turned by 90 degrees and half a width long. For a pen of
    // width 4 pointing along +x from (0, 0), the cap covers x from 0 to 2 and y from -2 to 2.
    const QPointF across(-along.y() * half, along.x() * half);
    const QPointF out = along * half;
    shape.addPolygon(QPolygonF({p + across, p + across + out, p - across + out, p - across, p + across}));
  } else if (cap == LineCapRound || cap == LineCapTriangle) {
    // A whole circle is added; its inner half falls on the stroke and disappears in the union.
    shape.addEllipse(p, half, half);
  }
  return shape;
}

QPointF Normalized(const QPointF& v) {
  const double length = std::hypot(v.x(), v.y());
  // A zero vector comes back for zero length, which avoids a division by zero and shrinks a square
  // cap to no area.
  return length > 0 ? v / length : QPointF();
}

// Adds the start and end caps of every open figure to a flat-capped stroke.
QPainterPath WithSeparateCaps(QPainterPath outline, const QPainterPath& path, const GpPen& pen) {
  // Subpaths come as polygons with curves flattened, so the last short chord stands in for the
  // direction of a curve at its end.
  for (const QPolygonF& figure : path.toSubpathPolygons()) {
    // Closed figures have no ends to cap, and a single point has no direction.
    if (figure.size() < 2 || figure.isClosed()) continue;
    // Points equal to the end point are stepped over below, as they would give no direction. For
    // (0, 0), (0, 0), (5, 0) the start is measured against the third point and faces -x.
    qsizetype second = 1, beforeLast = figure.size() - 2;
    while (second + 1 < figure.size() && figure[second] == figure.front()) ++second;
    while (beforeLast > 0 && figure[beforeLast] == figure.back()) --beforeLast;
    const QPointF startOut = Normalized(figure.front() - figure[second]);
    const QPointF endOut = Normalized(figure.back() - figure[beforeLast]);
    outline = outline.united(CapShape(pen.startCap, figure.front(), startOut, pen.width));
    outline = outline.united(CapShape(pen.endCap, figure.back(), endOut, pen.width));
  }
  return outline;
}

}  // namespace

QPainterPath StrokeOutline(const QPainterPath& path, const GpPen& pen) {
  // Equal caps can be left to Qt's stroker. The black brush has no effect on the outline, which is
  // pure geometry.
  if (pen.startCap == pen.endCap) return QPainterPathStroker(ToQPen(pen, QBrush(Qt::black))).createStroke(path);
  QPen flat = ToQPen(pen, QBrush(Qt::black));
  // The stroke must end flat here, or the end cap in the pen would show at both ends and cover the
  // start cap added afterwards.
  flat.setCapStyle(Qt::FlatCap);
  return WithSeparateCaps(QPainterPathStroker(flat).createStroke(path), path, pen);
}

Status GdipCreatePen1(ARGB color, REAL width, Unit unit, GpPen** pen) {
  GpBrush fill;
  fill.color = color;
  return NewPen(fill, width, unit, pen);
}

Status GdipCreatePen2(GpBrush* brush, REAL width, Unit unit, GpPen** pen) {
  if (brush == nullptr) return InvalidParameter;
  return NewPen(*brush, width, unit, pen);
}

Status GdipClonePen(GpPen* pen, GpPen** clone) {
  if (pen == nullptr || clone == nullptr) return InvalidParameter;
  *clone = new GpPen(*pen);
  return Ok;
}

Status GdipDeletePen(GpPen* pen) {
  if (pen == nullptr) return InvalidParameter;
  delete pen;
  return Ok;
}

Status GdipSetPenWidth(GpPen* pen, REAL width) {
  if (pen == nullptr || width < 0) return InvalidParameter;
  pen->width = width;
  return Ok;
}

Status GdipGetPenWidth(GpPen* pen, REAL* width) {
  if (pen == nullptr || width == nullptr) return InvalidParameter;
  *width = pen->width;
  return Ok;
}

Status GdipSetPenColor(GpPen* pen, ARGB color) {
  if (pen == nullptr) return InvalidParameter;
  // The whole fill is replaced, so a pen that had another kind of brush loses it before the colour
  // is set.
  pen->fill = GpBrush{};
  pen->fill.color = color;
  return Ok;
}

Status GdipGetPenColor(GpPen* pen, ARGB* color) {
  if (pen == nullptr || color == nullptr) return InvalidParameter;
  // Only a solid fill has a single colour to report; other brushes make the call fail.
  if (pen->fill.type != BrushTypeSolidColor) return InvalidParameter;
  *color = pen->fill.color;
  return Ok;
}

Status GdipSetPenDashStyle(GpPen* pen, DashStyle dashStyle) {
  if (pen == nullptr || dashStyle < DashStyleSolid || dashStyle > DashStyleCustom) return InvalidParameter;
  // A custom style needs lengths, since DashPattern would turn an empty array into a solid line.
  // An array set earlier is kept and used again.
  if (dashStyle == DashStyleCustom && pen->dashArray.empty()) pen->dashArray = {1.0f};
  pen->dashStyle = dashStyle;
  return Ok;
}

Status GdipGetPenDashStyle(GpPen* pen, DashStyle* dashStyle) {
  if (pen == nullptr || dashStyle == nullptr) return InvalidParameter;
  *dashStyle = pen->dashStyle;
  return Ok;
}

Status GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count) {
  if (pen == nullptr || dashes == nullptr || count <= 0) return InvalidParameter;
  // All lengths are checked before the pen changes, so a refused array leaves the old pattern and
  // style in place.
  for (INT i = 0; i < count; ++i) {
    if (dashes[i] <= 0) return InvalidParameter;
  }
  pen->dashArray.assign(dashes, dashes + count);
  // Setting an array also selects the custom style; without this the lengths would be stored but
  // not drawn.
  pen->dashStyle = DashStyleCustom;
  return Ok;
}

Status GdipSetPenStartCap(GpPen* pen, LineCap cap) {
  if (pen == nullptr || !ValidCap(cap)) return InvalidParameter;
  pen->startCap = cap;
  return Ok;
}

Status GdipSetPenEndCap(GpPen* pen, LineCap cap) {
  if (pen == nullptr || !ValidCap(cap)) return InvalidParameter;
  pen->endCap = cap;
  return Ok;
}

Status GdipSetPenLineJoin(GpPen* pen, LineJoin join) {
  if (pen == nullptr || join < LineJoinMiter || join > LineJoinMiterClipped) return InvalidParameter;
  pen->lineJoin = join;
  return Ok;
}

Status GdipSetPenBrushFill(GpPen* pen, GpBrush* brush) {
  if (pen == nullptr || brush == nullptr) return InvalidParameter;
  pen->fill = *brush;
  return Ok;
}

Status GdipGetPenBrushFill(GpPen* pen, GpBrush** brush) {
  // The caller receives and owns a copy of the fill. Changes to it reach the pen only through
  // GdipSetPenBrushFill.
  if (pen == nullptr || brush == nullptr) return InvalidParameter;
  *brush = new GpBrush(pen->fill);
  return Ok;
}

Status GdipGetPenFillType(GpPen* pen, PenType* type) {
  // The cast relies on pen types and brush types having the same numbers, as they do in GDI+.
  if (pen == nullptr || type == nullptr) return InvalidParameter;
  *type = static_cast<PenType>(pen->fill.type);
  return Ok;
}
