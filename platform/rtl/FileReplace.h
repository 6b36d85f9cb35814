#pragma once
// A file's whole content replaced so that no reader ever meets it half written: the new content
// goes to a file of its own beside it and takes the file's place only once it is whole.
#include <cstddef>
#include <string>

#include "platform/rtl/RtlTypes.h"

// The file a name leads to, through symbolic links, so writes reach the link's target and
// two names of one file are known as one.
std::string ReplaceTarget(const String& fileName);
// Writes the bytes to a new file beside the target (never one that is there already, nor
// through a link planted under its name), flushes it to the disc and renames it over the
// target, keeping an existing target's mode and owner; a new target gets the mode a created
// file gets. Returns 0, or the system's error number of the step that failed, the target
// then untouched and nothing left beside it.
int ReplaceFileContent(const std::string& target, const char* data, size_t size);
