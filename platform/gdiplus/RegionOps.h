#pragma once
// Private: combining regions (also the clip of a graphics object).
#include "platform/gdiplus/GdiplusInternal.h"

// The rectangle that stands for an infinite region.
QRectF InfiniteRect();
bool ValidCombineMode(CombineMode mode);
void CombineRegion(GpRegion& target, const GpRegion& other, CombineMode mode);
GpRegion RegionOfPath(const QPainterPath& path);
GpRegion TransformedRegion(const GpRegion& region, const QTransform& transform);
bool RegionIsEmpty(const GpRegion& region);
