#pragma once
// Named memory blocks shared by every part of the process (the platform's
// page-file-backed file mappings). They live in the same in-process namespace
// as named events and mutexes; a block lives while a handle or a view of it
// remains. Nothing here crosses into other processes.
#include "platform/rtl/RtlTypes.h"
#include "platform/win/WinTypes.h"

constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// A zero-filled block of size bytes; an existing name opens that block and
// sets ERROR_ALREADY_EXISTS, a name held by another kind of object fails.
HANDLE CreateFileMapping(void* securityAttributes, DWORD protect, DWORD size, const String& name);
HANDLE OpenFileMapping(DWORD access, BOOL inheritHandle, const String& name);
// The block's bytes; the view keeps the block alive until it is unmapped.
void* MapViewOfFile(HANDLE mapping, DWORD access);
BOOL UnmapViewOfFile(const void* view);
