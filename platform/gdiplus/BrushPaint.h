#pragma once
// Private: how each kind of brush paints.
#include <QBrush>
#include <optional>

#include "platform/gdiplus/GdiplusInternal.h"

QImage HatchImage(HatchStyle style, ARGB foreColor, ARGB backColor);
// Fills a shape given in world units; the painter carries the device
// transform `device` and the clip already.
void FillShape(QPainter& painter, const QTransform& device, const QPainterPath& worldShape, const GpBrush& brush);
// The painter brush for outlines and text (a path gradient gives its centre colour).
QBrush ToQBrush(const GpBrush& brush, const QTransform& device);
// The colour of a path gradient at a world point; none outside its boundary.
std::optional<ARGB> PathGradientColor(const GpBrush& brush, const QPointF& point);
// Flattens a path's first figure for a path gradient's boundary.
void SetPathGradientBoundary(GpBrush& brush, const GpPath& path);
ARGB LerpColor(ARGB from, ARGB to, double f, bool gamma);
