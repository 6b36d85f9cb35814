#pragma once
// Private: one drawing call's painter state (clip, transform, hints), put
// back as it was when the call ends.
#include "platform/gdiplus/GdiplusInternal.h"

enum class GpPixelGrid { Centres, Edges };

class GpPaintScope {
 public:
  // Centres: GDI+'s pixel centres on integer coordinates (vector drawing,
  // unless the pixel offset mode says otherwise). Edges: images and text.
  GpPaintScope(GpGraphics& graphics, GpPixelGrid grid);
  ~GpPaintScope();
  GpPaintScope(const GpPaintScope&) = delete;
  GpPaintScope& operator=(const GpPaintScope&) = delete;

  // False when the clip leaves nothing to paint.
  bool Visible() const { return visible_; }
  QPainter& Painter() { return *graphics_.painter; }
  const QTransform& Device() const { return device_; }

 private:
  GpGraphics& graphics_;
  QTransform device_;
  bool visible_ = true;
};
