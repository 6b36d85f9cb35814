// CopyImage: bitmaps and icons copied, stretched to a new size when asked.
#include <algorithm>

#include "platform/gdi/DcInternal.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/gdi/GdiInternal.h"

namespace {

// Duplicates a bitmap or an icon into a new handle, resized when a width or height is given; a
// zero on either axis keeps the source's own size there. CopyImage refuses negative sizes, finds
// the object behind the handle and passes it to CopyBitmap or CopyIconImage. Those return the
// original handle when LR_COPYRETURNORG is set and the size already fits; otherwise they build the
// copy first and delete the original last, if asked.
QImage Sized(const QImage& image, int width, int height) {
  const QSize size(width ? width : image.width(), height ? height : image.height());
  return size == image.size() ? image.copy() : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool SameSize(const QImage& image, int width, int height) {
  return (!width || width == image.width()) && (!height || height == image.height());
}

HANDLE CopyBitmap(BitmapObject& bitmap, HANDLE original, int width, int height, UINT flags) {
  const QImage source = TopDown(bitmap);
  if ((flags & LR_COPYRETURNORG) && SameSize(source, width, height)) return original;
  HBITMAP copy = BitmapFromImage(Sized(source, width, height));
  // BitmapFromImage makes a 32-bit bitmap, so the source's recorded depth has to be carried over
  // separately.
  FindAs<BitmapObject>(copy)->bitsPerPixel = bitmap.bitsPerPixel;
  if (flags & LR_COPYDELETEORG) DeleteObject(static_cast<HGDIOBJ>(original));
  return copy;
}

HANDLE CopyIconImage(IconObject& icon, HANDLE original, int width, int height, UINT flags) {
  if ((flags & LR_COPYRETURNORG) && SameSize(icon.image, width, height)) return original;
  const QImage source = icon.image;
  const QPoint hotspot = icon.hotspot;
  const bool isIcon = icon.isIcon;
  HICON copy = IconFromImage(Sized(source, width, height));
  auto* made = FindAs<IconObject>(copy);
  made->isIcon = isIcon;
  // The hotspot scales with the picture: x = 8 on an icon 32 wide becomes 8 * 48 / 32 = 12 at 48.
  // The max calls keep an empty source from dividing by zero.
  made->hotspot = QPoint(hotspot.x() * made->image.width() / std::max(1, source.width()),
                         hotspot.y() * made->image.height() / std::max(1, source.height()));
  if (flags & LR_COPYDELETEORG) DestroyIcon(static_cast<HICON>(original));
  return copy;
}

}  // namespace

HANDLE CopyImage(HANDLE image, UINT type, int width, int height, UINT flags) {
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (type == IMAGE_BITMAP)
    if (auto* bitmap = FindAs<BitmapObject>(image)) return CopyBitmap(*bitmap, image, width, height, flags);
  if (type == IMAGE_ICON || type == IMAGE_CURSOR)
    if (auto* icon = FindAs<IconObject>(image)) return CopyIconImage(*icon, image, width, height, flags);
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}
