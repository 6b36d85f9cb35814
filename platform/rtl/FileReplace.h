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
// name; a name too long for that is cut and a hash of it added, so any name the folder takes
// can be written), flushes it to the disc and renames it over the target, keeping an existing
// target's mode, owner and extended attributes (its access list among them); a new target gets
// newMode less the creation mask. Returns 0, or the system's error number of the step that
// failed (EACCES for a read-only target, EROFS for one on a read-only disk, ENOSPC when the
// disk has no room for the temporary's mark, ELOOP for links leading round), the target then
// untouched and nothing left beside it.
// A folder that refuses new files to a user who may write the existing target, a target whose
// owner, group or attributes the new file cannot take (another user's file) and a file of
// several names have the target overwritten in place instead, under a lock other writers in
// place wait for, room taken first: a full disk leaves it whole, a kill may not. Only a regular
// file is written in place.
int ReplaceFileContent(const std::string& target, const std::string& marker, const char* data, size_t size,
                       unsigned newMode = 0666);
// A person's file saved whole by ReplaceFileContent, through links, leftovers of killed saves
// removed first. Raises EFCreateError naming the file and the cause when it cannot be saved.
void SaveFileContent(const String& fileName, const void* data, size_t size);
// Removes the temporary files beside target that no writer holds any longer: regular files of
// this user named as ReplaceFileContent names them, marked as made for a temporary
// (LockTemporary; on a file system that keeps no marks the name tells) and not locked. A
// person's file of such a name is never marked. The folder is looked through at every call:
// another copy of the program may have left one since.
void RemoveStaleTemporaries(const std::string& target, const std::string& marker);
// The extended attribute that marks a file made as a temporary.
inline constexpr char kTemporaryMark[] = "user.temporary-of-writer";
// Takes the lock that tells the temporary's writer alive (held while the descriptor is open),
// then marks the file as a temporary. False, errno telling why, when the lock is not taken or
// the file system keeps marks but cannot give this file one.
bool LockTemporary(int fd);
// Takes the mark off a temporary put in its target's place.
void UnmarkTemporary(int fd);
