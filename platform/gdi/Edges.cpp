// Three-dimensional edges and the standard frame controls, in the system colours.
#include <QPainterPath>

#include "platform/gdi/GdiInternal.h"

namespace {

// Draws edges and frame controls from system colours. DrawEdge lays down up to two nested
// one-pixel rings, shrinking the box after each, and can then fill what is left. DrawFrameControl
// builds on it: EdgeAndFace draws the button surface through DrawEdge, and a glyph helper then
// paints over it. The flag and state words pass down through the helpers, which take their
// colours, their edges and the pushed offset from them.
struct EdgeColours {
  int topLeft;
  int bottomRight;
};

// The order of the tests is the precedence: BF_MONO beats BF_FLAT, and both beat the edge style.
// An edge without the raised bit counts as sunken, so callers must first check that an outer edge
// was asked for at all.
EdgeColours OuterColours(UINT edge, UINT flags) {
  if (flags & BF_MONO) return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
  if (flags & BF_FLAT) return {COLOR_BTNSHADOW, COLOR_BTNSHADOW};
  if (edge & BDR_RAISEDOUTER) return {(flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
  return {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
}

EdgeColours InnerColours(UINT edge, UINT flags) {
  if (flags & BF_MONO) return {COLOR_WINDOW, COLOR_WINDOW};
  if (flags & BF_FLAT) return {COLOR_BTNFACE, COLOR_BTNFACE};
  // BF_SOFT swaps the two light colours between the rings of a raised edge: the highlight moves to
  // the outer ring and COLOR_3DLIGHT comes in here.
  if (edge & BDR_RAISEDINNER) return {(flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
  return {COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// One ring of one-pixel lines; the bottom and right lines own the corners they share.
void Ring(QPainter& painter, const QRect& box, EdgeColours colours, UINT flags) {
  const QColor topLeft = ToQColor(GetSysColor(colours.topLeft));
  const QColor bottomRight = ToQColor(GetSysColor(colours.bottomRight));
  if (flags & BF_LEFT) painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
  if (flags & BF_TOP) painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
  // These two come last so that they overwrite the shared corners. In a 10 by 10 box at (0, 0),
  // pixel (9, 0) is first painted by the top line and then by the right one.
  if (flags & BF_RIGHT) painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
  if (flags & BF_BOTTOM) painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
}

// Only the sides that were drawn move in, so a fill reaches right up to a side without a line.
// With all four set, a 10 by 10 box becomes 8 by 8.
QRect Shrunk(const QRect& box, UINT flags) {
  return box.adjusted((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? -1 : 0,
                      (flags & BF_BOTTOM) ? -1 : 0);
}

// RECT excludes its right and bottom, but QRect::right() is the last pixel inside: a RECT from 0
// to 10 gives right() = 9. Going back to a RECT therefore has to use left + width and top +
// height.
QRect ToQRect(const RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

QColor GlyphColour(UINT state) {
  return ToQColor(GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
}

// The square keeps to the left and is centred vertically: a box 20 wide and 30 high gives a
// 20-pixel square, 5 pixels down.
QRect Square(const QRect& box) {
  const int side = std::min(box.width(), box.height());
  return QRect(box.left(), box.top() + (box.height() - side) / 2, side, side);
}

// Directions 0, 1 and 2 point up, down and left, and any other value points right. The numbers
// follow the scroll button constants, which DrawFrameControl passes in unchanged. In a 16-pixel
// box r is 4, so an up arrow is 8 wide and 4 high.
void Triangle(QPainter& painter, const QRect& box, int direction, const QColor& colour) {
  const QPointF c = QRectF(box).center();
  const double r = std::min(box.width(), box.height()) / 4.0;
  QPolygonF points;
  switch (direction) {
    case 0:
      points << QPointF(c.x() - r, c.y() + r / 2) << QPointF(c.x() + r, c.y() + r / 2) << QPointF(c.x(), c.y() - r / 2);
      break;
    case 1:
      points << QPointF(c.x() - r, c.y() - r / 2) << QPointF(c.x() + r, c.y() - r / 2) << QPointF(c.x(), c.y() + r / 2);
      break;
    case 2:
      points << QPointF(c.x() + r / 2, c.y() - r) << QPointF(c.x() + r / 2, c.y() + r) << QPointF(c.x() - r / 2, c.y());
      break;
    default:
      points << QPointF(c.x() - r / 2, c.y() - r) << QPointF(c.x() - r / 2, c.y() + r) << QPointF(c.x() + r / 2, c.y());
      break;
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPolygon(points);
}

void CheckMark(QPainter& painter, const QRect& box, const QColor& colour) {
  const QRectF area =
      QRectF(box).adjusted(box.width() * 0.2, box.height() * 0.25, -box.width() * 0.2, -box.height() * 0.25);
  // The stroke grows with the box but not below 1.5: a 20-pixel box gets 2.5, a 10-pixel one 1.5.
  painter.setPen(QPen(colour, std::max(1.5, box.width() / 8.0)));
  painter.drawPolyline(QPolygonF({QPointF(area.left(), area.center().y()),
                                  QPointF(area.left() + area.width() / 3, area.bottom()), area.topRight()}));
}

void CaptionGlyph(QPainter& painter, const QRect& box, UINT state) {
  const QRectF area =
      QRectF(box).adjusted(box.width() * 0.3, box.height() * 0.3, -box.width() * 0.3, -box.height() * 0.3);
  painter.setPen(QPen(GlyphColour(state), 1.5));
  // Without this, a brush left from earlier drawing would fill the rectangles below.
  painter.setBrush(Qt::NoBrush);
  // The low byte holds the kind of button; flags such as DFCS_PUSHED lie above it and must be
  // masked off.
  switch (state & 0xFF) {
    case DFCS_CAPTIONCLOSE:
      painter.drawLine(area.topLeft(), area.bottomRight());
      painter.drawLine(area.topRight(), area.bottomLeft());
      break;
    case DFCS_CAPTIONMIN: painter.drawLine(area.bottomLeft(), area.bottomRight()); break;
    case DFCS_CAPTIONMAX: painter.drawRect(area); break;
    default:
      // Two overlapping windows. For a 9 by 9 area at (0, 0) the front one spans x 0 to 6 and y 3
      // to 9, and the line runs (3, 3), (3, 0), (9, 0), (9, 6), (6, 6), the part of the back one
      // that shows.
      painter.drawRect(area.adjusted(0, area.height() / 3, -area.width() / 3, 0));
      painter.drawPolyline(QPolygonF({QPointF(area.left() + area.width() / 3, area.top() + area.height() / 3),
                                      QPointF(area.left() + area.width() / 3, area.top()), area.topRight(),
                                      QPointF(area.right(), area.bottom() - area.height() / 3),
                                      QPointF(area.right() - area.width() / 3, area.bottom() - area.height() / 3)}));
  }
}

// A flat button shows a thin raised edge while hot (under the mouse), a thin
// sunken one while pushed; a transparent one leaves the background alone.
void EdgeAndFace(HDC dc, RECT* rect, UINT state) {
  const bool pushed = state & DFCS_PUSHED;
  const UINT middle = (state & DFCS_TRANSPARENT) ? 0 : BF_MIDDLE;
  if (!(state & DFCS_FLAT)) {
    // BF_ADJUST is not passed in any of these calls, so the caller's rectangle stays as it was.
    DrawEdge(dc, rect, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | middle);
  } else if (state & (DFCS_HOT | DFCS_PUSHED)) {
    // Both thin edges are single rings in the same two colours, highlight and shadow, with the
    // sides exchanged. Pushed wins when hot is set too.
    DrawEdge(dc, rect, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | middle);
  } else {
    DrawEdge(dc, rect, EDGE_RAISED, BF_RECT | BF_FLAT | middle);
  }
}

// A pushed glyph moves one pixel down and to the right, as the face sinks.
QRect GlyphBox(const QRect& box, UINT state) { return (state & DFCS_PUSHED) ? box.translated(1, 1) : box; }

QColor MarkBackground(UINT state) {
  const bool grey = state & (DFCS_INACTIVE | DFCS_PUSHED);
  return ToQColor(GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW));
}

void CheckBox(QPainter& painter, HDC dc, const QRect& box, UINT state) {
  RECT square{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
  // BF_ADJUST shrinks the square to the inside of both rings, so a 13-pixel box leaves 9 by 9 for
  // the background and the mark. BF_MIDDLE is left out because the fill colour depends on the
  // state.
  DrawEdge(dc, &square, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0));
  if (!(state & DFCS_TRANSPARENT)) painter.fillRect(ToQRect(square), MarkBackground(state));
  if (state & DFCS_CHECKED) CheckMark(painter, ToQRect(square), GlyphColour(state));
}

// Three pairs of diagonal lines in the bottom-right corner, light over shadow.
void SizeGrip(QPainter& painter, const QRect& box, UINT state) {
  if (!(state & DFCS_TRANSPARENT)) painter.fillRect(box, ToQColor(GetSysColor(COLOR_BTNFACE)));
  // DrawFrameControl has turned antialiasing on, which would blur these one-pixel diagonals.
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QColor light = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT));
  const QColor shadow = ToQColor(GetSysColor(COLOR_BTNSHADOW));
  const int right = box.right();
  const int bottom = box.bottom();
  // Each step of four has one light line, two shadow lines and a gap: offset 3 draws at 3, 2 and 1
  // from the corner. The box size sets how many fit: 12 pixels give offsets 3, 7 and 11, and 16
  // pixels add 15.
  for (int offset = 3; offset < std::min(box.width(), box.height()); offset += 4) {
    painter.setPen(light);
    painter.drawLine(right - offset, bottom, right, bottom - offset);
    painter.setPen(shadow);
    painter.drawLine(right - offset + 1, bottom, right, bottom - offset + 1);
    painter.drawLine(right - offset + 2, bottom, right, bottom - offset + 2);
  }
}

void RadioButton(QPainter& painter, const QRect& box, UINT state) {
  painter.setPen(ToQColor(GetSysColor(COLOR_BTNSHADOW)));
  if (state & DFCS_TRANSPARENT) painter.setBrush(Qt::NoBrush);
  else painter.setBrush(MarkBackground(state));
  // The half-pixel inset centres the one-pixel outline on the border pixels, so it stays inside
  // the box.
  painter.drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
  if (!(state & DFCS_CHECKED)) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(GlyphColour(state));
  painter.drawEllipse(
      QRectF(box).adjusted(box.width() * 0.3, box.height() * 0.3, -box.width() * 0.3, -box.height() * 0.3));
}

}  // namespace

BOOL DrawEdge(HDC handle, RECT* rect, UINT edge, UINT flags) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr) return FALSE;
  QRect box = ToQRect(*rect);
  {
    PaintCall call(*dc);
    QPainter& painter = call.Painter();
    // The outer ring must come first because the inner one is drawn in the shrunken box.
    // EDGE_RAISED has both, so a 10 by 10 rectangle gets rings of 10 and 8 and leaves a 6 by 6
    // middle.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
      Ring(painter, box, OuterColours(edge, flags), flags);
      box = Shrunk(box, flags);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
      Ring(painter, box, InnerColours(edge, flags), flags);
      box = Shrunk(box, flags);
    }
    // Small boxes can be used up by the rings: 4 by 4 with two full rings leaves nothing to fill.
    if ((flags & BF_MIDDLE) && !box.isEmpty())
      painter.fillRect(box, ToQColor(GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE)));
  }
  if (flags & BF_ADJUST) *rect = RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
  return TRUE;
}

BOOL DrawFrameControl(HDC handle, RECT* rect, UINT type, UINT state) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || rect == nullptr) return FALSE;
  const QRect box = ToQRect(*rect);
  if (type == DFC_BUTTON && (state & DFCS_BUTTONPUSH)) {
    EdgeAndFace(handle, rect, state);
    return TRUE;
  }
  // The size grip has no button surface, so it skips EdgeAndFace and fills its own background.
  const bool sizeGrip = type == DFC_SCROLL && (state & 0xFF) == DFCS_SCROLLSIZEGRIP;
  // The surface goes first so that the glyph lands on top of it.
  if ((type == DFC_CAPTION || type == DFC_SCROLL) && !sizeGrip) EdgeAndFace(handle, rect, state);
  PaintCall call(*dc);
  QPainter& painter = call.Painter();
  painter.setRenderHint(QPainter::Antialiasing, true);
  switch (type) {
    case DFC_BUTTON:
      if (state & DFCS_BUTTONRADIO) RadioButton(painter, Square(box), state);
      else CheckBox(painter, handle, Square(box), state);
      return TRUE;
    case DFC_CAPTION: CaptionGlyph(painter, GlyphBox(box, state), state); return TRUE;
    case DFC_SCROLL: {
      const UINT kind = state & 0xFF;
      if (sizeGrip) SizeGrip(painter, box, state);
      else
        Triangle(painter, GlyphBox(box, state), kind == DFCS_SCROLLCOMBOBOX ? 1 : static_cast<int>(kind),
                 GlyphColour(state));
      return TRUE;
    }
    case DFC_MENU:
      if ((state & 0xFF) == DFCS_MENUCHECK) CheckMark(painter, box, GlyphColour(state));
      else if ((state & 0xFF) == DFCS_MENUBULLET)
        RadioButton(painter, Square(box).adjusted(2, 2, -2, -2), DFCS_CHECKED);
      else Triangle(painter, box, 3, GlyphColour(state));
      return TRUE;
    default: return FALSE;
  }
}
