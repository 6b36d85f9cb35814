// The "SysListView32" class in report view: column headers, rows of texts, selection by mouse
// and keys told through LVN_ITEMCHANGED, and fixed-height rows drawn by the parent with
// LVS_OWNERDRAWFIXED.
#include <algorithm>
#include <vector>

#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawClasses.h"
#include "platform/rawctl/RawCommonControls.h"
#include "platform/rawctl/RawWindow.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"

namespace {

// Taken off both ends of a cell by DrawCell, so a 50 pixel column leaves 38 pixels for its text.
constexpr int kTextMargin = 6;
// ListViewProc gives the 0x100 messages from here on to ListMessage, so one without a case there
// answers 0 and does not reach DefWindowProc.
constexpr UINT kListMessages = 0x1000;  // LVM_FIRST

struct TColumn {
  String Text;
  int Width;
  int Format;
};

// Texts may be shorter than the list of columns: InsertItem stores just the first text, ItemText
// lengthens the vector when a later sub-item is set, and PaintRow leaves a cell without a text
// blank.
struct TItem {
  std::vector<String> Texts;  // by sub-item
  UINT State = 0;
  // The program's own value, handed back as lParam in notices and as itemData to a parent that
  // draws the rows.
  LPARAM Param = 0;
};

struct TListState : TRawState {
  std::vector<TColumn> Columns;
  std::vector<TItem> Items;
  DWORD ExStyle = 0;
  int RowHeight = 0;  // 0 until measured
  bool Focused = false;
};

// Valid from WM_NCCREATE, when the state is stored in the window, until WM_NCDESTROY, when it is
// deleted.
TListState& State(HWND window) { return *RawStateOf<TListState>(window); }
int Count(const TListState& state) { return static_cast<int>(state.Items.size()); }

int FontHeight(HWND window) {
  HDC dc = GetDC(window);
  // The extent is measured with the font the DC holds, so the window's font has to be selected
  // before the text is measured.
  SelectRawFont(window, dc);
  SIZE size{};
  GetTextExtentPoint32(dc, u"Ag", 2, &size);
  ReleaseDC(window, dc);
  return size.cy;
}

// Owner-drawn rows are as high as the parent says the first time they are needed.
int RowHeight(HWND window) {
  TListState& state = State(window);
  if (state.RowHeight) return state.RowHeight;
  // The provisional height, 17 for a font 13 high, is stored before the parent is asked. It is the
  // parent's starting value, and a call that comes back here while WM_MEASUREITEM is being handled
  // returns it at once and does not ask again.
  state.RowHeight = FontHeight(window) + 4;
  if (RawStyle(window) & LVS_OWNERDRAWFIXED) {
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTVIEW;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    measure.itemHeight = static_cast<UINT>(state.RowHeight);
    SendMessage(GetParent(window), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    // At least 1, because RowAt divides by this height and because 0 stands for "not measured
    // yet".
    state.RowHeight = std::max(1, static_cast<int>(measure.itemHeight));
  }
  return state.RowHeight;
}

// A font 13 high gives 21. With LVS_NOCOLUMNHEADER the 0 moves the first row up to the top edge
// and makes Paint skip the header.
int HeaderHeight(HWND window) { return (RawStyle(window) & LVS_NOCOLUMNHEADER) ? 0 : FontHeight(window) + 8; }

int RowsWidth(const TListState& state) {
  int width = 0;
  for (const TColumn& column : state.Columns) width += column.Width;
  return width;
}

// Rows follow straight after the header with no scroll offset: with a header of 21 and rows of 17,
// index 2 covers y from 55 up to but not including 72. The width is the sum of the columns, not
// that of the client area. The index is not checked here.
RECT RowRect(HWND window, int index) {
  const int top = HeaderHeight(window) + index * RowHeight(window);
  return RECT{0, top, RowsWidth(State(window)), top + RowHeight(window)};
}

// Gives -1 for a point in the header, to the right of the last column or below the last row. With
// a header of 21 and rows of 17, y = 60 gives (60 - 21) / 17 = 2. The header test must come before
// the division, which would otherwise round a small negative offset to row 0.
int RowAt(HWND window, POINT point) {
  if (point.y < HeaderHeight(window) || point.x >= RowsWidth(State(window))) return -1;
  int row = (point.y - HeaderHeight(window)) / RowHeight(window);
  return row < Count(State(window)) ? row : -1;
}

UINT AlignOf(int format) { return format == LVCFMT_RIGHT ? DT_RIGHT : format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT; }

// The cell is taken by value, so cutting the margins off does not change the caller's rectangle.
void DrawCell(HDC dc, const String& text, RECT cell, int format) {
  InflateBy(cell, -kTextMargin, 0);
  DrawText(dc, text.c_str(), -1, &cell, AlignOf(format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PaintHeader(HWND window, HDC dc) {
  int x = 0;
  for (const TColumn& column : State(window).Columns) {
    RECT cell{x, 0, x + column.Width, HeaderHeight(window)};
    FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = cell;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawCell(dc, column.Text, cell, column.Format);
    x += column.Width;
  }
}

// Draws nothing itself: it describes the row and sends WM_DRAWITEM to the parent, with the
// control's id in wParam. Selection is passed on whether or not the list has the focus, unlike in
// PaintRow, while ODS_FOCUS needs both the item's flag and the keyboard focus.
void PaintOwnerDrawnRow(HWND window, HDC dc, int index) {
  const TListState& state = State(window);
  const TItem& item = state.Items[static_cast<size_t>(index)];
  DRAWITEMSTRUCT draw;
  draw.CtlType = ODT_LISTVIEW;
  draw.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
  draw.itemID = static_cast<UINT>(index);
  draw.itemState = ((item.State & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                   ((item.State & LVIS_FOCUSED) && state.Focused ? ODS_FOCUS : 0);
  draw.hwndItem = window;
  draw.hDC = dc;
  draw.rcItem = RowRect(window, index);
  draw.itemData = static_cast<uintptr_t>(item.Param);
  SendMessage(GetParent(window), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

void PaintRow(HWND window, HDC dc, int index) {
  const TListState& state = State(window);
  const TItem& item = state.Items[static_cast<size_t>(index)];
  RECT row = RowRect(window, index);
  // The item stays selected when the list loses the focus, but the highlight is hidden unless
  // LVS_SHOWSELALWAYS is set. That is why SetFocused has to repaint.
  const bool selected = (item.State & LVIS_SELECTED) && (state.Focused || (RawStyle(window) & LVS_SHOWSELALWAYS));
  if (selected) {
    RECT band = row;
    // Without full row selection the band covers the first column alone. The test for lit below
    // follows the same rule, so that highlighted text colour and highlighted background go
    // together.
    if (!(state.ExStyle & LVS_EX_FULLROWSELECT) && !state.Columns.empty()) band.right = state.Columns[0].Width;
    FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  int x = 0;
  for (size_t column = 0; column < state.Columns.size(); ++column) {
    const bool lit = selected && (column == 0 || (state.ExStyle & LVS_EX_FULLROWSELECT));
    SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT cell{x, row.top, x + state.Columns[column].Width, row.bottom};
    // An item can have fewer texts than there are columns. The cell is then left blank, but x
    // still has to move on to the next column.
    if (column < item.Texts.size()) DrawCell(dc, item.Texts[column], cell, state.Columns[column].Format);
    x = cell.right;
  }
  if ((item.State & LVIS_FOCUSED) && state.Focused) DrawFocusRect(dc, &row);
}

// Each line takes the last pixel of its column or row: with a header of 21 and rows of 17 the
// horizontal lines are at y = 37, 54 and so on. They run on to the bottom of the client area, past
// the last item. Paint calls this before the rows, so a selection band covers the lines beneath
// it.
void PaintGrid(HWND window, HDC dc, const RECT& client) {
  HBRUSH line = GetSysColorBrush(COLOR_BTNFACE);
  int x = 0;
  for (const TColumn& column : State(window).Columns) {
    x += column.Width;
    RECT stroke{x - 1, HeaderHeight(window), x, client.bottom};
    FillRect(dc, &stroke, line);
  }
  for (int y = HeaderHeight(window) + RowHeight(window) - 1; y < client.bottom; y += RowHeight(window)) {
    RECT stroke{0, y, RowsWidth(State(window)), y + 1};
    FillRect(dc, &stroke, line);
  }
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  // The whole client area is filled here because RawCommonMessage answers WM_ERASEBKGND without
  // painting anything.
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  SelectRawFont(window, dc);
  SetBkMode(dc, TRANSPARENT);
  const bool ownerDrawn = (RawStyle(window) & LVS_OWNERDRAWFIXED) != 0;
  if (!ownerDrawn && (State(window).ExStyle & LVS_EX_GRIDLINES)) PaintGrid(window, dc, client);
  // The count is read again on each turn, since an owner-drawing parent runs its own code between
  // rows and may change the items.
  for (int index = 0; index < Count(State(window)); ++index) {
    if (ownerDrawn) PaintOwnerDrawnRow(window, dc, index);
    else PaintRow(window, dc, index);
  }
  // The header comes last, so it covers whatever a row has drawn over its area.
  if (HeaderHeight(window)) PaintHeader(window, dc);
  EndPaint(window, &paint);
}

// Sends WM_NOTIFY and returns after the parent has handled it, so the parent's code may call back
// into this list meanwhile. An item of -1 means that no row was hit; lParam is filled from the
// item just when the index exists.
void Tell(HWND window, UINT code, int item, UINT newState = 0, UINT oldState = 0) {
  NMLISTVIEW notice;
  notice.hdr = NMHDR{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), code};
  notice.iItem = item;
  notice.uNewState = newState;
  notice.uOldState = oldState;
  notice.uChanged = code == LVN_ITEMCHANGED ? LVIF_STATE : 0;
  if (item >= 0 && item < Count(State(window))) notice.lParam = State(window).Items[static_cast<size_t>(item)].Param;
  SendMessage(GetParent(window), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
}

// Replaces the bits named in mask and keeps the rest: old LVIS_FOCUSED (1) with state and mask
// LVIS_SELECTED (2) gives 3. The index must be valid.
void ChangeState(HWND window, int index, UINT state, UINT mask) {
  TItem& item = State(window).Items[static_cast<size_t>(index)];
  const UINT old = item.State;
  item.State = (old & ~mask) | (state & mask);
  // Without a real change there is neither a repaint nor a notice, so a parent that sets the same
  // state again from its LVN_ITEMCHANGED handler does not start an endless exchange.
  if (item.State == old) return;
  Repaint(window);
  // Comes last, after the new state is stored, so a parent that asks for the item's state gets the
  // new one. The item reference is not used once the parent has run.
  Tell(window, LVN_ITEMCHANGED, index, item.State, old);
}

// Selecting or focusing an item takes the selection (of a single-selection list) and the focus
// from the others first.
void SetItemState(HWND window, int index, UINT state, UINT mask) {
  const int count = Count(State(window));
  // A negative index means every item; the same bits are applied to each, without first taking
  // them from the others.
  if (index < 0) {
    for (int each = 0; each < count; ++each) ChangeState(window, each, state, mask);
    return;
  }
  if (index >= count) return;
  // The bits being switched on that one item alone may hold. Selecting and focusing together
  // leaves just LVIS_FOCUSED in a multiple-selection list and both bits in a single-selection one.
  // Switching bits off gives 0, and the loop is skipped.
  UINT exclusive = (state & mask) & (LVIS_FOCUSED | ((RawStyle(window) & LVS_SINGLESEL) ? LVIS_SELECTED : 0));
  for (int other = 0; exclusive && other < count; ++other)
    if (other != index) ChangeState(window, other, 0, exclusive);
  // After the others, so the parent hears that the old item lost the state before it hears that
  // this one gained it.
  ChangeState(window, index, state, mask);
}

// A click or a key chooses one item alone; -1 clears the selection.
void Choose(HWND window, int index) {
  // The others are deselected here whatever the list's style, because SetItemState does that for
  // single-selection lists alone. With -1 the loop clears the selection but leaves the focus flag
  // where it was, so the arrow keys go on from there.
  for (int other = 0; other < Count(State(window)); ++other)
    if (other != index) ChangeState(window, other, 0, LVIS_SELECTED);
  if (index >= 0) SetItemState(window, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int FocusedItem(const TListState& state) {
  for (int index = 0; index < Count(state); ++index)
    if (state.Items[static_cast<size_t>(index)].State & LVIS_FOCUSED) return index;
  return -1;
}

LRESULT KeyMessage(HWND window, WPARAM key) {
  const int count = Count(State(window));
  if (count == 0) return 0;
  // With no focused item this is -1, and both arrows then lead to row 0: max(0, -2) for up,
  // min(count - 1, 0) for down. At either end the arrows stay on the last row reached and do not
  // wrap.
  const int focused = FocusedItem(State(window));
  switch (key) {
    case VK_UP: Choose(window, std::max(0, focused - 1)); break;
    case VK_DOWN: Choose(window, std::min(count - 1, focused + 1)); break;
    case VK_HOME: Choose(window, 0); break;
    case VK_END: Choose(window, count - 1); break;
    default: break;
  }
  return 0;
}

LRESULT MouseMessage(HWND window, UINT message, LPARAM lParam) {
  SetFocus(window);
  const int row = RowAt(window, MousePoint(lParam));
  // The choice is made before the notice, so a parent handling NM_CLICK already finds the new
  // selection. A double click does not choose again, since its first press came as WM_LBUTTONDOWN.
  // The row may be -1, which clears the selection and is passed on as it is.
  if (message == WM_LBUTTONDOWN) Choose(window, row);
  Tell(window, message == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK, row);
  return 0;
}

LRESULT InsertColumn(HWND window, WPARAM at, LPARAM lParam) {
  const auto& given = *reinterpret_cast<const LVCOLUMN*>(lParam);
  auto& columns = State(window).Columns;
  // A position past the end appends, and so does -1, which is a huge number once it is unsigned.
  // The place really used is returned.
  size_t place = std::min(static_cast<size_t>(at), columns.size());
  columns.insert(columns.begin() + static_cast<ptrdiff_t>(place),
                 TColumn{(given.mask & LVCF_TEXT) && given.pszText ? String(given.pszText) : String(),
                         (given.mask & LVCF_WIDTH) ? given.cx : 50, (given.mask & LVCF_FMT) ? given.fmt : 0});
  Repaint(window);
  return static_cast<LRESULT>(place);
}

LRESULT InsertItem(HWND window, LPARAM lParam) {
  const auto& given = *reinterpret_cast<const LVITEM*>(lParam);
  auto& items = State(window).Items;
  // A negative position is taken as 0 and one past the end appends, so the caller has to use the
  // returned place, not the one it asked for.
  size_t place = std::min(static_cast<size_t>(std::max(0, given.iItem)), items.size());
  TItem item;
  item.Texts.push_back((given.mask & LVIF_TEXT) && given.pszText ? String(given.pszText) : String());
  if (given.mask & LVIF_PARAM) item.Param = given.lParam;
  // Stored directly and not through ChangeState, so inserting an item sends no LVN_ITEMCHANGED.
  if (given.mask & LVIF_STATE) item.State = given.state & given.stateMask;
  items.insert(items.begin() + static_cast<ptrdiff_t>(place), std::move(item));
  Repaint(window);
  return static_cast<LRESULT>(place);
}

// Reads or writes one text, with the sub-item taken from the structure and the item from wParam.
// An unknown item or a negative sub-item gives 0 or FALSE.
LRESULT ItemText(HWND window, WPARAM index, LPARAM lParam, bool set) {
  auto& items = State(window).Items;
  auto& given = *reinterpret_cast<LVITEM*>(lParam);
  if (index >= items.size() || given.iSubItem < 0) return set ? FALSE : 0;
  std::vector<String>& texts = items[index].Texts;
  const size_t sub = static_cast<size_t>(given.iSubItem);
  if (set) {
    // Setting sub-item 3 of an item with one text first grows the vector to four, with empty texts
    // between.
    if (texts.size() <= sub) texts.resize(sub + 1);
    texts[sub] = given.pszText ? String(given.pszText) : String();
    Repaint(window);
    return TRUE;
  }
  if (!given.pszText || given.cchTextMax <= 0) return 0;
  const String text = sub < texts.size() ? texts[sub] : String();
  // One place is kept for the closing zero: "Hello" with cchTextMax 4 is copied as "Hel" and 3 is
  // returned. The check above makes cchTextMax at least 1, so the subtraction cannot wrap round.
  size_t count = std::min(text.size(), static_cast<size_t>(given.cchTextMax) - 1);
  std::copy_n(text.begin(), count, given.pszText);
  given.pszText[count] = 0;
  return static_cast<LRESULT>(count);
}

LRESULT NextItem(HWND window, WPARAM start, LPARAM flags) {
  const TListState& state = State(window);
  // These LVNI_ flags have the same values as their LVIS_ counterparts, which is what lets them be
  // compared with State directly.
  UINT wanted = static_cast<UINT>(flags & (LVNI_FOCUSED | LVNI_SELECTED));
  // The search begins after start, so -1 begins at item 0. An item must have all the wanted bits;
  // with none wanted the next item matches, which lets a caller walk the whole list.
  for (int index = static_cast<int>(start) + 1; index < Count(state); ++index)
    if ((state.Items[static_cast<size_t>(index)].State & wanted) == wanted) return index;
  return -1;
}

LRESULT ColumnWidth(HWND window, WPARAM column, LPARAM width, bool set) {
  auto& columns = State(window).Columns;
  if (column >= columns.size()) return set ? FALSE : 0;
  if (!set) return columns[column].Width;
  columns[column].Width = static_cast<int>(width);
  Repaint(window);
  return TRUE;
}

LRESULT ListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TListState& state = State(window);
  switch (message) {
    case LVM_GETITEMCOUNT: return Count(state);
    case LVM_DELETEALLITEMS:
      state.Items.clear();
      Repaint(window);
      return TRUE;
    case LVM_GETNEXTITEM: return NextItem(window, wParam, lParam);
    case LVM_GETITEMRECT:
      // Compared while still unsigned, so a negative index counts as too large and is refused.
      if (wParam >= state.Items.size()) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = RowRect(window, static_cast<int>(wParam));
      return TRUE;
    case LVM_GETCOLUMNWIDTH: return ColumnWidth(window, wParam, 0, false);
    case LVM_SETCOLUMNWIDTH: return ColumnWidth(window, wParam, lParam, true);
    case LVM_SETITEMSTATE: {
      const auto& item = *reinterpret_cast<const LVITEM*>(lParam);
      // The cast turns WPARAM(-1) back into -1, which SetItemState takes as every item.
      SetItemState(window, static_cast<int>(wParam), item.state, item.stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      return wParam < state.Items.size() ? static_cast<LRESULT>(state.Items[wParam].State & static_cast<UINT>(lParam))
                                         : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // A mask of 0 replaces the whole extended style; otherwise just the masked bits change. With
      // 0x21 set, mask 0x20 and value 0 leave 0x01. The old style is returned.
      DWORD mask = wParam ? static_cast<DWORD>(wParam) : ~DWORD{0};
      DWORD old = std::exchange(state.ExStyle, (state.ExStyle & ~mask) | (static_cast<DWORD>(lParam) & mask));
      Repaint(window);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return state.ExStyle;
    case LVM_INSERTITEM: return InsertItem(window, lParam);
    case LVM_INSERTCOLUMN: return InsertColumn(window, wParam, lParam);
    case LVM_GETITEMTEXT: return ItemText(window, wParam, lParam, false);
    case LVM_SETITEMTEXT: return ItemText(window, wParam, lParam, true);
    case LVM_APPROXIMATEVIEWRECT: {
      // -1 asks for the present number of items. Height goes in the high half of the result and
      // width in the low half: three rows of 17 under a header of 21 give a height of 72. The cap
      // on the width keeps it from running into the height.
      const int rows = wParam == WPARAM(-1) ? Count(state) : static_cast<int>(wParam);
      const int height = HeaderHeight(window) + rows * RowHeight(window);
      return static_cast<LRESULT>((std::min(height, 0xFFFF) << 16) | std::min(RowsWidth(state), 0xFFFF));
    }
    default: return 0;
  }
}

void SetFocused(HWND window, bool focused) {
  State(window).Focused = focused;
  Repaint(window);
}

// RawCommonMessage calls the first function on WM_NCCREATE to make the state and the second on
// WM_PAINT.
const TRawClass kClass{[]() -> TRawState* { return new TListState; }, &Paint};

LRESULT ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Has to come first: it creates the state that the handlers below read through State.
  if (RawCommonMessage(kClass, window, message, wParam, lParam, result)) return result;
  if (message >= kListMessages && message < kListMessages + 0x100) return ListMessage(window, message, wParam, lParam);
  switch (message) {
    // Claims the arrow keys, which a dialog would otherwise use to move between controls, so that
    // they reach KeyMessage.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return MouseMessage(window, message, lParam);
    case WM_KEYDOWN: return KeyMessage(window, wParam);
    case WM_SETFOCUS: SetFocused(window, true); return 0;
    case WM_KILLFOCUS: SetFocused(window, false); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterRawListViewClass() { RegisterRawClass(kListViewClass, &ListViewProc); }
