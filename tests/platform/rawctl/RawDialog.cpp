/*
 * Builds a dialog of raw controls, feeds it mouse and keyboard input, and records what the
 * controls send their parent. Input is queued as device events, and Pump takes it through
 * IsDialogMessage or DispatchMessage to the controls. Their messages arrive at Recorder, which
 * stands in front of the dialog's own procedure, finds the fixture through GWLP_USERDATA and adds
 * to Notes. Seen, Commands and Clicks then filter Notes for the tests. SetUp must therefore store
 * the fixture pointer before it installs Recorder, and install Recorder before it makes the
 * controls.
 */
#include "tests/platform/rawctl/RawDialog.h"

#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"

namespace {

// Absolute mouse input counts 65536 units across the screen. The division rounds up so that
// scaling back with truncation gives the same pixel: on a screen 1920 wide, x 100 becomes 3414,
// which scales back to 100, while 3413 would give 99.
INPUT MouseAt(POINT screen, DWORD flags) {
  INPUT input;
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  input.mi.dx = (screen.x * 65536 + Screen->Width() - 1) / Screen->Width();
  input.mi.dy = (screen.y * 65536 + Screen->Height() - 1) / Screen->Height();
  return input;
}

RawDialogFixture* FixtureOf(HWND dialog) {
  return reinterpret_cast<RawDialogFixture*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
}

}  // namespace

// Takes the place as edges in the dialog and passes on a width and height. For a child window the
// menu argument carries the id, which Control looks for later. A failed creation is reported, but
// the test goes on with a null window.
HWND RawDialogFixture::Make(const char16_t* className, const char16_t* text, DWORD style, RECT place, int id) {
  HWND window =
      CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, Dialog, static_cast<UINT_PTR>(id), nullptr, 0);
  EXPECT_NE(window, nullptr);
  return window;
}

void RawDialogFixture::SetUp() {
  RegisterRawControlClasses();
  LabelBrush = CreateSolidBrush(kLabelBack);
  EditBrush = CreateSolidBrush(kEditBack);
  Dialog = CreateWindowEx(0, kDialogClass, u"Raw dialog", 0, 40, 40, 320, 200, nullptr, 0, nullptr, 0);
  // Without a dialog the rest of SetUp is left out and the test body does not run, though TearDown
  // still does.
  ASSERT_NE(Dialog, nullptr);
  // Recorder uses this pointer without checking it, so it must be stored before the procedure is
  // changed on the next line.
  SetWindowLongPtr(Dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  Previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(Dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Recorder)));
  MakeControls();
  ShowWindow(Dialog, SW_SHOW);
  SetActiveWindow(Dialog);
  SetFocus(Control(kEditId));
  Pump();
  // Showing and focusing also make notes. Each test starts with an empty list, but ListChanges is
  // left as it is.
  Notes.clear();
}

// The order of creation is also the order of the Tab key, and the edit box comes right after the
// label so that the label's access key leads to it.
void RawDialogFixture::MakeControls() {
  Make(u"Static", u"&Name:", SS_LEFT, {10, 12, 70, 30}, kLabelId);
  Make(u"Edit", u"", WS_TABSTOP | WS_BORDER, {80, 10, 300, 32}, kEditId);
  Make(u"Edit", u"line one\r\nline two", ES_MULTILINE | ES_READONLY | WS_TABSTOP, {80, 40, 300, 100}, kNotesId);
  Make(u"Button", u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {10, 150, 90, 180}, IDOK);
  Make(u"Button", u"Cancel", WS_TABSTOP, {100, 150, 180, 180}, IDCANCEL);
  Make(u"Button", u"Painted", BS_OWNERDRAW | WS_TABSTOP, {190, 150, 300, 180}, kPaintedId);
}

// The window goes before the brushes, because Recorder hands them out as long as the controls can
// paint.
void RawDialogFixture::TearDown() {
  DestroyWindow(Dialog);
  DeleteObject(AsObject(LabelBrush));
  DeleteObject(AsObject(EditBrush));
}

// Cases that return have answered the message themselves; those that break go on to the dialog's
// former procedure.
LRESULT RawDialogFixture::Recorder(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  RawDialogFixture& self = *FixtureOf(dialog);
  switch (message) {
    case WM_COMMAND:
      self.Notes.push_back({message, LOWORD(wParam), HIWORD(wParam)});
      // A command with no control behind it has a zero LPARAM, so there is no window whose id
      // could be compared.
      if (lParam) {
        EXPECT_EQ(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), LOWORD(wParam));
      }
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
      // The label gets red text and a yellow brush, the edit box a cyan brush, and other controls
      // the default answer. The fixture still owns the brushes it returns.
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      self.Notes.push_back({message, id, 0});
      if (id == kLabelId) SetTextColor(reinterpret_cast<HDC>(wParam), COLORREF{0x0000C8});
      if (id == kLabelId) return reinterpret_cast<LRESULT>(self.LabelBrush);
      if (id == kEditId) return reinterpret_cast<LRESULT>(self.EditBrush);
      break;
    }
    case WM_DRAWITEM: self.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_MEASUREITEM: {
      auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      self.Notes.push_back({message, static_cast<int>(measure.CtlID), static_cast<WORD>(measure.CtlType)});
      // The height goes back to the control through the structure it sent.
      measure.itemHeight = kRowHeight;
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto& notice = *reinterpret_cast<const NMHDR*>(lParam);
      // The note keeps the low word of the code, while the comparison on the next line uses the
      // whole code.
      self.Notes.push_back({message, static_cast<int>(notice.idFrom), static_cast<WORD>(notice.code)});
      // The structure belongs to the sender and is good only during the message, so it is copied.
      // It may be read as an NMLISTVIEW because this code comes with one.
      if (notice.code == LVN_ITEMCHANGED) self.ListChanges.push_back(*reinterpret_cast<const NMLISTVIEW*>(lParam));
      return self.KeepTab ? TRUE : FALSE;
    }
    default: break;
  }
  return CallWindowProc(self.Previous, dialog, message, wParam, lParam);
}

