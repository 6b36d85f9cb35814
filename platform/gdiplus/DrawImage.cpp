// Drawing images: at their pixel size, source rectangles in any unit, and
// image attributes applied to the source pixels.
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/GraphicsPaint.h"

namespace {

// Dest is in the graphics' coordinates and source in image pixels. Both handles must be checked by
// the caller, and having nothing to draw counts as Ok.
Status Paint(GpGraphics* graphics, GpImage* image, const QRectF& dest, const QRectF& source,
             const GpImageAttributes* attributes) {
  GpPaintScope scope(*graphics, GpPixelGrid::Edges);
  if (!scope.Visible() || dest.isEmpty()) return Ok;
  // Rounds outward so that partly covered pixels are kept, then cuts to the image: a source from
  // 1.5 to 3.5 takes pixels 1 to 4, three in all.
  const QRect area = source.toAlignedRect() & image->image.rect();
  if (area.isEmpty()) return Ok;
  // Attributes are applied to a copy, which leaves the image unchanged and limits the work to the
  // pixels needed.
  QImage pixels = image->image.copy(area);
  if (attributes != nullptr) pixels = ApplyImageAttributes(pixels, *attributes);
  // The source is moved into the copy's coordinates and keeps its fraction: a start of 1.5 in an
  // area that begins at 1 becomes 0.5.
  scope.Painter().drawImage(dest, pixels, source.translated(-area.topLeft()));
  return Ok;
}

// The size in world units at which an image covers one device pixel per image
// pixel, whatever resolution its file records.
QSizeF PixelSize(const GpGraphics& graphics, const GpImage& image) {
  // Only the page transform is divided out: with a factor of 2, an image 200 pixels wide gets a
  // width of 100.
  const QTransform page = PageTransform(graphics);
  return QSizeF(image.image.width() / page.m11(), image.image.height() / page.m22());
}

}  // namespace

Status GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y) {
  if (graphics == nullptr || image == nullptr) return InvalidParameter;
  return Paint(graphics, image, QRectF(QPointF(x, y), PixelSize(*graphics, *image)), image->image.rect(), nullptr);
}

Status GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
  return GdipDrawImage(graphics, image, REAL(x), REAL(y));
}

Status GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height) {
  if (graphics == nullptr || image == nullptr) return InvalidParameter;
  return Paint(graphics, image, QRectF(x, y, width, height), image->image.rect(), nullptr);
}

Status GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
  return GdipDrawImageRect(graphics, image, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth, REAL dstheight,
                             REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit,
                             const GpImageAttributes* imageAttributes, DrawImageAbort callback, void* callbackData) {
  // UnitWorld has no meaning inside an image, and numbers outside the enumeration are refused too.
  if (graphics == nullptr || image == nullptr || srcUnit == UnitWorld || srcUnit < UnitWorld ||
      srcUnit > UnitMillimeter) {
    return InvalidParameter;
  }
  // The callback is asked once, before any drawing, so an abort leaves the target untouched.
  if (callback != nullptr && callback(callbackData) != 0) return Aborted;
  // Each axis has its own factor because an image may record different horizontal and vertical
  // resolutions.
  const float sx = UnitsToPixels(srcUnit, image->dpiX);
  const float sy = UnitsToPixels(srcUnit, image->dpiY);
  const QRectF source(srcx * sx, srcy * sy, srcwidth * sx, srcheight * sy);
  return Paint(graphics, image, QRectF(dstx, dsty, dstwidth, dstheight), source, imageAttributes);
}

Status GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth, INT dstheight,
                              INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit,
                              const GpImageAttributes* imageAttributes, DrawImageAbort callback, void* callbackData) {
  return GdipDrawImageRectRect(graphics, image, REAL(dstx), REAL(dsty), REAL(dstwidth), REAL(dstheight), REAL(srcx),
                               REAL(srcy), REAL(srcwidth), REAL(srcheight), srcUnit, imageAttributes, callback,
                               callbackData);
}
