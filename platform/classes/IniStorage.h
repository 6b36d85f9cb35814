#pragma once
// Private: the INI file on the disc: the file a name leads to, its version, and its safe
// replacement.
#include <string>

#include "platform/rtl/RtlTypes.h"

// The file a name leads to, through symbolic links, so writes reach the link's target and
// two names of one file are known as one.
std::string IniTarget(const String& fileName);
// Identifies the file's current version (empty when it does not exist).
std::string IniStamp(const std::string& target);
// Replaces the file through a temporary file beside it, flushed to the disc before it takes
// the file's place, keeping the file's mode; false when it cannot. Temporary files a killed
// save left there go.
bool ReplaceIniFile(const std::string& target, const TBytes& bytes);
