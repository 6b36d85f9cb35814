#pragma once
// The window menu of a window the user cannot size: no size, minimise, maximise or restore.
#include "platform/win/WinTypes.h"

void RemoveSizingFromWindowMenu(HWND window);
