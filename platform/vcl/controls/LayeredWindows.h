#pragma once
// Layered windows: a top-level window with WS_EX_LAYERED is shown with a
// constant opacity and a colour key (SetLayeredWindowAttributes), or with
// per-pixel alpha from a 32-bit bitmap (UpdateLayeredWindow), which then
// stands for its contents (no WM_PAINT). The opacity is shown where the
// desktop composites windows; elsewhere (offscreen) it is kept and reported.
#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/Windowing.h"

constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;
constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;

// Fails (ERROR_INVALID_PARAMETER) for a window without WS_EX_LAYERED.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags);
// Moves and sizes the window (position, size may be null) and shows the source
// context's pixels from sourcePoint: with ULW_ALPHA their alpha (premultiplied,
// times the blend's constant alpha), with ULW_COLORKEY the key colour left out.
BOOL UpdateLayeredWindow(HWND window, HDC screen, const POINT* position, const SIZE* size, HDC source,
                         const POINT* sourcePoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags);
// A window no longer layered shows fully opaque again.
void SetLayeredWindowOpacityOff(HWND window);
// Whether the desktop shows windows translucent (false off screen).
bool DesktopComposites();
