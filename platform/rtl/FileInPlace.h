#pragma once
// Private: a file's content written over its own bytes, and read back, so that a reader or a
// kill at any step meets the content before the save or the one after it, never a mix of both.
#include <cstddef>
#include <string>

#include "platform/rtl/FileReplace.h"

// Takes the flock (LOCK_SH or LOCK_EX) within kFileLockSeconds; false, errno ENOLCK, when
// another holds it longer. A file system that keeps no locks is written and read without.
bool LockFileWithin(int fd, int operation);

// Overwrites the regular file's content under its lock. The new content is first put past the
// file's end with a mark after it naming both sizes and the new content's hash; only once that
// is on the disc is it copied to the front and the file cut to its length. A reader (through
// SavedContent) takes the content before the save until the copy past the end is whole, then
// the new one; a full disk while the copy is made cuts the file back as it was. Returns 0 or
// the system's error number.
int WriteInPlace(const std::string& target, const char* data, size_t size);

// The content that bytes read from a file stand for: the content before or after a save in
// place that was cut off, the bytes themselves for any other file.
std::string SavedContent(std::string bytes);
