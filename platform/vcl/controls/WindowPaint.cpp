// Painting contexts on the back buffers of widget-backed windows.
#include "platform/gdi/DcInternal.h"
#include "platform/vcl/controls/ControlsInternal.h"
#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  TBackingWidget* widget = WidgetOf(window);
  if (!widget || !paint) return nullptr;
  QRect area = widget->PaintArea().isNull() ? widget->rect() : widget->PaintArea();
  HDC dc = CreateDcOnImage(&widget->Buffer());
  IntersectClipRect(dc, area.left(), area.top(), area.right() + 1, area.bottom() + 1);
  paint->hdc = dc;
  RememberWindowOfDC(dc, window);
  paint->rcPaint = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  paint->fErase = FALSE;
  if (widget->TakeEraseRequest())
    paint->fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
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
