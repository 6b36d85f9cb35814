// Icons: a colour picture with a mask, drawn with DrawIconEx.
#include "platform/gdi/DcInternal.h"
#include "platform/gdi/GdiInternal.h"

namespace {

// Turns bitmap pairs into icons and back, and draws them. An icon is kept as one premultiplied
// ARGB image plus a hotspot and an icon-or-cursor flag; the mask is folded into alpha when the
// icon is made and rebuilt from alpha when it is asked for. Icons live in the shared object table,
// so each call looks its handle up again and DestroyIcon ends the icon's life there.
bool HasAlpha(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return true;
  return false;
}

// A colour bitmap with an alpha channel carries its own transparency;
// otherwise white in the mask is transparent.
QImage Combine(const QImage& colour, const QImage& mask) {
  // The format alone is not enough: an image whose alpha is zero everywhere would be wholly
  // invisible, so it takes the mask path instead.
  if (colour.format() == QImage::Format_ARGB32_Premultiplied && HasAlpha(colour)) return colour;
  QImage combined = colour.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < combined.height(); ++y)
    for (int x = 0; x < combined.width(); ++x) {
      // A mask grey of 255 gives a transparent pixel and 0 an opaque one, with the split at 128.
      // Pixels beyond a smaller or null mask count as opaque.
      const bool transparent =
          !mask.isNull() && x < mask.width() && y < mask.height() && qGray(mask.pixel(x, y)) >= 128;
      combined.setPixel(x, y, transparent ? 0u : (combined.pixel(x, y) | 0xFF000000));
    }
  return combined.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The reverse of Combine's mask rule: alpha 0 becomes white, while any other alpha, even 1,
// becomes black, so partial transparency is lost in the mask.
QImage MaskOf(const QImage& image) {
  QImage mask(image.size(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      mask.setPixel(x, y, qAlpha(image.pixel(x, y)) == 0 ? 0xFFFFFFFF : 0xFF000000);
  return mask;
}

HBITMAP MonochromeFrom(const QImage& mask) {
  HBITMAP bitmap = BitmapFromImage(mask);
  // Marks the depth as one bit, which GetObject then reports and CreatePatternBrush takes as a
  // monochrome pattern.
  FindAs<BitmapObject>(bitmap)->bitsPerPixel = 1;
  return bitmap;
}

}  // namespace

HICON IconFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  auto icon = std::make_unique<IconObject>();
  icon->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return reinterpret_cast<HICON>(AddObject(std::move(icon)));
}

QImage IconToImage(HICON handle) {
  auto* icon = FindAs<IconObject>(handle);
  return icon == nullptr ? QImage() : icon->image;
}

// Both bitmaps must be present, even when the colour bitmap's own alpha makes Combine ignore the
// mask. Both are turned top-down first so that their rows match.
HICON CreateIconIndirect(const ICONINFO* info) {
  if (info == nullptr) return nullptr;
  auto* colour = FindAs<BitmapObject>(info->hbmColor);
  auto* mask = FindAs<BitmapObject>(info->hbmMask);
  if (colour == nullptr || mask == nullptr) return nullptr;
  HICON handle = IconFromImage(Combine(TopDown(*colour), TopDown(*mask)));
  auto* icon = FindAs<IconObject>(handle);
  icon->hotspot = QPoint(static_cast<int>(info->xHotspot), static_cast<int>(info->yHotspot));
  icon->isIcon = info->fIcon != FALSE;
  return handle;
}

BOOL GetIconInfo(HICON handle, ICONINFO* info) {
  auto* icon = FindAs<IconObject>(handle);
  if (icon == nullptr || info == nullptr) return FALSE;
  info->fIcon = icon->isIcon ? TRUE : FALSE;
  info->xHotspot = static_cast<DWORD>(icon->hotspot.x());
  info->yHotspot = static_cast<DWORD>(icon->hotspot.y());
  // Each successful call makes two new bitmaps, which the caller owns and has to delete.
  info->hbmColor = BitmapFromImage(icon->image);
  info->hbmMask = MonochromeFrom(MaskOf(icon->image));
  return TRUE;
}

BOOL DestroyIcon(HICON handle) {
  if (FindAs<IconObject>(handle) == nullptr) return FALSE;
  RemoveObject(handle);
  return TRUE;
}

BOOL DrawIconEx(HDC handle, int x, int y, HICON iconHandle, int width, int height, UINT, HBRUSH flickerFree,
                UINT flags) {
  DeviceContext* dc = FindDc(handle);
  auto* icon = FindAs<IconObject>(iconHandle);
  if (dc == nullptr || icon == nullptr) return FALSE;
  // A width or height of zero or less falls back to the image's own size, each on its own: width
  // 32 with height 0 stretches only across.
  const QRect box(x, y, width > 0 ? width : icon->image.width(), height > 0 ? height : icon->image.height());
  PaintCall call(*dc);
  QPainter& painter = call.Painter();
  // The background goes down first so that transparent icon pixels show it. The brush may also be
  // a system-colour index + 1.
  if (BrushObject* background = BrushFromHandle(flickerFree)) painter.fillRect(box, ToQBrush(*dc, *background));
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Only the mask bit alone draws the mask; with both bits set the image is drawn, as its alpha
  // already holds the mask. With neither bit only the background is filled.
  if ((flags & DI_NORMAL) == DI_MASK) painter.drawImage(box, MaskOf(icon->image));
  else if (flags & DI_IMAGE) painter.drawImage(box, icon->image);
  return TRUE;
}
