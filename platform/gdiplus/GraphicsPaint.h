#pragma once
// Private: one drawing call's painter state (clip, transform, hints), put
// back as it was when the call ends.
#include <memory>

#include "platform/gdiplus/BrushPaint.h"
#include "platform/gdiplus/GdiplusInternal.h"

enum class GpPixelGrid { Centres, Edges };

// Whether the graphics blends in linear light (gamma-corrected compositing).
inline bool GammaCorrectedCompositing(const GpGraphics& graphics) {
  return graphics.compositing == CompositingQualityGammaCorrected ||
         graphics.compositing == CompositingQualityHighQuality;
}

// The hints in kPaintHintMask every drawing call paints with (smoothing, interpolation).
constexpr QPainter::RenderHints kPaintHintMask = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;
QPainter::RenderHints PaintHints(const GpGraphics& graphics);
// Gives the hints in mask the values they have in hints, touching the painter only where they
// differ (each change makes the paint engine look at every hint again).
void SetRenderHints(QPainter& painter, QPainter::RenderHints mask, QPainter::RenderHints hints);

// A transparent layer over a target image, painted with the target painter's
// transform, clip and hints; when it goes, what was painted on it is blended
// onto the target in linear light.
class GpLinearLayer {
 public:
  GpLinearLayer(QPainter& target, const QImage& targetImage);
  ~GpLinearLayer();
  GpLinearLayer(const GpLinearLayer&) = delete;
  GpLinearLayer& operator=(const GpLinearLayer&) = delete;
  QPainter& Painter() { return painter_; }

 private:
  QPainter& target_;
  const QImage& targetImage_;
  QImage layer_;
  QPainter painter_;
};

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
  QPainter& Painter();
  const QTransform& Device() const { return space_.device; }
  const GpBrushSpace& BrushSpace() const { return space_; }

 private:
  GpGraphics& graphics_;
  GpBrushSpace space_;
  bool visible_ = true;
  std::unique_ptr<GpLinearLayer> layer_;
};
