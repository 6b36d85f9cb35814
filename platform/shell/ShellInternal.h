#pragma once
// Private: paths and file facts behind the folder objects.
#include <string>

#include "platform/rtl/RtlTypes.h"
#include "platform/shell/ItemIdLists.h"

// The home folder, which the desktop stands for, as UTF-8 without a trailing "/".
std::string HomeDirectory();
std::string JoinPath(const std::string& directory, const std::string& name);
// The folder part of an absolute path ("/" for the root's children).
std::string ParentPath(const std::string& path);
// The path an absolute list stands for; false when an item is not one of ours.
bool PathOfIDList(LPCITEMIDLIST list, std::string& path);
// A path below directory (already absolute and normalised) as a relative list.
LPITEMIDLIST RelativeIDListOf(const std::string& directory, const std::string& path);
// Our item flags for an existing path (following links); false when it does not exist.
bool ItemFlagsOf(const std::string& path, uint8_t& flags);

// Texts of the detail columns.
String FileTypeName(const std::string& path, bool isFolder);
// The icon theme name of a path's type.
std::string FileIconName(const std::string& path, bool isFolder);
