#pragma once
// Private: what the window beneath hears as a window comes up over it.
#include "platform/win/Window.h"

// Tells `owner` that `raised` came up above it: the owner moves along beneath it in the
// stacking order only, so WM_WINDOWPOSCHANGED carries its own bounds and SWP_NOMOVE |
// SWP_NOSIZE | SWP_NOACTIVATE.
void TellOwnerOfRaise(HWND owner, HWND raised);
