#pragma once
// The user-interface side of windows: geometry, visibility, enabling, focus,
// mouse capture, the cursor position and repainting. Windows made by the
// controls are backed by a widget; these functions act on it and send the
// window messages a change produces (WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE,
// WM_SHOWWINDOW, WM_ENABLE, WM_SETFOCUS/WM_KILLFOCUS, WM_CAPTURECHANGED).
#include "platform/vcl/graphics/Types.h"
#include "platform/win/Window.h"

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// A cursor picture is an icon with a hot spot.
using HCURSOR = HICON;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTTRANSPARENT = -1;

// What WM_WINDOWPOSCHANGED carries in its LParam.
struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

// Position relative to the parent's client area (the screen for a top-level
// window); a top-level window has no frame here, so its window and client
// rectangles have the same size.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND window, RECT* rect);  // screen coordinates
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT& point);
BOOL ScreenToClient(HWND window, POINT& point);
// Moves the window's widget under the new parent's widget as well.
HWND SetParentWindow(HWND window, HWND newParent);

BOOL ShowWindow(HWND window, int command);
// The window and all its parents are visible.
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL SetWindowText(HWND window, const String& text);
BOOL BringWindowToTop(HWND window);

constexpr DWORD AW_HOR_POSITIVE = 0x00000001;
constexpr DWORD AW_HOR_NEGATIVE = 0x00000002;
constexpr DWORD AW_VER_POSITIVE = 0x00000004;
constexpr DWORD AW_VER_NEGATIVE = 0x00000008;
constexpr DWORD AW_CENTER = 0x00000010;
constexpr DWORD AW_HIDE = 0x00010000;
constexpr DWORD AW_ACTIVATE = 0x00020000;
constexpr DWORD AW_SLIDE = 0x00040000;
constexpr DWORD AW_BLEND = 0x00080000;

// Shows (or with AW_HIDE hides) the window over time milliseconds. A top-level window fades
// with AW_BLEND where the desktop can change a window's opacity; rolls, slides and the centre
// opening, and every effect on a desktop without opacity (offscreen), show or hide the window
// plainly. Fails with ERROR_INVALID_PARAMETER for contradicting flags, and when the window is
// already in the state asked for.
BOOL AnimateWindow(HWND window, DWORD time, DWORD flags);

// The keyboard focus of the interface thread.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);

// Mouse capture: while set, every mouse message goes to the capturing window,
// in its own client coordinates, wherever the cursor is.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// The last cursor position the interface saw, in screen coordinates.
BOOL GetCursorPos(POINT& point);
BOOL SetCursorPos(int x, int y);
// The deepest visible widget-backed window at a screen point.
HWND WindowFromPoint(POINT point);

// Key state as the last input left it: the high bit when down, the low bit
// when a lock key (NumLock, CapsLock, ScrollLock) is toggled on.
int16_t GetKeyState(int virtualKey);
int16_t GetAsyncKeyState(int virtualKey);

// The cursor shape shown over a window (a TCursor value).
void SetWindowCursor(HWND window, int16_t cursor);
// Gives a cursor value a picture of the program's own: the icon's image with
// its hot spot (nullptr takes it away). The icon stays the caller's.
void SetCursorImage(int16_t cursor, HICON image);
int16_t GetWindowCursor(HWND window);

// Painting. Each window paints into a back buffer of its size, which is then
// shown; BeginPaint gives a context on it clipped to the area being painted
// and sends WM_ERASEBKGND first when the area was invalidated with erase.
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
};
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A context on the window's back buffer (nullptr window: a screen-compatible
// memory context); free it with ReleaseDC.
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// Repainting: the next paint sends WM_ERASEBKGND (when erase) and WM_PAINT.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);
// Paints the window and its children into a picture file (PNG) at its current
// size, or only the given part of its client area.
bool RenderWindowToPng(HWND window, const String& fileName, const RECT* area = nullptr);
