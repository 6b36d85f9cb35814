// The list view of a details page: its columns, its rows cut into cells and
// columns as wide as their content.
#include <algorithm>

#include "crashreport/dialogs/kovExceptDetailsCells.h"
#include "crashreport/dialogs/kovExceptDetailsPage.h"
#include "crashreport/dialogs/kovExceptDetailsStyles.h"
#include "platform/gdi/GdiConsts.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"

namespace {

constexpr UINT_PTR kListId = 1;
constexpr int kCellMargin = 14;  // the cell's insets and a little air

void InsertColumns(HWND list, const TColumns& columns) {
  for (size_t i = 0; i < columns.size(); ++i) {
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = columns[i].format;
    column.pszText = columns[i].caption.c_str();
    SendMessage(list, LVM_INSERTCOLUMN, i, reinterpret_cast<LPARAM>(&column));
  }
}

// The first cell creates the item and the others become its subitems, so cells must hold at least
// one entry. It is not const because pszText takes a writable pointer.
void InsertRow(HWND list, int row, std::vector<String>& cells) {
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = cells[0].data();
  SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
  for (size_t sub = 1; sub < cells.size(); ++sub) {
    item.iSubItem = static_cast<int>(sub);
    item.pszText = cells[sub].data();
    SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
}

int TextWidth(HDC dc, const String& text) {
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// Gives a column the width of its widest cell text plus kCellMargin: an 80 pixel text makes a 94
// pixel column. Captions count only when the header is shown.
void SizeColumns(HWND list, HFONT font, const TColumns& columns, const std::vector<std::vector<String>>& rows,
                 bool headers) {
  HDC dc = CreateCompatibleDC(nullptr);
  // Text is measured with the font selected into the DC, so the list's own font has to go in
  // first.
  HGDIOBJ before = SelectObject(dc, AsObject(font));
  for (size_t column = 0; column < columns.size(); ++column) {
    int width = headers ? TextWidth(dc, columns[column].caption) : 0;
    for (const auto& cells : rows) {
      // A ">>" cell belongs to a row that PaintCells draws over the full width, so it must not
      // widen its column.
      if (column < cells.size() && cells[column] != u">>") width = std::max(width, TextWidth(dc, cells[column]));
    }
    SendMessage(list, LVM_SETCOLUMNWIDTH, column, width + kCellMargin);
  }
  SelectObject(dc, before);
  DeleteDC(dc);
}

}  // namespace

// FView must be filled and FCells empty on entry: DrawRow uses the list's item number as index
// into both, so their order must match the rows. The list is created hidden and shown once it is
// filled and sized.
HWND TExceptDetailsPage::CreateDetailsList() {
  const RECT page = GetTabPageRect();
  // LVS_OWNERDRAWFIXED makes the list send WM_MEASUREITEM and WM_DRAWITEM to its parent, the tab
  // control, where HandleTabMessage answers them.
  DWORD style = WS_CHILD | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | LVS_REPORT |
                LVS_NOSORTHEADER | LVS_SINGLESEL | LVS_OWNERDRAWFIXED;
  if (!FView.showHeaders) style |= LVS_NOCOLUMNHEADER;
  HWND list = CreateWindowEx(0, kListViewClass, u"", style, page.left, page.top, page.right - page.left,
                             page.bottom - page.top, FTabs, kListId, nullptr, 0);
  SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_DOUBLEBUFFER, LVS_EX_DOUBLEBUFFER);
  SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(ViewFont()), FALSE);
  InsertColumns(list, FView.columns);
  for (const TItem& item : FView.items) {
    FCells.push_back(DetailsCells(item.captions, FView.columns));
    InsertRow(list, static_cast<int>(FCells.size() - 1), FCells.back());
  }
  SizeColumns(list, ViewFont(), FView.columns, FCells, FView.showHeaders);
  ShowWindow(list, SW_SHOW);
  return list;
}
