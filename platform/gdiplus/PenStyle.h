#pragma once
// Private: a GDI+ pen as the painter's pen.
#include <QPen>

#include "platform/gdiplus/GdiplusInternal.h"

// brush is the pen's fill as the painter draws it.
QPen ToQPen(const GpPen& pen, const QBrush& brush);
// The area a pen covers along a path (for bounds with a pen).
QPainterPath StrokeOutline(const QPainterPath& path, const GpPen& pen);
