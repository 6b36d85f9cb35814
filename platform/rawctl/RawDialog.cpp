// The dialog class "#32770" and the dialog keys.
#include <algorithm>
#include <cwctype>
#include <mutex>
#include <vector>

#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawClasses.h"
#include "platform/rawctl/RawWindow.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"

namespace {

// The children in the order they were made (the bottom of the stacking order first).
std::vector<HWND> ChildrenInOrder(HWND dialog) {
  std::vector<HWND> children;
  // Starts at the bottom sibling and goes up, so tab order, access keys and arrow groups all
  // follow the stacking order. The result is a snapshot: a handler that restacks or destroys
  // windows later does not change it.
  for (HWND child = GetWindow(GetWindow(dialog, GW_CHILD), GW_HWNDLAST); child; child = GetWindow(child, GW_HWNDPREV))
    children.push_back(child);
  return children;
}

// With duplicate ids the first one made wins; null when there is none.
HWND ChildWithId(HWND dialog, int id) {
  for (HWND child : ChildrenInOrder(dialog))
    if (GetDlgCtrlID(child) == id) return child;
  return nullptr;
}

// The style alone is not enough, since its low bits mean something else in other classes: a
// centred label has SS_CENTER, which is 1 like BS_DEFPUSHBUTTON. So the control must also say it
// is a default button. Id 5 answers 0x534B0005; 0 means there is none.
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
    // Only push buttons answer with one of these two codes; other controls keep their style.
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    bool isDefault = GetDlgCtrlID(child) == static_cast<int>(id);
    // A button already in the wanted state is left alone, so at most the old and the new default
    // are restyled when ids are unique. An id that matches no button leaves the dialog without a
    // default.
    if (isDefault == ((code & DLGC_DEFPUSHBUTTON) != 0)) continue;
    SendMessage(child, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
  return TRUE;
}

// Alt+Space opens the window menu at the window's top-left corner; a choice comes back as
// WM_SYSCOMMAND.
bool OpenWindowMenu(HWND dialog, WPARAM command, LPARAM key) {
  // The low four bits of a system command are for the system's own use and must be masked off
  // before comparing. For SC_KEYMENU the LParam is the character typed with Alt.
  if ((command & 0xFFF0) != SC_KEYMENU || key != u' ') return false;
  HMENU menu = GetSystemMenu(dialog, FALSE);
  if (!menu) return false;
  RECT frame{};
  GetWindowRect(dialog, &frame);
  Serve([&] { TrackPopupMenu(menu, TPM_LEFTALIGN, int(frame.left), int(frame.top), 0, dialog, nullptr); });
  return true;
}

void PaintBackground(HWND dialog, HDC dc) {
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The raw state is attached during WM_NCCREATE, so text messages can be handled here only after
  // that and while the state still exists.
  if (message != WM_NCCREATE && RawStateOf<TRawState>(dialog) &&
      RawTextMessage(dialog, message, wParam, lParam, result)) {
    if (message == WM_SETTEXT) DefWindowProc(dialog, message, wParam, lParam);  // the title
    return result;
  }
  switch (message) {
    case WM_NCCREATE:
      // The state is handed over here and let go in WM_NCDESTROY. The answer to the creation is
      // this result, not that of DefWindowProc.
      result = CreateRawWindow(dialog, lParam, new TRawState);
      DefWindowProc(dialog, message, wParam, lParam);  // the title
      return result;
    case WM_NCDESTROY: DestroyRawWindow(dialog); return 0;
    case WM_ERASEBKGND: PaintBackground(dialog, reinterpret_cast<HDC>(wParam)); return 1;
    // Nothing is drawn here, as the background has its own message and the controls paint
    // themselves; the pair marks the update area as done.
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
      // Closing is only reported as Cancel: the window stays until whoever handles the command
      // ends it. The LParam is null when no child has the id IDCANCEL.
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(ChildWithId(dialog, IDCANCEL)));
      return 0;
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

bool TabStop(HWND window) {
  return (GetWindowLongPtr(window, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(window) && IsWindowEnabled(window);
}

// A disabled control blocks its command, but an id without a control is still sent with a null
// LParam, so Escape also works in a dialog that has no Cancel button.
void Command(HWND dialog, int id) {
  HWND control = ChildWithId(dialog, id);
  if (control && !IsWindowEnabled(control)) return;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// An edit field reached by a key has its text selected.
void FocusControl(HWND control) {
  SetFocus(control);
  // Start 0 and end -1 select the whole text, so typing replaces it.
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
}

void MoveFocus(HWND dialog, HWND from, bool previous) {
  if (HWND next = GetNextDlgTabItem(dialog, from, previous ? TRUE : FALSE)) FocusControl(next);
}

void PressEnter(HWND dialog, HWND focus) {
  LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
  // A focused push button goes before the default one.
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    Command(dialog, GetDlgCtrlID(focus));
    return;
  }
  LRESULT defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
  // The high word tells an answer with an id from the plain 0: 0x534B0005 runs command 5, while 0
  // falls back to IDOK.
  Command(dialog,
          HIWORD(static_cast<uintptr_t>(defaultId)) == DC_HASDEFID ? LOWORD(static_cast<uintptr_t>(defaultId)) : IDOK);
}

char16_t UpperOf(char16_t c) { return static_cast<char16_t>(std::towupper(static_cast<wint_t>(c))); }

// The character after the text's single "&" ("&&" is a plain "&"), 0 when there is none.
char16_t MnemonicOf(HWND window) {
  // SS_NOPREFIX has the same value as ES_AUTOHSCROLL, so the bit counts only when the control says
  // it is a static.
  if ((GetWindowLongPtr(window, GWL_STYLE) & SS_NOPREFIX) && (SendMessage(window, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
    return 0;
  char16_t text[256] = {};
  const int length = GetWindowText(window, text, 256);
  // Stops one short of the end, since a last "&" has no character after it. In "Save && E&xit" the
  // pair is stepped over and the answer is "X".
  for (int i = 0; i + 1 < length; ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return UpperOf(text[i + 1]);
    ++i;
  }
  return 0;
}

bool Usable(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

// The control whose access key is key, searched from the one after the focus on.
HWND MnemonicControl(HWND dialog, HWND focus, char16_t key) {
  const std::vector<HWND> children = ChildrenInOrder(dialog);
  const auto at = std::find(children.begin(), children.end(), focus);
  // Starting after the focus makes a repeated key go round the controls that share it. With three
  // children and the focus on the second, the order is third, first, second. A focus that is not
  // among the children starts at the first.
  const size_t start = at == children.end() ? 0 : static_cast<size_t>(at - children.begin()) + 1;
  for (size_t step = 0; step < children.size(); ++step) {
    HWND child = children[(start + step) % children.size()];
    if (Usable(child) && MnemonicOf(child) == UpperOf(key)) return child;
  }
  return nullptr;
}

// A label gives the focus to the control after it; a button is pressed; anything else is focused.
void ActOnMnemonic(HWND dialog, HWND control) {
  const LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
  if (code & DLGC_STATIC) {
    const std::vector<HWND> children = ChildrenInOrder(dialog);
    // The control must be one of the dialog's children, as MnemonicControl returns them. The
    // search does not wrap: a label with no tab stop after it does nothing, yet its key counts as
    // used.
    for (auto at = std::find(children.begin(), children.end(), control) + 1; at < children.end(); ++at)
      if (TabStop(*at)) {
        FocusControl(*at);
        return;
      }
    return;
  }
  if (code & DLGC_BUTTON) Command(dialog, GetDlgCtrlID(control));
  else SetFocus(control);
}

// Alt+letter, or the bare letter where the focused control takes no characters.
bool MnemonicKey(HWND dialog, const MSG& msg) {
  if (msg.message != WM_SYSCHAR && msg.message != WM_CHAR) return false;
  const char16_t key = static_cast<char16_t>(msg.wParam);
  // Leaves out Space and the control characters, so Tab, Enter and Escape go on to DialogKey and
  // Alt+Space to the window menu.
  if (key <= u' ') return false;
  // Only the bare letter depends on the control; with Alt held the access key works even from an
  // edit field.
  if (msg.message == WM_CHAR && (SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) &
                                 (DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTALLKEYS)))
    return false;
  HWND control = MnemonicControl(dialog, msg.hwnd, key);
  if (!control) return false;
  ActOnMnemonic(dialog, control);
  return true;
}

// The controls of the focused one's group: from the last WS_GROUP at or before it up to the
// next WS_GROUP.
std::vector<HWND> GroupOf(HWND dialog, HWND control) {
  const std::vector<HWND> children = ChildrenInOrder(dialog);
  auto at = std::find(children.begin(), children.end(), control);
  // A window that is not a direct child has no group, and ArrowKey then finds nothing to move to.
  if (at == children.end()) return {};
  auto first = at;
  while (first != children.begin() && !(GetWindowLongPtr(*first, GWL_STYLE) & WS_GROUP)) --first;
  // With WS_GROUP on children 0 and 3 of five, the group of child 1 is 0 to 2. Without the style
  // anywhere, all the children form one group.
  auto end = at + 1;
  while (end != children.end() && !(GetWindowLongPtr(*end, GWL_STYLE) & WS_GROUP)) ++end;
  return std::vector<HWND>(first, end);
}

// The arrow keys move the focus to the previous or next usable control of the group, round.
bool ArrowKey(HWND dialog, const MSG& msg) {
  const WPARAM key = msg.wParam;
  if (msg.message != WM_KEYDOWN || (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN)) return false;
  if (msg.hwnd == dialog || (SendMessage(msg.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&msg)) &
                             (DLGC_WANTARROWS | DLGC_WANTALLKEYS)))
    return false;
  const std::vector<HWND> group = GroupOf(dialog, msg.hwnd);
  const size_t count = group.size();
  const size_t index = static_cast<size_t>(std::find(group.begin(), group.end(), msg.hwnd) - group.begin());
  const bool previous = key == VK_LEFT || key == VK_UP;
  for (size_t step = 1; step < count; ++step) {
    // Adding count - step goes backwards without the unsigned index dropping below zero: from
    // index 0 of 4, the first step back gives 3.
    HWND candidate = group[(index + (previous ? count - step : step)) % count];
    if (Usable(candidate) && !(SendMessage(candidate, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) {
      SetFocus(candidate);
      return true;
    }
  }
  // The key is swallowed even when no other control can take the focus.
  return true;
}

// True when the key is the dialog's, acted on or swallowed.
bool DialogKey(HWND dialog, const MSG& msg) {
  // These come first because access keys also arrive as WM_SYSCHAR, which the next test turns
  // away.
  if (MnemonicKey(dialog, msg) || ArrowKey(dialog, msg)) return true;
  if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR) return false;
  const WPARAM key = msg.wParam;
  // Tab, Enter and Escape have the same values as key codes and as characters, so one test serves
  // both messages.
  if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) return false;
  // The message goes along so that a control can answer for this very key, as a multi-line edit
  // does for Enter.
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
  // The starting control is listed even if it is no tab stop, because its place tells where to go
  // on from.
  for (HWND child : ChildrenInOrder(dialog))
    if (TabStop(child) || child == control) stops.push_back(child);
  if (stops.empty()) return nullptr;
  auto at = std::find(stops.begin(), stops.end(), control);
  const size_t count = stops.size();
  // For an unknown control the index is chosen so that the first step lands on the first stop
  // going forward, or on the last going back.
  size_t index = at == stops.end() ? (previous ? 0 : count - 1) : static_cast<size_t>(at - stops.begin());
  // The last step returns to the start, so a single tab stop is its own successor.
  for (size_t step = 1; step <= count; ++step) {
    HWND candidate = stops[(index + (previous ? count - step : step)) % count];
    if (TabStop(candidate)) return candidate;
  }
  return nullptr;
}

// The caller's loop goes on with what the dispatched message's handlers leave: nothing is
// touched here after it.
BOOL IsDialogMessage(HWND dialog, MSG& msg) {
  // A FALSE leaves the message to the caller; after TRUE it must not be dispatched again.
  if (!msg.hwnd || (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd))) return FALSE;
  if (!DialogKey(dialog, msg)) Serve([&] { DispatchMessage(msg); });
  return TRUE;
}

void RegisterRawDialogClass() { RegisterRawClass(kDialogClass, &DialogProc); }

void RegisterRawControlClasses() {
  // The flag makes concurrent first callers wait until all the classes are registered.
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
