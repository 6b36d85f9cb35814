#pragma once
// Files as the platform describes them: attributes, 64-bit sizes and times,
// folder listing with a wildcard, and the volumes files live on.
#include <cstdint>

#include "platform/shell/ShellTypes.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x0001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x0002;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x0010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x0020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x0080;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x0400;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
};

struct WIN32_FIND_DATA : WIN32_FILE_ATTRIBUTE_DATA {
  String cFileName;
};

DWORD GetFileAttributes(const String& path);
BOOL GetFileAttributesEx(const String& path, WIN32_FILE_ATTRIBUTE_DATA* data);
// The full 64-bit size of a file into size; false when it cannot be examined.
bool QueryFileSize64(const String& path, int64_t& size);

// "folder/pattern" with "*" and "?" in the last part, or one path. The
// entries "." and ".." are not listed. INVALID_HANDLE_VALUE when nothing matches.
HANDLE FindFirstFile(const String& pattern, WIN32_FIND_DATA* data);
BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE find);

// Times between the platform's form and local TDateTime values.
FILETIME UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds);
bool FileTimeToLocalDateTime(const FILETIME& time, double& dateTime);

// The volume a path lives on: its label (from the system's by-label links;
// empty when it has none), serial number, longest name, flags (0) and file
// system type. False when the path does not exist.
BOOL GetVolumeInformation(const String& rootPath, String* label, DWORD* serialNumber, DWORD* maxComponentLength,
                          DWORD* fileSystemFlags, String* fileSystem);
