#pragma once
// The common controls among the raw window classes: "msctls_progress32", "SysListView32" in
// report view and "SysTabControl32". They tell their parent through WM_NOTIFY, whose LParam
// points at an NMHDR (or a record that starts with one).
#include "platform/rawctl/RawControls.h"

struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};

constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);

// Progress bar.
constexpr char16_t kProgressClass[] = u"msctls_progress32";
constexpr UINT PBM_SETRANGE = 0x0401;  // LParam: MAKELPARAM(low, high)
constexpr UINT PBM_SETPOS = 0x0402;    // answers the old position
constexpr UINT PBM_DELTAPOS = 0x0403;
constexpr UINT PBM_SETSTEP = 0x0404;
constexpr UINT PBM_STEPIT = 0x0405;  // past the top it starts again from the bottom
constexpr UINT PBM_SETRANGE32 = 0x0406;
constexpr UINT PBM_GETRANGE = 0x0407;  // WParam: TRUE for the low end
constexpr UINT PBM_GETPOS = 0x0408;
constexpr UINT PBM_SETBARCOLOR = 0x0409;
constexpr UINT PBM_SETBKCOLOR = 0x2001;
constexpr COLORREF CLR_DEFAULT_COLOUR = 0xFF000000;

// List view, report view.
constexpr char16_t kListViewClass[] = u"SysListView32";
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;
constexpr UINT ODT_LISTVIEW = 102;

constexpr UINT LVM_GETITEMCOUNT = 0x1004;
constexpr UINT LVM_DELETEALLITEMS = 0x1009;
constexpr UINT LVM_GETNEXTITEM = 0x100C;  // WParam: the item after which to look (-1: all)
constexpr UINT LVM_GETITEMRECT = 0x100E;
constexpr UINT LVM_GETCOLUMNWIDTH = 0x101D;
constexpr UINT LVM_SETCOLUMNWIDTH = 0x101E;
constexpr UINT LVM_SETITEMSTATE = 0x102B;  // WParam: the item, -1 for all
constexpr UINT LVM_GETITEMSTATE = 0x102C;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036;  // WParam: the mask (0: all)
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = 0x1037;
// WParam: the rows to fit (-1: all); answers the width in the low word, the height in the high word.
constexpr UINT LVM_APPROXIMATEVIEWRECT = 0x1040;
constexpr UINT LVM_INSERTITEM = 0x104D;
constexpr UINT LVM_INSERTCOLUMN = 0x1061;
constexpr UINT LVM_GETITEMTEXT = 0x1073;
constexpr UINT LVM_SETITEMTEXT = 0x1074;
constexpr LPARAM LVNI_ALL = 0x0000;
constexpr LPARAM LVNI_FOCUSED = 0x0001;
constexpr LPARAM LVNI_SELECTED = 0x0002;
constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  const char16_t* pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};

struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  char16_t* pszText = nullptr;  // LVM_GETITEMTEXT fills it, up to cchTextMax
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
};

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};

// Tab control: a row of tabs over a page area.
constexpr char16_t kTabClass[] = u"SysTabControl32";
constexpr UINT TCM_GETITEMCOUNT = 0x1304;
constexpr UINT TCM_DELETEALLITEMS = 0x1309;
constexpr UINT TCM_GETITEMRECT = 0x130A;
constexpr UINT TCM_GETCURSEL = 0x130B;
constexpr UINT TCM_SETCURSEL = 0x130C;   // tells no one, as on the desktop
constexpr UINT TCM_ADJUSTRECT = 0x1328;  // WParam FALSE: window to page area; TRUE: back
constexpr UINT TCM_INSERTITEM = 0x133E;
constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_PARAM = 0x0008;
constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);  // answer TRUE to keep the tab

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  const char16_t* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};
