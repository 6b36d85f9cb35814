// Block transfers between device contexts: BitBlt, StretchBlt, PatBlt, AlphaBlend.
#include <optional>

#include "platform/gdi/GdiInternal.h"

namespace {

// Top-down copy of a device-unit rectangle of the context's surface.
QImage Grab(const DeviceContext& dc, const QRect& device) {
  const QImage& surface = *dc.target;
  // Parts of the rectangle outside the surface come back from QImage::copy as zero pixels, not as
  // an error.
  if (!dc.bottomUp) return surface.copy(device);
  // Rows are counted from the other end in memory. On a surface 100 high, device rows 10 to 19 are
  // stored rows 80 to 89; mirroring the copy puts them top-down.
  const QRect stored(device.left(), surface.height() - 1 - device.bottom(), device.width(), device.height());
  return surface.copy(stored).mirrored();
}

bool IsMonochrome(const DeviceContext& dc) {
  auto* bitmap = FindAs<BitmapObject>(dc.state.bitmap);
  return dc.memory && bitmap != nullptr && bitmap->bitsPerPixel == 1;
}

// The pixels as they take part in an opaque copy: alpha is ignored.
QImage Opaque(QImage image) {
  // The loop below reads rows as QRgb, so a format other than these two 32-bit ones is converted
  // first.
  image = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
              ? image
              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000;
  }
  // This only relabels the pixels. The loop has to set alpha to 0xFF beforehand, as RGB32 expects
  // it.
  image.reinterpretAsFormat(QImage::Format_RGB32);
  return image;
}

// A monochrome source becomes the destination's text colour (black) and background colour (white).
QImage Colourise(QImage image, const DeviceContext& destination) {
  const QRgb text = ToQColor(destination.state.textColor).rgb();
  const QRgb back = ToQColor(destination.state.bkColor).rgb();
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Grey 127 still becomes the text colour, 128 the background colour. The rows must hold 32-bit
    // pixels, which is why SourcePixels calls Opaque first.
    for (int x = 0; x < image.width(); ++x) row[x] = qGray(row[x]) < 128 ? text : back;
  }
  return image;
}

// An empty result sends StretchBlt on to PatBlt, which refuses the codes it does not handle
// either.
std::optional<QPainter::CompositionMode> SourceMode(DWORD rop) {
  switch (rop) {
    case SRCCOPY: return QPainter::CompositionMode_Source;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    default: return std::nullopt;
  }
}

bool UsesSource(DWORD rop) { return SourceMode(rop).has_value(); }

// Sections keep their alpha when copied into another section.
QImage SourcePixels(const DeviceContext& source, const DeviceContext& destination, const QRect& logical, DWORD rop) {
  QImage pixels = Grab(source, LogicalToDevice(source).mapRect(logical));
  // Only a step from monochrome to colour is recoloured; between two monochrome contexts the
  // pixels stay black and white.
  if (IsMonochrome(source) && !IsMonochrome(destination)) return Colourise(Opaque(pixels), destination);
  const bool bothSections = source.target->format() == QImage::Format_ARGB32_Premultiplied &&
                            destination.target->format() == QImage::Format_ARGB32_Premultiplied;
  // Alpha survives only a plain copy between two sections; the other operations combine opaque
  // pixels.
  return bothSections && rop == SRCCOPY ? pixels : Opaque(pixels);
}

// Turns a negative extent into a normal rectangle on the other side of the origin: x = 10 with
// width -4 covers 6 to 9. The mirroring it implies is left to the caller.
QRect Box(int x, int y, int width, int height) {
  return QRect(width < 0 ? x + width : x, height < 0 ? y + height : y, std::abs(width), std::abs(height));
}

}  // namespace

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* dc = FindDc(handle);
  if (dc == nullptr) return FALSE;
  PaintCall call(*dc);
  QPainter& painter = call.Painter();
  const QRect box = Box(x, y, width, height);
  switch (rop) {
    case BLACKNESS: painter.fillRect(box, Qt::black); return TRUE;
    case WHITENESS: painter.fillRect(box, Qt::white); return TRUE;
    case DSTINVERT:
      painter.setCompositionMode(QPainter::RasterOp_NotDestination);
      // The colour has no effect in this mode; the fill only marks the area to invert.
      painter.fillRect(box, Qt::black);
      return TRUE;
    case PATCOPY:
    case PATINVERT:
      if (rop == PATINVERT) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      // Taking off the viewport-minus-window shift keeps the pattern in place on the surface when
      // the origins move: brushOrg 0, viewportOrg 10 and windowOrg 0 give -10.
      painter.setBrushOrigin(dc->state.brushOrg - (dc->state.viewportOrg - dc->state.windowOrg));
      painter.fillRect(box, ToQBrush(*dc, SelectedBrush(*dc)));
      return TRUE;
    default: return FALSE;
  }
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  // Source and destination extents are equal, signs included, so StretchBlt does not mirror the
  // picture.
  return StretchBlt(destination, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC destinationHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  // Tested before the handles are looked up, because a pattern operation needs no source and may
  // come with a null one.
  if (!UsesSource(rop)) return PatBlt(destinationHandle, x, y, width, height, rop);
  DeviceContext* destination = FindDc(destinationHandle);
  DeviceContext* source = FindDc(sourceHandle);
  if (destination == nullptr || source == nullptr || sourceWidth == 0 || sourceHeight == 0) return FALSE;
  // The source is copied out before painting starts, so overlapping areas of one surface do not
  // read pixels already overwritten.
  QImage pixels = SourcePixels(*source, *destination, Box(sourceX, sourceY, sourceWidth, sourceHeight), rop);
  // Opposite signs of the two widths (or heights) mirror the picture.
  pixels = pixels.mirrored((width < 0) != (sourceWidth < 0), (height < 0) != (sourceHeight < 0));
  PaintCall call(*destination);
  QPainter& painter = call.Painter();
  // The mode is present here, as UsesSource has already turned away the codes without one.
  painter.setCompositionMode(*SourceMode(rop));
  // Only HALFTONE smooths a scaled picture.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, destination->state.stretchMode == HALFTONE);
  painter.drawImage(Box(x, y, width, height), pixels);
  return TRUE;
}

BOOL AlphaBlend(HDC destinationHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
  DeviceContext* destination = FindDc(destinationHandle);
  DeviceContext* source = FindDc(sourceHandle);
  if (destination == nullptr || source == nullptr || blend.BlendOp != AC_SRC_OVER) return FALSE;
  // Negative extents are refused here, where StretchBlt would mirror.
  if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) return FALSE;
  const QRect logical(sourceX, sourceY, sourceWidth, sourceHeight);
  const QRect device = LogicalToDevice(*source).mapRect(logical);
  // The source rectangle must lie wholly on the surface; StretchBlt instead takes zero pixels for
  // what lies outside.
  if (!SurfaceRect(*source).contains(device)) return FALSE;
  QImage pixels = Grab(*source, device);
  // The pixels are relabelled, not converted, so their colours must already be multiplied by their
  // alpha. Without the flag the source's alpha is ignored.
  if (blend.AlphaFormat & AC_SRC_ALPHA) pixels.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  else pixels = Opaque(pixels);
  PaintCall call(*destination);
  QPainter& painter = call.Painter();
  // The constant applies on top of the alpha of each pixel: 255 leaves it as it is, 51 reduces it
  // to a fifth.
  painter.setOpacity(blend.SourceConstantAlpha / 255.0);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRect(x, y, width, height), pixels);
  return TRUE;
}
