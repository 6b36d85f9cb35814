// The dialog class "#32770" and the dialog keys.
#include <mutex>
#include <vector>

#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawClasses.h"
#include "platform/rawctl/RawWindow.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"

namespace {

// The children in the order they were made (the bottom of the stacking order first).
std::vector<HWND> ChildrenInOrder(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(GetWindow(dialog, GW_CHILD), GW_HWNDLAST); child; child = GetWindow(child, GW_HWNDPREV))
    children.push_back(child);
  return children;
}

HWND ChildWithId(HWND dialog, int id) {
  for (HWND child : ChildrenInOrder(dialog))
    if (GetDlgCtrlID(child) == id) return child;
  return nullptr;
}

LRESULT DefaultId(HWND dialog) {
  for (HWND child : ChildrenInOrder(dialog))
    if ((RawStyle(child) & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
        (SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
      return static_cast<LRESULT>(MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(child)), DC_HASDEFID));
  return 0;
}

// DM_SETDEFID: the button with the id becomes the default push button, the old one plain.
LRESULT SetDefaultId(HWND dialog, WPARAM id) {
  for (HWND child : ChildrenInOrder(dialog)) {
    LRESULT code = SendMessage(child, WM_GETDLGCODE, 0, 0);
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    bool isDefault = GetDlgCtrlID(child) == static_cast<int>(id);
    if (isDefault == ((code & DLGC_DEFPUSHBUTTON) != 0)) continue;
    SendMessage(child, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
  return TRUE;
}

// Alt+Space opens the window menu at the window's top-left corner; a choice comes back as
// WM_SYSCOMMAND.
bool OpenWindowMenu(HWND dialog, WPARAM command, LPARAM key) {
  if ((command & 0xFFF0) != SC_KEYMENU || key != u' ') return false;
  HMENU menu = GetSystemMenu(dialog, FALSE);
  if (!menu) return false;
  RECT frame{};
  GetWindowRect(dialog, &frame);
  TrackPopupMenu(menu, TPM_LEFTALIGN, int(frame.left), int(frame.top), 0, dialog, nullptr);
  return true;
}

void PaintBackground(HWND dialog, HDC dc) {
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (message != WM_NCCREATE && RawStateOf<TRawState>(dialog) &&
      RawTextMessage(dialog, message, wParam, lParam, result)) {
    if (message == WM_SETTEXT) DefWindowProc(dialog, message, wParam, lParam);  // the title
    return result;
  }
  switch (message) {
    case WM_NCCREATE:
      result = CreateRawWindow(dialog, lParam, new TRawState);
      DefWindowProc(dialog, message, wParam, lParam);  // the title
      return result;
    case WM_NCDESTROY: DestroyRawWindow(dialog); return 0;
    case WM_ERASEBKGND: PaintBackground(dialog, reinterpret_cast<HDC>(wParam)); return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(dialog, &paint);
      EndPaint(dialog, &paint);
      return 0;
    }
    case DM_GETDEFID: return DefaultId(dialog);
    case DM_SETDEFID: return SetDefaultId(dialog, wParam);
    case WM_SYSCOMMAND:
      if (OpenWindowMenu(dialog, wParam, lParam)) return 0;
      return DefWindowProc(dialog, message, wParam, lParam);
    case WM_CLOSE:
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(ChildWithId(dialog, IDCANCEL)));
      return 0;
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

bool TabStop(HWND window) {
  return (GetWindowLongPtr(window, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(window) && IsWindowEnabled(window);
}

void Command(HWND dialog, int id) {
  HWND control = ChildWithId(dialog, id);
  if (control && !IsWindowEnabled(control)) return;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void MoveFocus(HWND dialog, HWND from, bool previous) {
  HWND next = GetNextDlgTabItem(dialog, from, previous ? TRUE : FALSE);
  if (!next) return;
  SetFocus(next);
  if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(next, EM_SETSEL, 0, -1);
}

void PressEnter(HWND dialog, HWND focus) {
  LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    Command(dialog, GetDlgCtrlID(focus));
    return;
  }
  LRESULT defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
  Command(dialog,
          HIWORD(static_cast<uintptr_t>(defaultId)) == DC_HASDEFID ? LOWORD(static_cast<uintptr_t>(defaultId)) : IDOK);
}

// True when the key is the dialog's, acted on or swallowed.
bool DialogKey(HWND dialog, const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR) return false;
  const WPARAM key = msg.wParam;
  if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) return false;
  LRESULT code = SendMessage(msg.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&msg));
  if ((code & DLGC_WANTALLKEYS) || (key == VK_TAB && (code & DLGC_WANTTAB))) return false;
  if (msg.message == WM_CHAR) return true;  // the character of a key already acted on
  if (key == VK_TAB) MoveFocus(dialog, msg.hwnd, GetKeyState(VK_SHIFT) < 0);
  else if (key == VK_RETURN) PressEnter(dialog, msg.hwnd == dialog ? nullptr : msg.hwnd);
  else Command(dialog, IDCANCEL);
  return true;
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> stops;
  for (HWND child : ChildrenInOrder(dialog))
    if (TabStop(child) || child == control) stops.push_back(child);
  if (stops.empty()) return nullptr;
  auto at = std::find(stops.begin(), stops.end(), control);
  const size_t count = stops.size();
  size_t index = at == stops.end() ? (previous ? 0 : count - 1) : static_cast<size_t>(at - stops.begin());
  for (size_t step = 1; step <= count; ++step) {
    HWND candidate = stops[(index + (previous ? count - step : step)) % count];
    if (TabStop(candidate)) return candidate;
  }
  return nullptr;
}

BOOL IsDialogMessage(HWND dialog, MSG& msg) {
  if (!msg.hwnd || (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd))) return FALSE;
  if (!DialogKey(dialog, msg)) DispatchMessage(msg);
  return TRUE;
}

void RegisterRawDialogClass() { RegisterRawClass(kDialogClass, &DialogProc); }

void RegisterRawControlClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterRawButtonClass();
    RegisterRawStaticClass();
    RegisterRawEditClass();
    RegisterRawDialogClass();
    RegisterRawProgressClass();
    RegisterRawListViewClass();
    RegisterRawTabClass();
  });
}
