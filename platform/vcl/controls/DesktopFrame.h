#pragma once
// The frame the desktop draws around a top-level window, outside the window's rectangle (a
// top-level window has no frame of its own here). A window kept on the work area keeps its
// frame there too: the desktop moves a window whose frame would leave the screen.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

// The widths of the frame's left, top, right and bottom sides, known once the window is made on
// the desktop (which this does); empty for a child window, or where the desktop has not said.
RECT DesktopFrame(HWND window);
