// Filled shapes, rectangles and regions, pixels.
#include "platform/gdi/LineInternal.h"

namespace {

// Swaps edges given in reverse, so the size is not negative: (10, 8, 2, 3) becomes x 2, y 3, 8
// wide and 5 high. Right and bottom stay exclusive.
QRect Normalised(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return QRect(left, top, right - left, bottom - top);
}

// Keeps the edges as given. A RECT with right below left gets a negative width, which isEmpty()
// reports as empty, so FillRect, FrameRect and DrawFocusRect draw nothing for it.
QRect FromRect(const RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

bool NullPen(const DeviceContext& dc) { return (SelectedPen(dc).style & PS_STYLE_MASK) == PS_NULL; }

// Brush patterns line up with the device's origin, not the logical one.
void UseBrush(QPainter& painter, const DeviceContext& dc, const BrushObject& brush) {
  painter.setBrush(ToQBrush(dc, brush));
  // The origin is given in logical units, so the painter's own shift is taken off first. With
  // brushOrg 0, viewportOrg 10 and windowOrg 0 it is -10, which lands on device pixel 0.
  painter.setBrushOrigin(dc.state.brushOrg - (dc.state.viewportOrg - dc.state.windowOrg));
}

void FillWith(DeviceContext& dc, const QRegion& area, const BrushObject& brush) {
  // A null brush paints nothing, so this returns before a PaintCall is opened. Callers still
  // report success.
  if (brush.style == BS_NULL) return;
  PaintCall call(dc);
  QPainter& painter = call.Painter();
  UseBrush(painter, dc, brush);
  // Without a pen drawRect covers exactly the pixels of the QRect. A pen would add a column and a
  // row, and the region's rectangles would run into each other.
  painter.setPen(Qt::NoPen);
  for (const QRect& rect : area) painter.drawRect(rect);
}

// Qt outlines of ellipses and rounded rectangles, for shapes the pixel stroker does not trace.
QPen OutlinePen(const PenObject& pen) {
  if ((pen.style & PS_STYLE_MASK) == PS_NULL) return QPen(Qt::NoPen);
  // Width 0 is Qt's cosmetic pen, one device pixel at whatever scale; widths 0 and 1 both map to
  // it.
  QPen outline(ToQColor(pen.color), pen.width > 1 ? pen.width : 0);
  // Dash styles hold for thin pens only: PS_DASH at width 3 is drawn solid, at width 1 dashed.
  switch (pen.width > 1 ? PS_SOLID : pen.style & PS_STYLE_MASK) {
    case PS_DASH: outline.setStyle(Qt::DashLine); break;
    case PS_DOT:
    case PS_ALTERNATE: outline.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: outline.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: outline.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  return outline;
}

// Common frame of RoundRect and Ellipse: it looks up the device context, selects brush and pen,
// then lets draw add the one shape. An unknown handle gives FALSE before draw is called.
template <class Draw>
BOOL DrawShape(HDC handle, QRect box, Draw draw) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  PaintCall call(*dc);
  QPainter& painter = call.Painter();
  UseBrush(painter, *dc, SelectedBrush(*dc));
  painter.setPen(OutlinePen(SelectedPen(*dc)));
  // Qt's one-pixel outline reaches one pixel beyond the right and bottom of the box it is given. A
  // box of 10 x 6 is passed as 9 x 5, so that the outline ends inside the 10 x 6.
  draw(painter, box.adjusted(0, 0, -1, -1));
  return TRUE;
}

QRegion FrameOf(const QRegion& region, int width, int height) {
  // A pixel is inner if the pixels width to its left and right and height above and below it are
  // in the region too. For columns 0 to 9 and width 2, the shifted copies cover 2 to 11 and -2 to
  // 7, so 2 to 7 is inner and 0, 1, 8 and 9 are frame.
  const QRegion inner = region.intersected(region.translated(width, 0))
                            .intersected(region.translated(-width, 0))
                            .intersected(region.translated(0, height))
                            .intersected(region.translated(0, -height));
  return region.subtracted(inner);
}

}  // namespace

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  const QRect box = Normalised(left, top, right, bottom);
  // An empty box is a success with nothing drawn, not an error.
  if (box.isEmpty()) return TRUE;
  // Without a pen the fill stops one pixel short on the right and bottom.
  FillWith(*dc, QRegion(NullPen(*dc) ? box.adjusted(0, 0, -1, -1) : box), SelectedBrush(*dc));
  // The outline goes on after the fill, over its edge pixels. QRect's right() is left + width - 1,
  // so the corners of a box from 0 to 10 are at 0 and 9, inside the filled area.
  if (!NullPen(*dc))
    StrokePath(*dc, QPolygon({box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()}), true);
  return TRUE;
}

