#pragma once
// Private: the file work behind the context menu's "delete" and "paste".
#include <vector>

#include "platform/rtl/RtlTypes.h"
#include "platform/shell/ShellTypes.h"

struct TFileWorkResult {
  HRESULT Code = S_OK;
  String Message;  // what went wrong, for a person; empty on success
};

// Removes each item: a file, a link (not what it points to) or a folder with
// its contents. Stops at the first item that cannot be removed.
TFileWorkResult DeleteItems(const std::vector<String>& paths);

// Copies each source into folder under the source's own last name ("name -
// Copy.ext", "name - Copy (2).ext" ... when that is taken); nothing is
// overwritten. Sources come from outside the program: each must be an
// absolute path without "." or ".." parts, and a folder is never copied into
// itself. Stops at the first source that cannot be copied.
TFileWorkResult PasteFiles(const std::vector<String>& sources, const String& folder);
