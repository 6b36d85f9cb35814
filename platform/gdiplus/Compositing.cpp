// Gamma-corrected compositing: a drawing call paints into a layer, which is
// then blended onto the target in linear light.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/gdiplus/GraphicsPaint.h"

namespace {

// Collects one drawing call in a transparent layer and, when the GpLinearLayer is destroyed,
// blends the touched pixels onto the target in linear light. The constructor gives the layer's
// painter the target's hints, clip and transform, so drawing lands where it would on the target
// itself. The target painter must still be active at destruction.
double ToLinear(double channel) { return std::pow(channel / 255.0, 2.2); }
int FromLinear(double value) { return int(std::lround(std::pow(std::clamp(value, 0.0, 1.0), 1 / 2.2) * 255)); }

// Source over destination with the colour channels mixed as light, not as stored values.
QRgb BlendLinear(QRgb source, QRgb destination) {
  const double sourceAlpha = qAlpha(source) / 255.0, destinationAlpha = qAlpha(destination) / 255.0;
  const double alpha = sourceAlpha + destinationAlpha * (1 - sourceAlpha);
  // Both pixels are fully transparent; mix would divide by zero.
  if (alpha <= 0) return 0;
  auto mix = [&](int s, int d) {
    // White at alpha 128 over opaque black gives 186, where mixing stored values would give 128.
    return FromLinear((ToLinear(s) * sourceAlpha + ToLinear(d) * destinationAlpha * (1 - sourceAlpha)) / alpha);
  };
  return qRgba(mix(qRed(source), qRed(destination)), mix(qGreen(source), qGreen(destination)),
               mix(qBlue(source), qBlue(destination)), int(std::lround(alpha * 255)));
}

}  // namespace

GpLinearLayer::GpLinearLayer(QPainter& target, const QImage& targetImage)
    : target_(target), targetImage_(targetImage), layer_(targetImage.size(), QImage::Format_ARGB32_Premultiplied) {
  layer_.fill(Qt::transparent);
  painter_.begin(&layer_);
  painter_.setRenderHints(target.renderHints());
  // The clip is mapped to device units and set before the transform, or it would be transformed
  // twice.
  if (target.hasClipping()) painter_.setClipPath(target.transform().map(target.clipPath()));
  painter_.setTransform(target.transform());
}

GpLinearLayer::~GpLinearLayer() {
  painter_.end();
  // BlendLinear expects colours not multiplied by alpha.
  const QImage painted = layer_.convertToFormat(QImage::Format_ARGB32);
  QRect touched;
  for (int y = 0; y < painted.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
    for (int x = 0; x < painted.width(); ++x)
      if (qAlpha(line[x]) != 0) touched |= QRect(x, y, 1, 1);
  }
  if (touched.isEmpty()) return;
  QImage blended = targetImage_.copy(touched).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < blended.height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(blended.scanLine(y));
    // blended starts at the touched corner, painted at the layer's, hence the offsets.
    const auto* in = reinterpret_cast<const QRgb*>(painted.constScanLine(y + touched.y())) + touched.x();
    for (int x = 0; x < blended.width(); ++x)
      if (qAlpha(in[x]) != 0) out[x] = BlendLinear(in[x], out[x]);
  }
  target_.save();
  target_.resetTransform();
  target_.setClipping(false);
  // The blended pixels already contain the target, so they replace it; blending again would count
  // it twice.
  target_.setCompositionMode(QPainter::CompositionMode_Source);
  target_.drawImage(touched.topLeft(), blended);
  target_.restore();
}