// Owner-drawn buttons are green with their caption, list rows orange with their first text.
void RawDialogFixture::DrawItem(const DRAWITEMSTRUCT& item) {
  // For a list row the note's id is the row number, for a button the control's id.
  Notes.push_back({WM_DRAWITEM,
                   item.CtlType == ODT_LISTVIEW ? static_cast<int>(item.itemID) : static_cast<int>(item.CtlID),
                   static_cast<WORD>(item.itemState)});
  HBRUSH face = CreateSolidBrush(item.CtlType == ODT_LISTVIEW ? kRowFace : kPaintedFace);
  FillRect(item.hDC, &item.rcItem, face);
  DeleteObject(AsObject(face));
  // This text serves the button; for a list row it is overwritten with the row's own.
  char16_t text[64] = u"Painted";
  if (item.CtlType == ODT_LISTVIEW) {
    LVITEM get;
    get.pszText = text;
    get.cchTextMax = 64;
    SendMessage(item.hwndItem, LVM_GETITEMTEXT, item.itemID, reinterpret_cast<LPARAM>(&get));
  }
  RECT place = item.rcItem;
  // Keeps the text from painting its own background over the face.
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, COLORREF{item.CtlType == ODT_LISTVIEW ? 0u : 0xFFFFFFu});
  DrawText(item.hDC, text, -1, &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Looks through the direct children and gives null when none has the id.
HWND RawDialogFixture::Control(int id) const {
  for (HWND child = GetWindow(Dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgCtrlID(child) == id) return child;
  return nullptr;
}

// PeekMessage does not wait, so this ends when the queue is empty. The dialog gets each message
// first, which is how Tab, Enter, Escape and access keys work.
void RawDialogFixture::Pump() {
  MSG msg;
  while (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE))
    if (!IsDialogMessage(Dialog, msg)) DispatchMessage(msg);
}

// Moves, presses, moves and releases. With a release point outside the control it tests a press
// that is abandoned. The events are queued together and then pumped once.
void RawDialogFixture::Press(HWND control, POINT client, POINT releaseAt) {
  POINT down = client;
  POINT up = releaseAt;
  ClientToScreen(control, down);
  ClientToScreen(control, up);
  INPUT inputs[] = {MouseAt(down, MOUSEEVENTF_MOVE), MouseAt(down, MOUSEEVENTF_LEFTDOWN), MouseAt(up, MOUSEEVENTF_MOVE),
                    MouseAt(up, MOUSEEVENTF_LEFTUP)};
  SendInput(4, inputs, sizeof(INPUT));
  Pump();
}

void RawDialogFixture::Click(HWND control, POINT client) { Press(control, client, client); }

// Shift goes down before the key and up after it, so that it is held for the whole stroke.
void RawDialogFixture::Key(WORD virtualKey, bool shift) {
  if (shift) keybd_event(static_cast<BYTE>(VK_SHIFT), 0, 0, 0);
  keybd_event(static_cast<BYTE>(virtualKey), 0, 0, 0);
  keybd_event(static_cast<BYTE>(virtualKey), 0, KEYEVENTF_KEYUP, 0);
  if (shift) keybd_event(static_cast<BYTE>(VK_SHIFT), 0, KEYEVENTF_KEYUP, 0);
  Pump();
}

void RawDialogFixture::Type(const String& text) {
  // Letter keys have the codes of capitals, so 'a' is sent as 'A'. Shift is not pressed, so a
  // capital in the text is sent as the same key as its small letter.
  for (char16_t ch : text) Key(static_cast<WORD>(ch >= u'a' && ch <= u'z' ? ch - u'a' + u'A' : ch));
}

String RawDialogFixture::Text(HWND window) const {
  // The extra place is for the terminating zero, which the resize to the returned length cuts off
  // again.
  String text(static_cast<size_t>(GetWindowTextLength(window)) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::vector<TNote> RawDialogFixture::Commands() const { return Seen(WM_COMMAND); }

// BN_CLICKED is zero, so a command from a menu, whose high word is also zero, would count as a
// click too.
std::vector<TNote> RawDialogFixture::Clicks() const {
  std::vector<TNote> clicks;
  for (const TNote& note : Commands())
    if (note.Code == BN_CLICKED) clicks.push_back(note);
  return clicks;
}

// Returns copies in order of arrival, so the result outlives a later clearing of Notes.
std::vector<TNote> RawDialogFixture::Seen(UINT message) const {
  std::vector<TNote> seen;
  for (const TNote& note : Notes)
    if (note.Message == message) seen.push_back(note);
  return seen;
}
