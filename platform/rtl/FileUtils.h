#pragma once
// Files and paths. Paths are Strings; they become UTF-8 only at the system call.
// The Extract* helpers accept both '\' and '/' as separators.
#include <cstdint>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/RtlTypes.h"

inline constexpr WideChar PathDelim = u'/';

bool FileExists(const String& fileName);  // a file, not a folder
bool DirectoryExists(const String& directory);
// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceDirectories(const String& directory);
bool CreateDir(const String& directory);
bool RemoveDir(const String& directory);
bool DeleteFile(const String& fileName);
// Fails (and keeps both files) when newName exists already.
bool RenameFile(const String& oldName, const String& newName);
// The size in bytes; -1 when the file cannot be examined.
int64_t FileSize(const String& fileName);
// The whole contents of a regular file of at most maxSize bytes; false for anything else (a
// folder, a pipe or a device, which are opened without waiting on them) and on a read error.
bool ReadRegularFile(const String& fileName, int64_t maxSize, TBytes& contents);

String ExtractFilePath(const String& fileName);  // with the trailing separator
String ExtractFileDir(const String& fileName);   // without it (except for the root)
String ExtractFileName(const String& fileName);
String ExtractFileExt(const String& fileName);  // with the dot; "" when none
String ChangeFileExt(const String& fileName, const String& extension);
String IncludeTrailingPathDelimiter(const String& path);
String ExcludeTrailingPathDelimiter(const String& path);
// An absolute path with '/' separators and without "." or ".." steps.
String ExpandFileName(const String& fileName);

// Modification time in local time; false when the file cannot be examined.
bool FileAge(const String& fileName, TDateTime& age);
// Sets the modification time (local time); 0 on success, else the error number.
int FileSetDate(const String& fileName, TDateTime age);

// The folder for temporary files ($TMPDIR or /tmp), with a trailing separator.
String GetTempPath();
// Creates a new empty file "<directory>/<prefix><unique>.tmp" exclusively with mode 0600
// and returns its name; false (errno set) when that fails.
bool GetTempFileName(const String& directory, const String& prefix, String& fileName);
