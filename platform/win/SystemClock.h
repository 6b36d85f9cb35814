#pragma once
// The tick count: milliseconds since an arbitrary start, wrapping at 2^32.
#include <cstdint>

#include "platform/win/WinTypes.h"

DWORD GetTickCount();
uint64_t GetTickCount64();
