/*
 * Shows layered windows in one of two ways. SetLayeredWindowAttributes keeps the key, alpha and
 * flags per window and hands the alpha to the widget as its opacity, while UpdateLayeredWindow
 * builds an image from a device context and gives it to the widget as its content. Only the first
 * way leaves a record in the map, and GetLayeredWindowAttributes reads that record.
 */
#include "platform/vcl/controls/LayeredWindows.h"

#include <map>

#include "platform/gdi/DcInternal.h"
#include "platform/vcl/controls/WidgetBacking.h"

namespace {

struct TLayered {
  COLORREF key = 0;
  BYTE alpha = 255;
  DWORD flags = 0;
};

std::map<HWND, TLayered>& Layered() {
  static std::map<HWND, TLayered> layered;
  return layered;
}

bool IsLayered(HWND window) { return GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_LAYERED; }

// The source pixels as the window shows them: the key colour left out, the constant alpha applied.
QImage LayeredImage(const QImage& source, COLORREF key, const BLENDFUNCTION* blend, DWORD flags) {
  QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const bool useAlpha = (flags & ULW_ALPHA) && !(flags & ULW_OPAQUE);
  const int constant = blend && (flags & ULW_ALPHA) ? blend->SourceConstantAlpha : 255;
  const QRgb keyPixel = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Without per-pixel alpha the source's alpha byte does not count, so the pixel is made
      // opaque first.
      QRgb pixel = useAlpha ? line[x] : (line[x] | 0xFF000000u);
      // The alpha byte is left out of the comparison; a match becomes 0, which is fully
      // transparent in a premultiplied image.
      if ((flags & ULW_COLORKEY) && (pixel & 0x00FFFFFFu) == (keyPixel & 0x00FFFFFFu)) pixel = 0;
      // Premultiplied colours must shrink along with the alpha: with a constant of 128, opaque red
      // (255, 0, 0) becomes red 128 with alpha 128.
      if (constant != 255)
        pixel = qRgba(qRed(pixel) * constant / 255, qGreen(pixel) * constant / 255, qBlue(pixel) * constant / 255,
                      qAlpha(pixel) * constant / 255);
      line[x] = pixel;
    }
  }
  return image;
}

}  // namespace

bool DesktopComposites() { return OnWindowSystem(); }

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget || !IsLayered(window)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Layered()[window] = TLayered{key, alpha, flags};
  // Without LWA_ALPHA the alpha is kept but the window shows at full opacity; with it, 51 gives 51
  // / 255 = 0.2.
  if (widget->isWindow() && DesktopComposites()) widget->setWindowOpacity((flags & LWA_ALPHA) ? alpha / 255.0 : 1.0);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags) {
  auto found = Layered().find(window);
  // A layered window that has had no SetLayeredWindowAttributes call has no record, so this fails
  // for it.
  if (!IsWindow(window) || !IsLayered(window) || found == Layered().end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (key) *key = found->second.key;
  if (alpha) *alpha = found->second.alpha;
  if (flags) *flags = found->second.flags;
  return TRUE;
}

BOOL UpdateLayeredWindow(HWND window, HDC, const POINT* position, const SIZE* size, HDC source,
                         const POINT* sourcePoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget || !IsLayered(window)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT bounds;
  GetWindowRect(window, &bounds);
  const int width = size ? size->cx : bounds.right - bounds.left;
  const int height = size ? size->cy : bounds.bottom - bounds.top;
  SetWindowPos(window, nullptr, position ? position->x : bounds.left, position ? position->y : bounds.top, width,
               height, SWP_NOZORDER | SWP_NOACTIVATE);
  const QImage* pixels = source ? DcImage(source) : nullptr;
  // A null source only moves and sizes the window, which counts as success; a source with no image
  // fails, after the move has been made.
  if (!pixels) return source ? FALSE : TRUE;
  const QPoint from = sourcePoint ? QPoint(sourcePoint->x, sourcePoint->y) : QPoint(0, 0);
  widget->SetLayeredContent(LayeredImage(pixels->copy(QRect(from, QSize(width, height))), key, blend, flags));
  return TRUE;
}

void SetLayeredWindowOpacityOff(HWND window) {
  Layered().erase(window);
  if (TBackingWidget* widget = WidgetOf(window); widget && widget->isWindow()) widget->setWindowOpacity(1.0);
}
