#pragma once
// More of the window layer: the screens (monitors), the window a painting
// context belongs to, redrawing on request, mouse tracking and key names.
#include "platform/vcl/controls/Windowing.h"

struct HMONITOR__;
using HMONITOR = HMONITOR__*;

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags = 0;
};

// The screen a point, a rectangle (the one it overlaps most) or a window is on, over the
// desktop's real screens; where none holds it, flags choose none, the primary or the nearest.
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);

// The window a context from GetDC, GetDCEx, GetWindowDC or BeginPaint draws on; nullptr for others.
HWND WindowFromDC(HDC dc);
constexpr DWORD DCX_WINDOW = 0x00000001;
constexpr DWORD DCX_CACHE = 0x00000002;
constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
constexpr DWORD DCX_PARENTCLIP = 0x00000020;
constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
// A context on the window; with DCX_INTERSECTRGN drawing stays inside the region, with
// DCX_EXCLUDERGN outside it (the region is the caller's). The other flags change nothing here.
HDC GetDCEx(HWND window, HRGN clip, DWORD flags);

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;
// Invalidates (a rectangle or region of) the window and, with RDW_UPDATENOW or
// RDW_ERASENOW, paints it before returning.
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);

// SetWindowPos with SWP_FRAMECHANGED asks the window for its client area with WM_NCCALCSIZE
// (WParam TRUE, LParam an NCCALCSIZE_PARAMS: the new window rectangle, the old one and the old
// client rectangle, in the parent's client coordinates). A window here has no frame of its own,
// so the default answer leaves the whole window as the client area, which is also what a window
// that paints its own frame and caption answers; a smaller answer is not kept.
constexpr UINT SWP_FRAMECHANGED = 0x0020;
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos = nullptr;
};

constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;
// Moves the pixels of the client area (or of scroll) by dx, dy, only within clip; what is
// uncovered is given in update and updateRect and, with SW_INVALIDATE, invalidated (erased with
// SW_ERASE); SW_SCROLLCHILDREN moves the children in the area along. Answers NULLREGION,
// SIMPLEREGION or COMPLEXREGION for what was uncovered, ERROR (0) for a window without pixels.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT flags);

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;
struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = HOVER_DEFAULT;
};
// TME_HOVER: WM_MOUSEHOVER (client point in lParam) is posted once the mouse has
// rested over the window for the hover time (400 ms by default). TME_LEAVE:
// WM_MOUSELEAVE when it leaves (widget-backed windows also send it untracked).
// Each request ends when its message is sent; TME_CANCEL ends it, TME_QUERY reads it.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;
// Scan codes as a PC keyboard's (set 1); characters unshifted, letters in capitals.
UINT MapVirtualKey(UINT code, UINT mapType);
// The key's name as keyboard drivers give it ("Ctrl", "Enter", "F5", "A"), from a
// key message's lParam (scan code in bits 16-23, extended key in bit 24); 0 when unknown.
int GetKeyNameText(LPARAM keyData, char16_t* buffer, int size);
