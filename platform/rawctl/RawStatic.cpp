// The "Static" class: text on the parent's colours.
#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawClasses.h"
#include "platform/rawctl/RawWindow.h"
#include "platform/vcl/controls/Windowing.h"

namespace {

// The type bits hold one number, not separate flags, so they are masked out and compared whole;
// types other than centred and right are drawn left-aligned. Without SS_NOPREFIX, DrawText takes
// "&" as the mark of an underlined letter.
UINT TextFormat(DWORD style) {
  UINT format = DT_WORDBREAK | DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    default: break;
  }
  return (style & SS_NOPREFIX) ? format | DT_NOPREFIX : format;
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, ParentColours(window, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE, COLOR_WINDOWTEXT));
  // Must follow ParentColours, which sets the text colour and lets the parent change it, so that
  // the grey of a disabled control wins.
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  // Also after the parent was asked, so the control's own font replaces one the parent may have
  // selected into the DC.
  SelectRawFont(window, dc);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, RawStateOf<TRawState>(window)->Text.c_str(), -1, &client, TextFormat(RawStyle(window)));
  EndPaint(window, &paint);
}

// The common state is enough here: the text and font are all that Paint needs beyond the style.
const TRawClass kClass{[]() -> TRawState* { return new TRawState; }, &Paint};

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (RawCommonMessage(kClass, window, message, wParam, lParam, result)) return result;
  switch (message) {
    // The text colour depends on whether the window is enabled, so a change has to be painted.
    case WM_ENABLE: Repaint(window); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // The mouse goes through to the window beneath unless the program asked to hear it.
    case WM_NCHITTEST: return (RawStyle(window) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterRawStaticClass() { RegisterRawClass(u"Static", &StaticProc); }
