#pragma once
// Private: replacing a settings file whole, so a cut-off or failed write leaves the old one.
#include <cstddef>
#include <string>

// The file a path leads to through symbolic links, so a write reaches a link's target.
std::string FileTarget(const std::string& path);
// Replaces target through the temporary file target + marker + this process's id, flushed to the
// disc before it takes the file's place; an existing file keeps its mode, a new one gets newMode
// (less the umask). False with errno when it cannot; the old file is then untouched.
bool ReplaceFileSafely(const std::string& target, const std::string& marker, const void* data, size_t size,
                       unsigned newMode);
// Removes the temporary files beside target that a process no longer alive left behind.
void RemoveStaleTemporaries(const std::string& target, const std::string& marker);
