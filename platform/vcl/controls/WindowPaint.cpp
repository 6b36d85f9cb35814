// Painting contexts on the back buffers of widget-backed windows.
#include "platform/gdi/DcInternal.h"
#include "platform/vcl/controls/ControlsInternal.h"
#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"

// The target is emptied first, so a shape left from an earlier use does not survive the OR.
// QRect's right() and bottom() are the last pixel inside, while a GDI region ends one past it: a
// part 10 wide at x 0 has right() 9 and becomes 0 to 10.
void SetRegionFrom(HRGN target, const QRegion& region) {
  SetRectRgn(target, 0, 0, 0, 0);
  for (const QRect& part : region) {
    HRGN piece = CreateRectRgn(part.left(), part.top(), part.right() + 1, part.bottom() + 1);
    CombineRgn(target, target, piece, RGN_OR);
    DeleteObject(AsObject(piece));
  }
}

namespace {

void ClipToRegion(HDC dc, const QRegion& region) {
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  SetRegionFrom(clip, region);
  // RGN_AND narrows the clip already in the context, so the rectangle BeginPaint set before still
  // holds.
  ExtSelectClipRgn(dc, clip, RGN_AND);
  DeleteObject(AsObject(clip));
}

}  // namespace

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget || !paint) return nullptr;
  // A null paint area means no part is singled out, and the whole widget is painted.
  QRect area = widget->PaintArea().isNull() ? widget->rect() : widget->PaintArea();
  HDC dc = CreateDcOnImage(&widget->Buffer());
  IntersectClipRect(dc, area.left(), area.top(), area.right() + 1, area.bottom() + 1);
  if (!widget->PaintRegion().isEmpty()) ClipToRegion(dc, widget->PaintRegion());
  paint->hdc = dc;
  // EndPaint accepts only a context recorded here for the same window.
  RememberWindowOfDC(dc, window);
  paint->rcPaint = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  paint->fErase = FALSE;
  // The erase handler runs with the clip, hdc and rcPaint already set. A zero answer leaves fErase
  // TRUE: the background is still the caller's to erase.
  if (widget->TakeEraseRequest())
    paint->fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  // A context its window took along when freed is gone already; its handle may name another.
  if (!paint || !paint->hdc || WindowFromDC(paint->hdc) != window) return FALSE;
  // Forgotten before the delete, since the handle may be given out again afterwards.
  ForgetWindowOfDC(paint->hdc);
  return DeleteDC(paint->hdc);
}

HDC GetDC(HWND window) {
  if (!window) return CreateCompatibleDC(nullptr);
  TBackingWidget* widget = WidgetOf(window);
  HDC dc = widget ? CreateDcOnImage(&widget->Buffer()) : nullptr;
  RememberWindowOfDC(dc, window);
  return dc;
}

HDC GetWindowDC(HWND window) { return GetDC(window); }

int ReleaseDC(HWND, HDC dc) {
  ForgetWindowOfDC(dc);
  return dc && DeleteDC(dc) ? 1 : 0;
}
