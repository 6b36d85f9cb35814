// The "SysTabControl32" class: a row of tabs over a page area; the parent shows the pages.
#include <algorithm>
#include <vector>

#include "platform/gdi/GdiConsts.h"
#include "platform/rawctl/RawClasses.h"
#include "platform/rawctl/RawCommonControls.h"
#include "platform/rawctl/RawWindow.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"

namespace {

// Added on both sides of the text, so a tab is 12 pixels wider than its caption.
constexpr int kTabPadding = 6;
// The gap between the page's edge and the area that AdjustRect gives to its contents.
constexpr int kPageInset = 4;
constexpr UINT kTabMessages = 0x1300;  // TCM_FIRST

struct TTab {
  String Text;
  LPARAM Param = 0;
};

// Selected is a valid index whenever there are tabs and -1 when there are none: InsertTab selects
// the first tab, Select refuses indexes out of range, and deleting the tabs resets it. Paint
// relies on this when it indexes Tabs.
struct TTabState : TRawState {
  std::vector<TTab> Tabs;
  int Selected = -1;
  bool Focused = false;
};

TTabState& State(HWND window) { return *RawStateOf<TTabState>(window); }
int Count(HWND window) { return static_cast<int>(State(window).Tabs.size()); }

// The caller has to give the DC back with ReleaseDC.
HDC FontDC(HWND window) {
  HDC dc = GetDC(window);
  SelectRawFont(window, dc);
  return dc;
}

// The bottom of the tabs and the top of the page; a font 13 high gives 21.
int RowHeight(HWND window) {
  HDC dc = FontDC(window);
  SIZE size{};
  GetTextExtentPoint32(dc, u"Ag", 2, &size);
  ReleaseDC(window, dc);
  return size.cy + 8;
}

// The tab's place in the row; the selected one stands 2 pixels out around it.
RECT TabRect(HWND window, int index) {
  // Tabs are as wide as their captions, so a tab is found by measuring those before it as well.
  // Captions of 30 and 40 pixels give 2 to 44 and 44 to 96. The index must be below the number of
  // tabs.
  HDC dc = FontDC(window);
  int x = 2;
  RECT tab{};
  for (int each = 0; each <= index; ++each) {
    const String& text = State(window).Tabs[static_cast<size_t>(each)].Text;
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    tab = RECT{x, 2, x + size.cx + 2 * kTabPadding, RowHeight(window)};
    x = tab.right;
  }
  ReleaseDC(window, dc);
  return tab;
}

// Tests the plain rectangles, without the 2 pixels the selected tab gains when painted. Neighbours
// do not overlap, so a point hits one tab at most; -1 means none, and Choose ignores it.
int TabAt(HWND window, POINT point) {
  for (int index = 0; index < Count(window); ++index)
    if (Contains(TabRect(window, index), point)) return index;
  return -1;
}

void PaintTab(HWND window, HDC dc, int index) {
  const TTabState& state = State(window);
  RECT tab = TabRect(window, index);
  if (index == state.Selected) InflateBy(tab, 2, 2);
  FillRect(dc, &tab, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = tab;
  // No bottom edge is drawn. The selected tab reaches 2 pixels below the row and so covers the
  // page's top edge, which makes tab and page look joined.
  DrawEdge(dc, &edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
  DrawText(dc, state.Tabs[static_cast<size_t>(index)].Text.c_str(), -1, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (index != state.Selected || !state.Focused) return;
  InflateBy(tab, -3, -3);
  DrawFocusRect(dc, &tab);
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, ParentColours(window, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE, COLOR_BTNTEXT));
  // The page's edge is drawn before the tabs so that the selected one can paint over it.
  RECT page{client.left, RowHeight(window), client.right, client.bottom};
  DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
  SelectRawFont(window, dc);
  SetBkMode(dc, TRANSPARENT);
  for (int index = 0; index < Count(window); ++index)
    if (index != State(window).Selected) PaintTab(window, dc, index);
  // Last, because the enlarged tab overlaps its neighbours by 2 pixels.
  if (State(window).Selected >= 0) PaintTab(window, dc, State(window).Selected);
  EndPaint(window, &paint);
}

LRESULT Tell(HWND window, UINT code) {
  NMHDR notice{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), code};
  return SendMessage(GetParent(window), WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
}

// Changes the tab without telling the parent, which is how TCM_SETCURSEL works; Choose adds the
// notices. An index out of range changes nothing and gives -1.
LRESULT Select(HWND window, int index) {
  TTabState& state = State(window);
  const int old = state.Selected;
  if (index < 0 || index >= Count(window)) return -1;
  state.Selected = index;
  Repaint(window);
  return old;
}

// A tab chosen by the user: the parent may keep the old one.
void Choose(HWND window, int index) {
  if (index < 0 || index >= Count(window) || index == State(window).Selected) return;
  // A non-zero answer from the parent refuses the change. TCN_SELCHANGE is sent after Select, so
  // the parent then reads the new tab with TCM_GETCURSEL.
  if (Tell(window, TCN_SELCHANGING)) return;
  Select(window, index);
  Tell(window, TCN_SELCHANGE);
}

// Turns the control's rectangle into the page's contents or, with larger set, the reverse. With a
// row of 21, (0, 0, 200, 100) becomes (4, 25, 196, 96), and the other way gives the first back.
LRESULT AdjustRect(HWND window, WPARAM larger, LPARAM lParam) {
  auto& rect = *reinterpret_cast<RECT*>(lParam);
  const int top = RowHeight(window);
  if (larger) {
    InflateBy(rect, kPageInset, kPageInset);
    rect.top -= top;
  } else {
    InflateBy(rect, -kPageInset, -kPageInset);
    rect.top += top;
  }
  return 0;
}

LRESULT InsertTab(HWND window, WPARAM at, LPARAM lParam) {
  const auto& given = *reinterpret_cast<const TCITEM*>(lParam);
  auto& tabs = State(window).Tabs;
  const size_t place = std::min(static_cast<size_t>(at), tabs.size());
  tabs.insert(tabs.begin() + static_cast<ptrdiff_t>(place),
              TTab{(given.mask & TCIF_TEXT) && given.pszText ? String(given.pszText) : String(),
                   (given.mask & TCIF_PARAM) ? given.lParam : 0});
  TTabState& state = State(window);
  // The first tab becomes the selected one. A tab put at or before the selected one moves it
  // along, so the same tab stays selected: with 1 selected, inserting at 0 makes it 2. The parent
  // is not told.
  if (state.Selected < 0) state.Selected = 0;
  else if (static_cast<int>(place) <= state.Selected) ++state.Selected;
  Repaint(window);
  return static_cast<LRESULT>(place);
}

LRESULT TabMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TCM_GETITEMCOUNT: return Count(window);
    case TCM_DELETEALLITEMS:
      State(window).Tabs.clear();
      // Has to go with the clearing, or Paint would index an empty vector.
      State(window).Selected = -1;
      Repaint(window);
      return TRUE;
    case TCM_GETITEMRECT:
      if (static_cast<int>(wParam) >= Count(window)) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = TabRect(window, static_cast<int>(wParam));
      return TRUE;
    case TCM_GETCURSEL: return State(window).Selected;
    case TCM_SETCURSEL: return Select(window, static_cast<int>(wParam));
    case TCM_ADJUSTRECT: return AdjustRect(window, wParam, lParam);
    case TCM_INSERTITEM: return InsertTab(window, wParam, lParam);
    default: return 0;
  }
}

// The keys do not wrap: a step past either end is an index that Choose ignores.
LRESULT KeyMessage(HWND window, WPARAM key) {
  const int selected = State(window).Selected;
  if (key == VK_LEFT) Choose(window, selected - 1);
  if (key == VK_RIGHT) Choose(window, selected + 1);
  return 0;
}

void SetFocused(HWND window, bool focused) {
  State(window).Focused = focused;
  Repaint(window);
}

const TRawClass kClass{[]() -> TRawState* { return new TTabState; }, &Paint};

LRESULT TabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (RawCommonMessage(kClass, window, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      // The focus is taken even if the click hits no tab; Choose then gets -1 and does nothing.
      Choose(window, TabAt(window, MousePoint(lParam)));
      return 0;
    case WM_KEYDOWN: return KeyMessage(window, wParam);
    case WM_SETFOCUS: SetFocused(window, true); return 0;
    case WM_KILLFOCUS: SetFocused(window, false); return 0;
    default:
      if (message >= kTabMessages && message < kTabMessages + 0x100) return TabMessage(window, message, wParam, lParam);
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterRawTabClass() { RegisterRawClass(kTabClass, &TabProc); }
