// The "Button" class: push buttons, the default push button and owner-drawn buttons.
#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawClasses.h"
#include "platform/rawctl/RawWindow.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"

namespace {

// A press comes from the mouse (Tracking) or the space bar (SpaceDown), while Pushed is only how
// the button looks now. Tracking can stay true with Pushed false, when the pointer has slid off.
struct TButtonState : TRawState {
  bool Pushed = false;
  bool Tracking = false;  // the left button went down on it
  bool SpaceDown = false;
  bool Focused = false;
};

TButtonState& State(HWND window) { return *RawStateOf<TButtonState>(window); }
DWORD ButtonType(HWND window) { return RawStyle(window) & BS_TYPEMASK; }

void SetPushed(HWND window, bool pushed) {
  // Mouse moves and repeated key messages call this over and over; only a real change repaints.
  if (State(window).Pushed == pushed) return;
  State(window).Pushed = pushed;
  Repaint(window);
}

void PaintOwnerDrawn(HWND window, HDC dc, const RECT& client) {
  const TButtonState& state = State(window);
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
  item.itemState = (state.Pushed ? ODS_SELECTED : 0) | (state.Focused ? ODS_FOCUS : 0) |
                   (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
  item.hwndItem = window;
  item.hDC = dc;
  item.rcItem = client;
  SelectRawFont(window, dc);  // the parent draws with the button's font, as on the desktop
  SendMessage(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// Works inward from the border, with face as its own copy to shrink. A default button of 75 by 23
// gets its dark frame at the rim, its edge from (1,1) to (74,22) and its focus rectangle from
// (4,4) to (71,19). A pushed button moves its text by one pixel right and down.
void PaintPushButton(HWND window, HDC dc, RECT face) {
  const TButtonState& state = State(window);
  const bool enabled = IsWindowEnabled(window);
  FillRect(dc, &face, ParentColours(window, dc, WM_CTLCOLORBTN, COLOR_BTNFACE, COLOR_BTNTEXT));
  if (ButtonType(window) == BS_DEFPUSHBUTTON) {
    FrameRect(dc, &face, GetSysColorBrush(COLOR_3DDKSHADOW));
    InflateBy(face, -1, -1);
  }
  RECT edge = face;
  DrawEdge(dc, &edge, state.Pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  RECT text = face;
  if (state.Pushed) OffsetBy(text, 1, 1);
  SelectRawFont(window, dc);
  SetBkMode(dc, TRANSPARENT);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, state.Text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (!state.Focused) return;
  InflateBy(face, -3, -3);
  DrawFocusRect(dc, &face);
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  if (ButtonType(window) == BS_OWNERDRAW) PaintOwnerDrawn(window, dc, client);
  else PaintPushButton(window, dc, client);
  EndPaint(window, &paint);
}

bool Inside(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  return Contains(client, MousePoint(lParam));
}

// Ends a press of either kind. A click needs the button to be still pushed, so Pushed is read
// before it is cleared. The parent is told last: its handler may destroy the window, and the state
// is not touched afterwards.
void Release(HWND window, bool click) {
  TButtonState& state = State(window);
  const bool wasPushed = state.Pushed;
  state.Tracking = state.SpaceDown = false;
  SetPushed(window, false);
  if (click && wasPushed) NotifyParent(window, BN_CLICKED);
}

void SetFocused(HWND window, bool focused) {
  State(window).Focused = focused;
  // Losing the focus with the space bar down drops the press without a click, since the key's
  // release will go to another window.
  if (!focused && State(window).SpaceDown) Release(window, false);
  Repaint(window);
  if (RawStyle(window) & BS_NOTIFY) NotifyParent(window, focused ? BN_SETFOCUS : BN_KILLFOCUS);
}

LRESULT SetStyle(HWND window, WPARAM style, LPARAM redraw) {
  // The upper half holds the general window styles and stays; the lower half, with the button
  // type, is replaced. 0x50010000 with style 1 becomes 0x50010001.
  DWORD kept = RawStyle(window) & 0xFFFF0000u;
  SetWindowLongPtr(window, GWL_STYLE, static_cast<LONG_PTR>(kept | LOWORD(style)));
  if (redraw) Repaint(window);
  return 0;
}

LRESULT DialogCode(HWND window) {
  // Tells the dialog code whether this is the default button now; every type but BS_DEFPUSHBUTTON,
  // owner-drawn ones included, answers as not default.
  return DLGC_BUTTON | (ButtonType(window) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT MouseMessage(HWND window, UINT message, LPARAM lParam) {
  TButtonState& state = State(window);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // With the capture, moves and the release arrive here even when the pointer has left the
      // button.
      SetCapture(window);
      SetFocus(window);
      state.Tracking = true;
      SetPushed(window, true);
      if (message == WM_LBUTTONDBLCLK && (RawStyle(window) & BS_NOTIFY)) NotifyParent(window, BN_DOUBLECLICKED);
      return 0;
    case WM_MOUSEMOVE:
      // Sliding off lifts the button and sliding back pushes it again, as long as the press lasts.
      if (state.Tracking) SetPushed(window, Inside(window, lParam));
      return 0;
    default:  // WM_LBUTTONUP
      if (!state.Tracking) return 0;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED: with Tracking still set,
      // that handler would end the press without a click and the click would be lost.
      state.Tracking = false;
      ReleaseCapture();
      Release(window, Inside(window, lParam));
      return 0;
  }
}

LRESULT KeyMessage(HWND window, UINT message, WPARAM key) {
  if (key != VK_SPACE) return 0;
  if (message == WM_KEYDOWN) {
    State(window).SpaceDown = true;
    SetPushed(window, true);
  } else if (State(window).SpaceDown) {
    Release(window, true);
  }
  return 0;
}

// State() reads every button's state as a TButtonState, so the factory has to create that type.
const TRawClass kClass{[]() -> TRawState* { return new TButtonState; }, &Paint};

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (RawCommonMessage(kClass, window, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_GETDLGCODE: return DialogCode(window);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return MouseMessage(window, message, lParam);
    case WM_CAPTURECHANGED:
      // Reached with Tracking set when the capture is lost in mid-press; the press is then dropped
      // without a click.
      if (State(window).Tracking) Release(window, false);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: return KeyMessage(window, message, wParam);
    case WM_SETFOCUS: SetFocused(window, true); return 0;
    case WM_KILLFOCUS: SetFocused(window, false); return 0;
    case WM_ENABLE: Repaint(window); return 0;
    // Reports the click directly, without showing the button pushed or changing its state.
    case BM_CLICK: NotifyParent(window, BN_CLICKED); return 0;
    case BM_GETSTATE: return (State(window).Pushed ? BST_PUSHED : 0) | (State(window).Focused ? BST_FOCUS : 0);
    // Changes the look alone: no notification is sent, whichever way it goes.
    case BM_SETSTATE: SetPushed(window, wParam != 0); return 0;
    case BM_SETSTYLE: return SetStyle(window, wParam, lParam);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterRawButtonClass() { RegisterRawClass(u"Button", &ButtonProc); }
