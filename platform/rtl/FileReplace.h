#pragma once
// A file's whole content replaced so that no reader ever meets it half written: the new content
// goes to a file of its own beside it and takes the file's place only once it is whole.
#include <cstddef>
#include <string>

#include "platform/rtl/RtlTypes.h"

// The file a name leads to, through symbolic links, so writes reach the link's target and
// two names of one file are known as one. The name goes to the file system byte for byte.
std::string ReplaceTarget(const String& fileName);
std::string ReplaceTarget(const std::string& path);
// True when the file exists and may not be written: nobody may write it (even a user the
// system lets write anything), or this user may not.
bool RefusesWrites(const std::string& target);
// Writes the bytes to a new file beside the target, named target + marker + this process's id
// and a unique ending (never one that is there already, nor through a link planted under its
// name), flushes it to the disc and renames it over the target, keeping an existing target's
// mode and owner; a new target gets newMode less the creation mask. Returns 0, or the system's
// error number of the step that failed (EACCES for a read-only target), the target then
// untouched and nothing left beside it.
int ReplaceFileContent(const std::string& target, const std::string& marker, const char* data, size_t size,
                       unsigned newMode = 0666);
// Removes the temporary files beside target that a writer no longer alive left behind: regular
// files of this user named as ReplaceFileContent names them, marked as made for a temporary
// (LockTemporary) and that no writer holds locked. A person's file of such a name is never one.
// A folder is looked through once a process for each target name.
void RemoveStaleTemporaries(const std::string& target, const std::string& marker);
// The extended attribute that marks a file made as a temporary.
inline constexpr char kTemporaryMark[] = "user.temporary-of-writer";
// Marks the file as a temporary and takes the lock that tells its writer alive (held while
// the descriptor is open). False when the lock is not taken; a file system without extended
// attributes leaves it unmarked, and so never taken for a leftover.
bool LockTemporary(int fd);
// Takes the mark off a temporary put in its target's place.
void UnmarkTemporary(int fd);