BOOL RoundRect(HDC handle, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  return DrawShape(handle, Normalised(left, top, right, bottom), [&](QPainter& painter, QRect box) {
    // The caller gives the full size of the corner ellipse while Qt takes radii: 20 x 10 becomes
    // 10 and 5.
    painter.drawRoundedRect(box, ellipseWidth / 2.0, ellipseHeight / 2.0);
  });
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  return DrawShape(handle, Normalised(left, top, right, bottom),
                   [](QPainter& painter, QRect box) { painter.drawEllipse(box); });
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
  {
    // The block ends this PaintCall before StrokePath gets the same device context. The fill has
    // no pen, since the outline is StrokePath's part.
    PaintCall call(*dc);
    QPainter& painter = call.Painter();
    UseBrush(painter, *dc, SelectedBrush(*dc));
    painter.setPen(Qt::NoPen);
    // Any mode other than WINDING fills by the odd-even rule.
    painter.drawPolygon(polygon, dc->state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  }
  StrokePath(*dc, polygon, true);
  return TRUE;
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
  DeviceContext* dc = FindDc(handle);
  BrushObject* brush = BrushFromHandle(brushHandle);
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  const QRect box = FromRect(*rect);
  if (!box.isEmpty()) FillWith(*dc, QRegion(box), *brush);
  return 1;
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
  DeviceContext* dc = FindDc(handle);
  BrushObject* brush = BrushFromHandle(brushHandle);
  if (dc == nullptr || rect == nullptr || brush == nullptr) return 0;
  const QRect box = FromRect(*rect);
  // The box less itself shrunk by one on each side leaves a one-pixel frame. At a width or height
  // of 1 or 2 the shrunk box is empty and the whole box is filled.
  if (!box.isEmpty()) FillWith(*dc, QRegion(box).subtracted(box.adjusted(1, 1, -1, -1)), *brush);
  return 1;
}

BOOL FillRgn(HDC handle, HRGN region, HBRUSH brushHandle) {
  DeviceContext* dc = FindDc(handle);
  auto* area = FindAs<RegionObject>(region);
  BrushObject* brush = BrushFromHandle(brushHandle);
  if (dc == nullptr || area == nullptr || brush == nullptr) return FALSE;
  FillWith(*dc, area->region, *brush);
  return TRUE;
}

BOOL FrameRgn(HDC handle, HRGN region, HBRUSH brushHandle, int width, int height) {
  DeviceContext* dc = FindDc(handle);
  auto* area = FindAs<RegionObject>(region);
  BrushObject* brush = BrushFromHandle(brushHandle);
  // With shifts of 0 FrameOf would find the whole region to be inner and return an empty frame, so
  // sizes below 1 are refused.
  if (dc == nullptr || area == nullptr || brush == nullptr || width < 1 || height < 1) return FALSE;
  FillWith(*dc, FrameOf(area->region, width, height), *brush);
  return TRUE;
}

BOOL PaintRgn(HDC handle, HRGN region) {
  DeviceContext* dc = FindDc(handle);
  auto* area = FindAs<RegionObject>(region);
  if (dc == nullptr || area == nullptr) return FALSE;
  FillWith(*dc, area->region, SelectedBrush(*dc));
  return TRUE;
}

BOOL InvertRect(HDC handle, const RECT* rect) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr) return FALSE;
  PaintCall call(*dc);
  // This mode ignores the source colour, so the black below only marks which pixels to flip. A
  // second call with the same rectangle restores them.
  call.Painter().setCompositionMode(QPainter::RasterOp_NotDestination);
  call.Painter().fillRect(FromRect(*rect), Qt::black);
  return TRUE;
}

// Every other pixel of the frame is inverted, so drawing it twice removes it.
BOOL DrawFocusRect(HDC handle, const RECT* rect) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr) return FALSE;
  const QRect box = FromRect(*rect);
  if (box.isEmpty()) return TRUE;
  // Dots are chosen by device position, so the pattern does not move with the logical origin. With
  // a shift of (1, 0), logical (3, 4) sums to 8, which is even, and gets a dot.
  const QPoint shift = dc->state.viewportOrg - dc->state.windowOrg;
  QVector<QPoint> dots;
  for (const QRect& rectPart : QRegion(box).subtracted(box.adjusted(1, 1, -1, -1)))
    for (int y = rectPart.top(); y <= rectPart.bottom(); ++y)
      for (int x = rectPart.left(); x <= rectPart.right(); ++x)
        if ((x + shift.x() + y + shift.y()) % 2 == 0) dots.push_back(QPoint(x, y));
  PaintCall call(*dc);
  QPainter& painter = call.Painter();
  // XOR with white flips all colour bits. Erasing needs the same rectangle and a shift of the same
  // parity, or the second call hits the other pixels.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QPen(QColor(255, 255, 255), 1));
  painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
  return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return CLR_INVALID;
  PaintCall call(*dc);
  call.Painter().fillRect(QRect(x, y, 1, 1), ToQColor(color));
  // This is the argument handed back, not a colour read from the surface.
  return color;
}

COLORREF GetPixel(HDC handle, int x, int y) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return CLR_INVALID;
  // The target is read directly, without a PaintCall, so mapping, bounds and clip are handled
  // here. The clip is tested in device coordinates.
  const QPoint device = LogicalToDevice(*dc).map(QPoint(x, y));
  if (!SurfaceRect(*dc).contains(device)) return CLR_INVALID;
  if (dc->state.clip && !dc->state.clip->contains(device)) return CLR_INVALID;
  // Bottom-up targets hold their rows in reverse: with a height of 100, device row 0 is image row
  // 99.
  const int row = dc->bottomUp ? dc->target->height() - 1 - device.y() : device.y();
  return FromQColor(dc->target->pixel(device.x(), row));
}
