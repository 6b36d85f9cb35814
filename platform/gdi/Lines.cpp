// Pens: styled and slanted one-pixel lines drawn pixel by pixel, solid straight ones as
// rectangles, wide lines through Qt.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/gdi/LineInternal.h"

namespace {

// On and off runs, in pixels, of the one-pixel styles.
std::vector<int> DashRuns(UINT style) {
  // Runs alternate on, off, on, off, starting with on, so each list has an even length and repeats
  // without a break. An empty list means solid, which is also what unlisted styles get.
  switch (style & PS_STYLE_MASK) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    default: return {};
  }
}

// The pixels from one end to the other, the end point left out, when the
// segment runs along a row or a column; an empty rectangle otherwise.
QRect StraightRun(QPoint from, QPoint to) {
  if (from == to || (from.x() != to.x() && from.y() != to.y())) return {};
  // The step is the sign of the movement on each axis, so going back by one step from the end
  // drops the end pixel in either direction. From (2,5) to (6,5) the last pixel is (5,5) and the
  // rectangle covers x 2 to 5; from (6,5) to (2,5) it is (3,5) and covers x 3 to 6.
  const QPoint step((to.x() > from.x()) - (to.x() < from.x()), (to.y() > from.y()) - (to.y() < from.y()));
  const QPoint last = to - step;
  return QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
               QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y())));
}

// Finds the run that holds the phase by subtracting run lengths; even indexes are on. With runs
// {9, 6, 3, 6} the cycle is 24, so phase 40 becomes position 16, then 7, then 1, which falls
// within the third run: on.
bool OnAt(const std::vector<int>& runs, int phase) {
  if (runs.empty()) return true;
  int cycle = 0;
  for (int run : runs) cycle += run;
  int position = phase % cycle;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (position < runs[i]) return i % 2 == 0;
    position -= runs[i];
  }
  return true;
}

// As one-pixel rectangles, not points: a flipped (bottom-up) target then gets the same pixels.
void DrawPixels(QPainter& painter, const QVector<QPoint>& pixels, COLORREF color) {
  if (pixels.isEmpty()) return;
  QVector<QRect> squares;
  squares.reserve(pixels.size());
  for (const QPoint& pixel : pixels) squares.push_back(QRect(pixel, QSize(1, 1)));
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(color));
  painter.drawRects(squares);
}

}  // namespace

bool IsWidePen(const PenObject& pen) { return pen.width > 1; }

Stroke::Stroke(const DeviceContext& dc, const PenObject& pen)
    : dc_(dc), pen_(pen), runs_(IsWidePen(pen) ? std::vector<int>{} : DashRuns(pen.style)) {}

// Only collects; nothing reaches the painter before Paint. The order of calls matters for styled
// pens, because phase_ carries over from one segment to the next.
void Stroke::Segment(QPoint from, QPoint to) {
  if ((pen_.style & PS_STYLE_MASK) == PS_NULL) return;
  if (IsWidePen(pen_)) {
    wide_.push_back(QLine(from, to));
    return;
  }
  // Styled pens skip this, as they need each pixel's phase. A zero-length segment gives an empty
  // rectangle and goes on to the loop below, which then adds nothing.
  if (runs_.empty()) {
    const QRect run = StraightRun(from, to);
    if (!run.isEmpty()) {
      solid_.push_back(run);
      return;
    }
  }
  // Bresenham; the end point is left for the next segment.
  int x = from.x();
  int y = from.y();
  const int dx = std::abs(to.x() - x);
  // Kept negative so that one error term serves both axes. From (0,0) to (4,2), dx is 4, dy is -2
  // and the error starts at 2; the pixels are (0,0), (1,1), (2,1) and (3,2).
  const int dy = -std::abs(to.y() - y);
  const int sx = x < to.x() ? 1 : -1;
  const int sy = y < to.y() ? 1 : -1;
  int error = dx + dy;
  while (x != to.x() || y != to.y()) {
    (OnAt(runs_, phase_++) ? on_ : off_).push_back(QPoint(x, y));
    // Taken once before either step, so both tests see the same error and a diagonal move can
    // change x and y together.
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += sx;
    }
    if (doubled <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void Stroke::Paint(QPainter& painter) {
  painter.setBrush(Qt::NoBrush);
  if (!wide_.isEmpty()) {
    painter.setPen(QPen(ToQColor(pen_.color), pen_.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLines(wide_);
  }
  for (const QRect& run : solid_) painter.fillRect(run, ToQColor(pen_.color));
  DrawPixels(painter, on_, pen_.color);
  // Gaps are collected in either mode but painted only here; in transparent mode what lies beneath
  // stays visible.
  if (dc_.state.bkMode == OPAQUE) DrawPixels(painter, off_, dc_.state.bkColor);
}

// One Stroke serves the whole outline, so dashes run on around corners. It holds references to the
// context and the pen, and both must outlive it. Fewer than two points give no segments.
void StrokePath(DeviceContext& dc, const QPolygon& points, bool closed) {
  const PenObject& pen = SelectedPen(dc);
  Stroke stroke(dc, pen);
  for (qsizetype i = 1; i < points.size(); ++i) stroke.Segment(points[i - 1], points[i]);
  if (closed && points.size() > 1) stroke.Segment(points.back(), points.front());
  PaintCall call(dc);
  stroke.Paint(call.Painter());
}

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = POINT{dc->state.position.x(), dc->state.position.y()};
  dc->state.position = QPoint(x, y);
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC handle, POINT* position) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || position == nullptr) return FALSE;
  *position = POINT{dc->state.position.x(), dc->state.position.y()};
  return TRUE;
}

// With a one-pixel pen the end pixel stays undrawn, and a following LineTo starts by drawing it.
// The position moves even when the pen is PS_NULL.
BOOL LineTo(HDC handle, int x, int y) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  StrokePath(*dc, QPolygon({dc->state.position, QPoint(x, y)}), false);
  dc->state.position = QPoint(x, y);
  return TRUE;
}

// Neither reads nor moves the current position, unlike LineTo.
BOOL Polyline(HDC handle, const POINT* points, int count) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
  StrokePath(*dc, polygon, false);
  return TRUE;
}
