#pragma once
// SHAppBarMessage for programs that ask where the taskbar is. The desktop's panels stand for the
// taskbar: the edge of the primary screen its work area (the environment profile's, where it sets
// one) leaves out. Where the work area is the whole screen the taskbar counts as hidden
// automatically, as one is on the desktop, and lies as a 2-pixel strip along the bottom. Programs
// cannot register bars of their own here.
#include "platform/gdi/GdiTypes.h"

constexpr DWORD ABM_NEW = 0x00000000;
constexpr DWORD ABM_REMOVE = 0x00000001;
constexpr DWORD ABM_QUERYPOS = 0x00000002;
constexpr DWORD ABM_SETPOS = 0x00000003;
constexpr DWORD ABM_GETSTATE = 0x00000004;
constexpr DWORD ABM_GETTASKBARPOS = 0x00000005;
constexpr DWORD ABM_GETAUTOHIDEBAR = 0x00000007;

constexpr UINT ABE_LEFT = 0;
constexpr UINT ABE_TOP = 1;
constexpr UINT ABE_RIGHT = 2;
constexpr UINT ABE_BOTTOM = 3;

constexpr UINT_PTR ABS_AUTOHIDE = 0x0000001;
constexpr UINT_PTR ABS_ALWAYSONTOP = 0x0000002;

struct APPBARDATA {
  DWORD cbSize = sizeof(APPBARDATA);
  HWND hWnd = nullptr;
  UINT uCallbackMessage = 0;
  UINT uEdge = 0;
  RECT rc;
  LPARAM lParam = 0;
};

// ABM_GETTASKBARPOS fills uEdge and rc (TRUE); ABM_GETSTATE answers the ABS_ flags;
// ABM_GETAUTOHIDEBAR answers the hidden bar's window (none: 0). Registering and placing bars
// of one's own (ABM_NEW ... ABM_SETPOS) answers FALSE, as for a refused bar. A null data or a
// wrong cbSize answers 0.
UINT_PTR SHAppBarMessage(DWORD message, APPBARDATA* data);

// The taskbar a screen's work area leaves: the edge and its rectangle; false when the work
// area is the whole screen (an automatically hidden bar).
bool TaskbarOfScreen(const RECT& screen, const RECT& work, UINT& edge, RECT& bar);
