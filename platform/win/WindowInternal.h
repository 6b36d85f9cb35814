#pragma once
// Private: what the message queue needs from the window table.
#include "platform/win/Window.h"

// The owning thread of a live window, 0 for an unknown or freed handle.
DWORD WindowOwnerThread(HWND window);

// Runs the window's current procedure; 0 when the handle is no longer valid.
LRESULT InvokeWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
