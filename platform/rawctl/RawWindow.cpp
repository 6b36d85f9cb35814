/*
 * Holds the shared base of the hand-made control classes: registration, the life of a window's
 * state, the messages handled alike by them, and small helpers for colours, fonts and rectangles.
 * A class procedure passes each message to RawCommonMessage first, which creates the state on
 * WM_NCCREATE, deletes it on WM_NCDESTROY, calls the class's painter on WM_PAINT and hands the
 * rest to the text and font handler. The state lives behind a pointer in the window's extra bytes,
 * so whatever reads text or font must run between those two messages.
 */
#include "platform/rawctl/RawWindow.h"

#include <algorithm>

#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"

void RegisterRawClass(const char16_t* name, WNDPROC procedure) {
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = procedure;
  // Room for one pointer at offset 0, where CreateRawWindow keeps the state. Without it the
  // SetWindowLongPtr calls at offset 0 would have no place to write.
  windowClass.cbWndExtra = sizeof(LONG_PTR);
  windowClass.lpszClassName = name;
  RegisterClass(windowClass);
}

// Takes over the state: the window owns it until DestroyRawWindow. The result is TRUE because
// FALSE from WM_NCCREATE would stop the window from being created.
LRESULT CreateRawWindow(HWND window, LPARAM createStruct, TRawState* state) {
  const auto& create = *reinterpret_cast<const CREATESTRUCT*>(createStruct);
  SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(state));
  state->Text = create.lpszName;
  BindWidget(window, create.hwndParent, create.style, create.dwExStyle);
  TBackingWidget* widget = WidgetOf(window);
  widget->setGeometry(create.x, create.y, create.cx, create.cy);
  widget->SetReportedGeometry(widget->geometry());
  return TRUE;
}

void DestroyRawWindow(HWND window) {
  // The slot is set to 0 before the delete runs, so a later message finds no state instead of a
  // deleted one. The object is deleted through its base type, which therefore needs a virtual
  // destructor.
  delete reinterpret_cast<TRawState*>(SetWindowLongPtr(window, 0, 0));
  ReleaseWidget(window);
}

// Returns whether the message was handled; result is set just in that case. The state must exist.
bool RawTextMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  TRawState* state = RawStateOf<TRawState>(window);
  switch (message) {
    case WM_SETTEXT:
      state->Text = lParam ? String(reinterpret_cast<const char16_t*>(lParam)) : String();
      Repaint(window);
      result = TRUE;
      return true;
    case WM_GETTEXT: {
      result = 0;
      if (wParam == 0 || !lParam) return true;
      // Leaves one place for the closing zero: "Name" with a size of 3 is copied as "Na" and 2 is
      // returned. A size of 0 was answered above, so the subtraction cannot wrap round.
      size_t count = std::min(state->Text.size(), static_cast<size_t>(wParam) - 1);
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      std::copy_n(state->Text.begin(), count, buffer);
      buffer[count] = 0;
      result = static_cast<LRESULT>(count);
      return true;
    }
    case WM_GETTEXTLENGTH: result = static_cast<LRESULT>(state->Text.size()); return true;
    case WM_SETFONT:
      state->Font = reinterpret_cast<HFONT>(wParam);
      if (lParam) Repaint(window);
      result = 0;
      return true;
    case WM_GETFONT: result = reinterpret_cast<LRESULT>(state->Font); return true;
    default: return false;
  }
}

bool RawCommonMessage(const TRawClass& rawClass, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                      LRESULT& result) {
  switch (message) {
    case WM_NCCREATE: result = CreateRawWindow(window, lParam, rawClass.Make()); return true;
    case WM_NCDESTROY:
      DestroyRawWindow(window);
      result = 0;
      return true;
    case WM_PAINT:
      rawClass.Paint(window);
      result = 0;
      return true;
    // Says the background is erased though nothing was painted, which avoids flicker but obliges
    // each painter to fill its whole client area.
    case WM_ERASEBKGND: result = 1; return true;
    // Before creation and after destruction there is no state, and the message goes back to the
    // class procedure as not handled.
    default: return RawStateOf<TRawState>(window) && RawTextMessage(window, message, wParam, lParam, result);
  }
}

DWORD RawStyle(HWND window) { return static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)); }

void Repaint(HWND window) { InvalidateRect(window, nullptr, TRUE); }

void NotifyParent(HWND window, WORD code) {
  HWND parent = GetParent(window);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), code),
              reinterpret_cast<LPARAM>(window));
}

HBRUSH ParentColours(HWND window, HDC dc, UINT message, int backColour, int textColour) {
  // The default colours are set before the parent is asked, so that it can replace them on the
  // same DC. If it returns no brush, the system one is used. The caller does not own the brush and
  // must not delete it.
  SetTextColor(dc, GetSysColor(textColour));
  SetBkColor(dc, GetSysColor(backColour));
  HWND parent = GetParent(window);
  LRESULT brush =
      parent ? SendMessage(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)) : 0;
  return brush ? reinterpret_cast<HBRUSH>(brush) : GetSysColorBrush(backColour);
}

void SelectRawFont(HWND window, HDC dc) {
  HFONT font = RawStateOf<TRawState>(window)->Font;
  SelectObject(dc, font ? AsObject(font) : GetStockObject(DEFAULT_GUI_FONT));
}

int GetWindowText(HWND window, char16_t* buffer, int size) {
  // A negative size would turn into a huge unsigned one and overrun the buffer; as 0 it just gives
  // an empty answer.
  return static_cast<int>(
      SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(std::max(size, 0)), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) { return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)); }

int GetDlgCtrlID(HWND window) { return static_cast<int>(GetWindowLongPtr(window, GWLP_ID)); }

// Moves each side outwards, so the size grows by twice the amount: 10 to 20 by 2 becomes 8 to 22.
// Negative values shrink the rectangle.
void InflateBy(RECT& rect, int dx, int dy) {
  rect.left -= dx;
  rect.top -= dy;
  rect.right += dx;
  rect.bottom += dy;
}

void OffsetBy(RECT& rect, int dx, int dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
}

POINT MousePoint(LPARAM lParam) {
  auto value = static_cast<uintptr_t>(lParam);
  // The halves are read as signed 16-bit numbers, because a point left of or above the client area
  // is negative: 0xFFFF means -1, not 65535.
  return POINT{static_cast<int16_t>(LOWORD(value)), static_cast<int16_t>(HIWORD(value))};
}

// The right and bottom edges do not belong to the rectangle, so a point on the border of two
// adjoining ones lies in just one of them.
bool Contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}
