#pragma once
// A file's whole content replaced so that no reader ever meets it half written: the new content
// goes to a file of its own beside it and takes the file's place only once it is whole.
#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "platform/rtl/RtlTypes.h"

// How long a lock on a file is waited for: saves hold it for milliseconds, so a holder past
// this has stopped (suspended, in a debugger) or hangs.
inline constexpr int kFileLockSeconds = 5;

// The file a name leads to, through symbolic links, so writes reach the link's target and
// two names of one file are known as one. The name goes to the file system byte for byte.
// A link is followed only where the system's guard would follow it: one in a folder everyone may
// add to and only owners remove from (sticky and writable by all, as /tmp) is followed when it
// is the person's or the folder owner's; at any other the name is answered as given.
std::string ReplaceTarget(const String& fileName);
std::string ReplaceTarget(const std::string& path);
// The link on the way to the file that ReplaceTarget does not follow; empty when there is none.
std::string RefusedLink(const std::string& path);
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
// place and ReadFileContent wait for (kFileLockSeconds at most, then ENOLCK), the new
// content first copied past the file's end: a full disk leaves it whole, and a kill at any step
// leaves what ReadFileContent reads as the older content or the new. Only a regular file is
// written in place. A name that leads through a link ReplaceTarget does not follow is refused
// with EACCES.
int ReplaceFileContent(const std::string& target, const std::string& marker, const char* data, size_t size,
                       unsigned newMode = 0666);
// A person's file saved whole by ReplaceFileContent, through links, leftovers of killed saves
// removed first. Raises EFCreateError naming the file and the cause when it cannot be saved.
void SaveFileContent(const String& fileName, const void* data, size_t size);
// A file's whole content as its last save left it, read under the lock writers in place hold
// (waiting kFileLockSeconds at most; a lock held longer is held by a program that changes
// nothing meanwhile, so the file is then read without it until two reads agree, else ENOLCK):
// a save in place cut off part way reads as the content before it or after it. What is not a regular file is refused with EINVAL
// without being opened, so a pipe never makes it wait. Returns 0 or the system's error number;
// read, when given, takes the file's status as read.
int ReadFileContent(const std::string& path, std::string& content, struct stat* read = nullptr);
// A person's file read by ReadFileContent. Raises EFOpenError naming the file and the cause.
std::string LoadFileContent(const String& fileName);
// The same as bytes, for a reader that parses a stream.
TBytes LoadFileBytes(const String& fileName);
// Why a read or save of path answered error, where the system's text would not tell: a lock
// held too long, what is not a regular file, a link not followed. Empty otherwise.
std::string FileRefusalReason(const std::string& path, int error);
// The cause to tell a person: FileRefusalReason, else the system's text.
std::string FileErrorText(const std::string& path, int error);
// Removes the temporary files beside target that no writer holds any longer: regular files of
// this user named as ReplaceFileContent names them, marked as made for a temporary
// (LockTemporary; on a file system that keeps no marks the name tells) or empty, and not
// locked. A person's file of such a name is never marked. The folder is looked through at every call:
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
