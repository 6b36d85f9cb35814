#pragma once
// Hidden utility windows whose messages go to a method.
#include "platform/win/Messages.h"

// A hidden top-level window of the calling thread. Each message becomes a
// TMessage for method; what the method does not answer it passes to
// DefWindowProc itself. Without a method the default procedure answers.
HWND AllocateHWnd(TWndMethod method);
// Destroys the window and releases its method.
void DeallocateHWnd(HWND window);
