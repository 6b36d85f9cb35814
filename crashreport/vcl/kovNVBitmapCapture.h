#pragma once
// The screenshot of a crash: the program's own visible windows, drawn as the
// person sees them, in their stacking order, over white, with the mouse
// cursor. Other programs' windows cannot be read here, so only the own
// windows are captured.
#include <vector>

#include "crashreport/delivery/kovNVBitmap.h"
#include "platform/win/WinTypes.h"

// nullptr when no own window is visible and not minimised. The shot
// carries the cursor.
INVBitmap TakeScreenShot(bool ownWindowsOnly);
INVBitmap CaptureOwnWindows(const std::vector<HWND>& leaveOut, bool drawCursor = false);
