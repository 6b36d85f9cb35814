#pragma once
// Global memory blocks: a handle names a block of bytes, GlobalLock gives
// their address until the matching GlobalUnlock. The clipboard takes and
// gives its data in such blocks. Handles are checked, so a stale or foreign
// handle fails instead of reaching memory.
#include <cstddef>

#include "platform/win/WinTypes.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;

// A zero-filled block of the byte count; nullptr (ERROR_NOT_ENOUGH_MEMORY) when it cannot be had.
HANDLE GlobalAlloc(UINT flags, size_t bytes);
// The block's bytes, counting one more lock; nullptr (ERROR_INVALID_HANDLE) for an unknown handle.
void* GlobalLock(HANDLE block);
// Counts one lock less; TRUE while locks remain.
BOOL GlobalUnlock(HANDLE block);
// nullptr once freed; the handle back when it is unknown.
HANDLE GlobalFree(HANDLE block);
// The byte count; 0 for an unknown handle.
size_t GlobalSize(HANDLE block);
