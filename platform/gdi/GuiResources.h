#pragma once
// How many drawing objects the process holds (GR_GDIOBJECTS), as the platform counts them for
// finding leaks; the process argument is not looked at, every object belongs to this process.
#include "platform/win/WinTypes.h"

constexpr DWORD GR_GDIOBJECTS = 0;
constexpr DWORD GR_USEROBJECTS = 1;

DWORD GetGuiResources(HANDLE process, DWORD flags);
