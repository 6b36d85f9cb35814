#pragma once
// File information as the shell gives it: display name, type name,
// attributes and the index of the item's icon in the system image lists
// (file-type icons from the desktop's icon theme where it has them, else
// built-in ones).
#include "platform/gdi/GdiTypes.h"
#include "platform/shell/ItemIdLists.h"

class TCustomImageList;

constexpr UINT SHGFI_LARGEICON = 0x0000;
constexpr UINT SHGFI_SMALLICON = 0x0001;
constexpr UINT SHGFI_OPENICON = 0x0002;
constexpr UINT SHGFI_PIDL = 0x0008;
constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x0010;
constexpr UINT SHGFI_ICON = 0x0100;
constexpr UINT SHGFI_DISPLAYNAME = 0x0200;
constexpr UINT SHGFI_TYPENAME = 0x0400;
constexpr UINT SHGFI_ATTRIBUTES = 0x0800;
constexpr UINT SHGFI_SYSICONINDEX = 0x4000;

struct SHFILEINFO {
  HICON hIcon = nullptr;  // with SHGFI_ICON: the caller's, to free with DestroyIcon
  int iIcon = 0;
  DWORD dwAttributes = 0;  // SFGAO_* flags
  String szDisplayName;
  String szTypeName;
};

// With SHGFI_ICON (and SHGFI_SMALLICON for 16 pixels) hIcon is the item's
// icon and iIcon its index in the system image list.
// With SHGFI_SYSICONINDEX the answer is the system image list (small or
// large) as a number, else non-zero on success. With
// SHGFI_USEFILEATTRIBUTES the path need not exist: fileAttributes
// (FILE_ATTRIBUTE_DIRECTORY or not) says what it is.
DWORD_PTR SHGetFileInfo(const String& path, DWORD fileAttributes, SHFILEINFO* info, UINT flags);
// The same for an absolute item-ID list (SHGFI_PIDL).
DWORD_PTR SHGetFileInfo(LPCITEMIDLIST list, DWORD fileAttributes, SHFILEINFO* info, UINT flags);

// The process-wide system image lists (16 and 32 pixels), filled as icons are asked for.
TCustomImageList* SystemImageList(bool large);
