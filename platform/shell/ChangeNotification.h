#pragma once
// Directory change notification over inotify. A handle is a waitable object
// for WaitForSingleObject and WaitForMultipleObjects: it is signalled when a
// change of the asked kinds happens in the folder (or, with watchSubtree, in
// any folder below it). A satisfied wait takes the signal, so a change that
// comes before the next wait is not lost; FindNextChangeNotification is
// kept for callers that re-arm explicitly.
#include "platform/shell/ShellTypes.h"

constexpr DWORD FILE_NOTIFY_CHANGE_FILE_NAME = 0x001;
constexpr DWORD FILE_NOTIFY_CHANGE_DIR_NAME = 0x002;
constexpr DWORD FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x004;
constexpr DWORD FILE_NOTIFY_CHANGE_SIZE = 0x008;
constexpr DWORD FILE_NOTIFY_CHANGE_LAST_WRITE = 0x010;
constexpr DWORD FILE_NOTIFY_CHANGE_SECURITY = 0x100;

// INVALID_HANDLE_VALUE (with the last error set) when the folder cannot be watched.
HANDLE FindFirstChangeNotification(const String& path, BOOL watchSubtree, DWORD filter);
BOOL FindNextChangeNotification(HANDLE notification);
// Stops the watch and closes the handle.
BOOL FindCloseChangeNotification(HANDLE notification);
