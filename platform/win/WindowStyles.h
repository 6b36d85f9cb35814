#pragma once
// Messages about a window's styles, icons and keyboard cues, as the default
// window procedure and SetWindowLongPtr send and answer them.
#include "platform/win/Messages.h"

// Sent by SetWindowLongPtr(GWL_STYLE or GWL_EXSTYLE) when the value changes, wParam naming
// which; lParam points to a STYLESTRUCT. WM_STYLECHANGING's handler may change styleNew,
// and what it leaves is what the window gets.
constexpr UINT WM_STYLECHANGING = 0x007C;
struct STYLESTRUCT {
  DWORD styleOld = 0;
  DWORD styleNew = 0;
};

struct HICON__;
using HICON = HICON__*;

// WM_SETICON (wParam ICON_SMALL or ICON_BIG, lParam the icon) answers the icon it replaces;
// WM_GETICON answers the icon of that size, ICON_SMALL2 the small one or else the big one.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;
constexpr WPARAM ICON_SMALL2 = 2;

// Keyboard cues: which a window hides (focus rectangles, access-key underlines). A top-level
// window holds them for all its children and hides both until a key shows them (Alt the
// access keys, Tab and the arrows the focus). WM_QUERYUISTATE answers the UISF_ flags hidden;
// WM_CHANGEUISTATE (wParam: action in the low word, flags in the high word) goes up to the
// top-level window, which on a real change sends WM_UPDATEUISTATE down to every window under it.
constexpr UINT WM_CHANGEUISTATE = 0x0127;
constexpr UINT WM_UPDATEUISTATE = 0x0128;
constexpr UINT WM_QUERYUISTATE = 0x0129;
constexpr WORD UIS_SET = 1;
constexpr WORD UIS_CLEAR = 2;
constexpr WORD UIS_INITIALIZE = 3;
constexpr WORD UISF_HIDEFOCUS = 0x1;
constexpr WORD UISF_HIDEACCEL = 0x2;
constexpr WORD UISF_ACTIVE = 0x4;
