// The "Edit" class: single- and multi-line text boxes, read-only or not. Paragraphs of a
// multi-line box end with "\r\n", as on the desktop; without ES_AUTOHSCROLL they wrap at its width.
#include <algorithm>
#include <vector>

#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawClasses.h"
#include "platform/rawctl/RawWindow.h"
#include "platform/vcl/controls/Windowing.h"

namespace {

// Space left and right of the text, in pixels; above and below it is 1.
constexpr int kMargin = 2;

// Positions count char16_t units in Text and stay within its size. Anchor may lie after Caret when
// the selection was made backwards, so use SelStart and SelEnd for the range.
struct TEditState : TRawState {
  size_t Anchor = 0;  // where the selection started
  size_t Caret = 0;   // where it ends, and the caret is
  // The selection and the caret are painted only while this is set.
  bool Focused = false;
  // A mouse selection is going on: set on button down, cleared on button up or when the capture is
  // lost.
  bool Tracking = false;
};

// The window must already have its state; there is no null check.
TEditState& State(HWND window) { return *RawStateOf<TEditState>(window); }
bool MultiLine(HWND window) { return (RawStyle(window) & ES_MULTILINE) != 0; }
size_t SelStart(const TEditState& state) { return std::min(state.Anchor, state.Caret); }
size_t SelEnd(const TEditState& state) { return std::max(state.Anchor, state.Caret); }

struct TLine {
  size_t Start;
  size_t End;  // before the line break
};

std::vector<TLine> Paragraphs(const String& text, bool multiLine) {
  std::vector<TLine> lines;
  size_t start = 0;
  // A single-line box skips the search, so a break in its text stays inside its one line.
  for (size_t at = multiLine ? text.find(u"\r\n") : String::npos; at != String::npos; at = text.find(u"\r\n", start)) {
    lines.push_back({start, at});
    start = at + 2;
  }
  // There is always at least one line, even for empty text, which LineOf and PositionAt rely on.
  // "ab\r\nc" gives 0 to 2 and 4 to 5; text ending in a break gets an empty last line.
  lines.push_back({start, text.size()});
  return lines;
}

// A position belongs to the last line that starts at or before it. With lines starting at 0 and 4,
// position 2 is on the first and 4 on the second; where a wrapped line ends, the position belongs
// to the next one.
size_t LineOf(const std::vector<TLine>& lines, size_t position) {
  size_t line = 0;
  while (line + 1 < lines.size() && position >= lines[line + 1].Start) ++line;
  return line;
}

// The client area inside the border the style asks for; the border is drawn when dc is given.
RECT TextArea(HWND window, HDC dc = nullptr) {
  RECT area;
  GetClientRect(window, &area);
  // The sunken edge goes before the plain border when a window has both styles. Each is drawn
  // before the area shrinks, so it lies on the outer rim.
  if (GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
    if (dc) DrawEdge(dc, &area, EDGE_SUNKEN, BF_RECT);
    InflateBy(area, -2, -2);
  } else if (RawStyle(window) & WS_BORDER) {
    if (dc) FrameRect(dc, &area, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateBy(area, -1, -1);
  }
  InflateBy(area, -kMargin, -1);
  return area;
}

// Measures with the font selected in dc, so SelectRawFont must come first or the widths will not
// match what is painted.
int Extent(HDC dc, const String& text, size_t start, size_t end) {
  SIZE size{};
  GetTextExtentPoint32(dc, text.c_str() + start, static_cast<int>(end - start), &size);
  return size.cx;
}

// Breaks a paragraph into lines no wider than width, after the last space that fits (inside a
// word too long for a line, where it runs out).
void Wrap(HDC dc, const String& text, const TLine& paragraph, int width, std::vector<TLine>& lines) {
  size_t start = paragraph.Start;
  while (Extent(dc, text, start, paragraph.End) > width) {
    // A line takes at least one character, even one wider than the box.
    size_t fit = start + 1;
    while (fit < paragraph.End && Extent(dc, text, start, fit + 1) <= width) ++fit;
    // The search includes the character at fit, so a space just past the edge still ends its line:
    // where only two characters of "ab cd" fit, the lines are "ab " and "cd".
    size_t space = text.find_last_of(u' ', fit);
    // A space before start belongs to an earlier line, and one that ends the paragraph would leave
    // an empty line after it; both fall back to fit.
    size_t end = space != String::npos && space >= start && space + 1 < paragraph.End ? space + 1 : fit;
    if (end <= start) end = fit;
    lines.push_back({start, end});
    // Wrapped lines join without a gap: the space stays on the upper line and each position keeps
    // its place.
    start = end;
  }
  lines.push_back({start, paragraph.End});
}

// Taken from a fixed sample with a tall and a descending letter, so that every line, even an empty
// one, is equally high.
int LineHeight(HDC dc) {
  SIZE size{};
  GetTextExtentPoint32(dc, u"Ag", 2, &size);
  return size.cy;
}

// The lines the box shows: its paragraphs, a multi-line box without ES_AUTOHSCROLL breaking
// them at its width, as the desktop's does.
std::vector<TLine> Lines(HWND window) {
  const String& text = State(window).Text;
  std::vector<TLine> paragraphs = Paragraphs(text, MultiLine(window));
  if (!MultiLine(window) || (RawStyle(window) & ES_AUTOHSCROLL)) return paragraphs;
  HDC dc = GetDC(window);
  // The width must be measured in the font that Paint uses, or lines would break in the wrong
  // places.
  SelectRawFont(window, dc);
  const RECT area = TextArea(window);
  std::vector<TLine> lines;
  for (const TLine& paragraph : paragraphs) Wrap(dc, text, paragraph, area.right - area.left, lines);
  ReleaseDC(window, dc);
  return lines;
}

void DrawPart(HDC dc, const String& text, size_t start, size_t end, int x, int y) {
  RECT place{x, y, x + Extent(dc, text, start, end) + 1, y + LineHeight(dc)};
  // The length is passed, as the part is not null-terminated, and DT_NOPREFIX keeps "&" as a plain
  // character.
  DrawText(dc, text.c_str() + start, static_cast<int>(end - start), &place, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

void PaintSelection(HDC dc, const TEditState& state, const TLine& line, int x, int y) {
  size_t from = std::max(SelStart(state), line.Start);
  size_t to = std::min(SelEnd(state), line.End);
  if (from >= to) return;
  int left = x + Extent(dc, state.Text, line.Start, from);
  RECT band{left, y, left + Extent(dc, state.Text, from, to), y + LineHeight(dc)};
  FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
  // The old colour is put back at the end, because Paint draws the following lines with it.
  COLORREF text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  DrawPart(dc, state.Text, from, to, left, y);
  SetTextColor(dc, text);
}

void PaintCaret(HDC dc, const TEditState& state, const std::vector<TLine>& lines, const RECT& area) {
  size_t line = LineOf(lines, state.Caret);
  int x = area.left + Extent(dc, state.Text, lines[line].Start, state.Caret);
  int y = area.top + static_cast<int>(line) * LineHeight(dc);
  RECT caret{x, y, x + 1, y + LineHeight(dc)};
  FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
}

// A read-only or disabled box asks for the static colours, as the desktop's does.
HBRUSH Colours(HWND window, HDC dc) {
  if ((RawStyle(window) & ES_READONLY) || !IsWindowEnabled(window))
    return ParentColours(window, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE, COLOR_WINDOWTEXT);
  return ParentColours(window, dc, WM_CTLCOLOREDIT, COLOR_WINDOW, COLOR_WINDOWTEXT);
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  const TEditState& state = State(window);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, Colours(window, dc));
  // Comes after the parent was asked, so that grey wins over the parent's text colour in a
  // disabled box.
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT area = TextArea(window, dc);
  SelectRawFont(window, dc);
  SetBkMode(dc, TRANSPARENT);
  std::vector<TLine> lines = Lines(window);
  for (size_t i = 0; i < lines.size(); ++i) {
    int y = area.top + static_cast<int>(i) * LineHeight(dc);
    DrawPart(dc, state.Text, lines[i].Start, lines[i].End, area.left, y);
    // The selected part is painted over the normal text, so it must follow DrawPart.
    if (state.Focused) PaintSelection(dc, state, lines[i], area.left, y);
  }
  if (state.Focused) PaintCaret(dc, state, lines, area);
  EndPaint(window, &paint);
}

// The position nearest to a client point.
size_t PositionAt(HWND window, POINT point) {
  const TEditState& state = State(window);
  HDC dc = GetDC(window);
  SelectRawFont(window, dc);
  RECT area = TextArea(window);
  std::vector<TLine> lines = Lines(window);
  // A point above the text counts as the first row, and one below it as the last. The height is
  // kept at 1 or more to avoid dividing by zero. At 37 pixels below the top and 16 per line the
  // row is 2.
  int row = std::max(0, static_cast<int>(point.y - area.top) / std::max(1, LineHeight(dc)));
  const TLine& line = lines[std::min(static_cast<size_t>(row), lines.size() - 1)];
  size_t position = line.Start;
  // Passes a character once the point is right of its middle. With characters 8 wide and the text
  // at 4, the middles lie at 8, 16 and 24, so x = 17 gives position 2.
  while (position < line.End &&
         area.left +
                 (Extent(dc, state.Text, line.Start, position) + Extent(dc, state.Text, line.Start, position + 1)) / 2 <
             point.x)
    ++position;
  ReleaseDC(window, dc);
  return position;
}

// Both ends are cut to the text's size, so callers may pass positions past the end. The parent is
// not told.
void Select(HWND window, size_t anchor, size_t caret) {
  TEditState& state = State(window);
  state.Anchor = std::min(anchor, state.Text.size());
  state.Caret = std::min(caret, state.Text.size());
  Repaint(window);
}

// With nothing selected this inserts. Replacing 1 to 3 of "hello" with "a" gives "halo" and the
// caret at 2. ES_READONLY is not looked at here: the key handlers check it, and EM_REPLACESEL
// changes a read-only box too.
void ReplaceSelection(HWND window, const String& text) {
  TEditState& state = State(window);
  size_t start = SelStart(state);
  state.Text.replace(start, SelEnd(state) - start, text);
  state.Anchor = state.Caret = start + text.size();
  Repaint(window);
  // Told last, when text and caret already agree, since the parent's handler may read or change
  // the box.
  NotifyParent(window, EN_CHANGE);
}

// One character from position, a line break counting as one.
size_t Step(const String& text, size_t position, bool forward) {
  if (forward) {
    if (position >= text.size()) return position;
    // Stepping over both characters keeps the caret out of the middle of a break.
    return text.compare(position, 2, u"\r\n") == 0 ? position + 2 : position + 1;
  }
  if (position == 0) return 0;
  return position >= 2 && text.compare(position - 2, 2, u"\r\n") == 0 ? position - 2 : position - 1;
}

void Erase(HWND window, bool forward) {
  TEditState& state = State(window);
  // With no selection, the neighbouring character is selected first and then removed like any
  // selection. Backspace at 4 in "ab\r\nc" takes out the whole break.
  if (state.Anchor == state.Caret) state.Anchor = Step(state.Text, state.Caret, forward);
  // Backspace at the start or Delete at the end selects nothing, so the parent gets no EN_CHANGE.
  if (state.Anchor != state.Caret) ReplaceSelection(window, String());
}

LRESULT CharMessage(HWND window, char16_t ch) {
  if (RawStyle(window) & ES_READONLY) return 0;
  // Backspace comes as a character, while Delete has none and is handled in KeyMessage. Enter and
  // Tab are text only in a multi-line box; other control characters are dropped.
  if (ch == u'\b') Erase(window, false);
  else if (ch == u'\r' && MultiLine(window)) ReplaceSelection(window, u"\r\n");
  else if (ch >= u' ' || (ch == u'\t' && MultiLine(window))) ReplaceSelection(window, String(1, ch));
  return 0;
}

size_t KeyTarget(HWND window, WPARAM key) {
  const TEditState& state = State(window);
  std::vector<TLine> lines = Lines(window);
  // Home and End go by the line as shown, so in a wrapped paragraph they stay within the wrapped
  // line.
  const TLine& line = lines[LineOf(lines, state.Caret)];
  switch (key) {
    case VK_LEFT: return Step(state.Text, state.Caret, false);
    case VK_RIGHT: return Step(state.Text, state.Caret, true);
    case VK_HOME: return line.Start;
    default: return line.End;  // VK_END
  }
}

LRESULT KeyMessage(HWND window, WPARAM key) {
  if (key == VK_DELETE) {
    if (!(RawStyle(window) & ES_READONLY)) Erase(window, true);
    return 0;
  }
  if (key != VK_LEFT && key != VK_RIGHT && key != VK_HOME && key != VK_END) return 0;
  size_t caret = KeyTarget(window, key);
  // With Shift the anchor stays and the selection grows or shrinks; without it both ends move
  // together and the selection is gone.
  Select(window, GetKeyState(VK_SHIFT) < 0 ? State(window).Anchor : caret, caret);
  return 0;
}

LRESULT MouseMessage(HWND window, UINT message, LPARAM lParam) {
  TEditState& state = State(window);
  if (message == WM_LBUTTONDOWN) {
    SetFocus(window);
    // The capture keeps the moves coming when the pointer leaves the box during the selection.
    SetCapture(window);
    state.Tracking = true;
    size_t position = PositionAt(window, MousePoint(lParam));
    Select(window, position, position);
  } else if (message == WM_MOUSEMOVE && state.Tracking) {
    Select(window, state.Anchor, PositionAt(window, MousePoint(lParam)));
  } else if (message == WM_LBUTTONUP && state.Tracking) {
    // Cleared before the capture goes, so the drag is already over if that brings a
    // WM_CAPTURECHANGED.
    state.Tracking = false;
    ReleaseCapture();
  }
  return 0;
}

// EM_SETSEL: -1 as start takes the selection away; -1 (or past the end) as end is the end.
LRESULT SetSelection(HWND window, WPARAM start, LPARAM end) {
  const TEditState& state = State(window);
  if (static_cast<intptr_t>(start) == -1) {
    Select(window, state.Caret, state.Caret);
    return 0;
  }
  size_t size = state.Text.size();
  // The order of the two is kept, so a start beyond the end puts the caret at the left. For five
  // characters, 0 and -1 select 0 to 5.
  auto clamp = [size](intptr_t value) { return value < 0 ? size : std::min<size_t>(value, size); };
  Select(window, clamp(static_cast<intptr_t>(start)), clamp(end));
  return 0;
}

LRESULT GetSelection(HWND window, WPARAM start, LPARAM end) {
  const TEditState& state = State(window);
  if (start) *reinterpret_cast<DWORD*>(start) = static_cast<DWORD>(SelStart(state));
  if (end) *reinterpret_cast<DWORD*>(end) = static_cast<DWORD>(SelEnd(state));
  // The start goes in the low word and the end in the high word, each capped at 0xFFFF so that
  // neither spills over; 2 to 5 answers 0x00050002. The pointers get the positions without that
  // cap.
  return static_cast<LRESULT>(std::min<size_t>(SelStart(state), 0xFFFF) |
                              (std::min<size_t>(SelEnd(state), 0xFFFF) << 16));
}

// A multi-line box set through WM_SETTEXT does not tell its parent, as on the desktop.
LRESULT SetText(HWND window, LPARAM text) {
  TEditState& state = State(window);
  state.Text = text ? String(reinterpret_cast<const char16_t*>(text)) : String();
  // The old positions could lie past the end of the new text, so both go back to the start.
  state.Anchor = state.Caret = 0;
  Repaint(window);
  if (!MultiLine(window)) NotifyParent(window, EN_CHANGE);
  return TRUE;
}

// Enter goes to a multi-line box with ES_WANTRETURN; Tab, Escape and Enter otherwise stay the
// dialog's.
LRESULT DialogCode(HWND window, LPARAM lParam) {
  // These codes keep bare letters and arrows from the dialog's access keys and group moves, and
  // have the text selected when Tab reaches the box.
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  // A plain query has no message. Both the key and its character are claimed: the break is
  // inserted on WM_CHAR, which the dialog would otherwise swallow.
  if (msg && msg->wParam == VK_RETURN && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) &&
      (RawStyle(window) & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN))
    code |= DLGC_WANTALLKEYS;
  return code;
}

void SetFocused(HWND window, bool focused) {
  State(window).Focused = focused;
  Repaint(window);
  NotifyParent(window, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT SetReadOnly(HWND window, WPARAM on) {
  DWORD style = RawStyle(window);
  // The style bit is the only record of the read-only state; typing, deleting and colours read it
  // each time, so nothing else needs updating.
  SetWindowLongPtr(window, GWL_STYLE, static_cast<LONG_PTR>(on ? style | ES_READONLY : style & ~ES_READONLY));
  Repaint(window);
  return TRUE;
}

LRESULT EditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case EM_SETSEL: return SetSelection(window, wParam, lParam);
    case EM_GETSEL: return GetSelection(window, wParam, lParam);
    case EM_REPLACESEL:
      ReplaceSelection(window, lParam ? String(reinterpret_cast<const char16_t*>(lParam)) : String());
      return 0;
    case EM_SETREADONLY: return SetReadOnly(window, wParam);
    default:  // EM_GETLINECOUNT
      // Counts the lines as shown, wrapped ones included, so an empty box answers 1.
      return static_cast<LRESULT>(Lines(window).size());
  }
}

// Gives RawCommonMessage what differs for this class: how to make its state and how to paint it.
const TRawClass kClass{[]() -> TRawState* { return new TEditState; }, &Paint};

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Taken before the common handling, so that the caret is reset and the parent told along with
  // the new text.
  if (message == WM_SETTEXT) return SetText(window, lParam);
  LRESULT result = 0;
  if (RawCommonMessage(kClass, window, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_ENABLE: Repaint(window); return 0;
    case WM_GETDLGCODE: return DialogCode(window, lParam);
    case WM_CHAR: return CharMessage(window, static_cast<char16_t>(wParam));
    case WM_KEYDOWN: return KeyMessage(window, wParam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return MouseMessage(window, message, lParam);
    // Another window may take the capture before the button is released; without this, later moves
    // would go on selecting.
    case WM_CAPTURECHANGED: State(window).Tracking = false; return 0;
    case WM_SETFOCUS: SetFocused(window, true); return 0;
    case WM_KILLFOCUS: SetFocused(window, false); return 0;
    case EM_SETSEL:
    case EM_GETSEL:
    case EM_REPLACESEL:
    case EM_SETREADONLY:
    case EM_GETLINECOUNT: return EditMessage(window, message, wParam, lParam);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterRawEditClass() { RegisterRawClass(u"Edit", &EditProc); }
