#pragma once
// Private: how each kind of brush paints.
#include <QBrush>

#include "platform/gdiplus/GdiplusInternal.h"

// Where a brush paints: the painter's world-to-device transform, and the one
// pictures keep, without the half-pixel shift of anti-aliased shapes (a
// texture lands on the same pixels with smoothing as without).
struct GpBrushSpace {
  QTransform device;
  QTransform pictures;
};

QImage HatchImage(HatchStyle style, ARGB foreColor, ARGB backColor);
// Fills a shape given in world units; the painter carries the device
// transform and the clip already.
void FillShape(QPainter& painter, const GpBrushSpace& space, const QPainterPath& worldShape, const GpBrush& brush);
// The painter brush for outlines and text (a path gradient gives its centre colour).
QBrush ToQBrush(const GpBrush& brush, const GpBrushSpace& space);
// Flattens a path's first figure for a path gradient's boundary.
void SetPathGradientBoundary(GpBrush& brush, const GpPath& path);
ARGB LerpColor(ARGB from, ARGB to, double f, bool gamma);
