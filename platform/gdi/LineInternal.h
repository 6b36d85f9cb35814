#pragma once
// Private: stroking outlines with the selected pen.
#include <QLine>
#include <QPolygon>
#include <vector>

#include "platform/gdi/GdiInternal.h"

bool IsWidePen(const PenObject& pen);

// Collects the pixels of one-pixel pens (styled runs continue from segment to
// segment, gaps take the background colour in opaque mode) and the segments
// of wide pens; Paint draws them. Solid one-pixel segments along a row or a
// column are kept as rectangles: the same pixels as the walk, filled at once.
class Stroke {
 public:
  Stroke(const DeviceContext& dc, const PenObject& pen);
  void Segment(QPoint from, QPoint to);
  void Paint(QPainter& painter);

 private:
  const DeviceContext& dc_;
  const PenObject& pen_;
  std::vector<int> runs_;
  int phase_ = 0;
  QVector<QPoint> on_;
  QVector<QPoint> off_;
  QVector<QRect> solid_;
  QVector<QLine> wide_;
};

// Strokes the polyline (closed: back to its first point) with the selected pen.
void StrokePath(DeviceContext& dc, const QPolygon& points, bool closed);
