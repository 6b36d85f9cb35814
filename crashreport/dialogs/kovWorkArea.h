#pragma once
// Where a top-level window of the dialogs goes: centred in the work area of the
// monitor it is on, and never past that area's edges.
#include "platform/win/WinTypes.h"

void CentreInWorkArea(HWND window, int width, int height);
