#include "platform/rtl/FileReplace.h"

#include "platform/rtl/FileInPlace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/rtl/Format.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

int WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t written = ::write(fd, data + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    done += static_cast<size_t>(written);
  }
  return 0;
}

// The rename itself reaches the disc only once the folder is flushed.
void SyncFolderOf(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The process's file creation mask, read without changing it (umask would, for every thread).
mode_t CreationMask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Umask:")) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 022;
}

// Gives the new file the target's mode and owner (an owner only a privileged user may give).
int TakeOver(int fd, bool exists, const struct stat& status, unsigned newMode) {
  if (!exists) return ::fchmod(fd, newMode & 0777 & ~CreationMask()) == 0 ? 0 : errno;
  if (::fchown(fd, status.st_uid, status.st_gid) != 0 && errno != EPERM) return errno;
  return ::fchmod(fd, status.st_mode & 07777) == 0 ? 0 : errno;
}

bool UniqueEnding(std::string_view ending) {
  return ending.size() == 6 && std::all_of(ending.begin(), ending.end(), [](char c) { return std::isalnum(c) != 0; });
}

// True when the name is a temporary's: the prefix, a writer's id, '-' and mkostemp's six
// characters, nothing else.
bool NamedAsTemporary(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  pid_t pid = 0;
  const char* end = name.data() + name.size();
  const auto [stop, parsed] = std::from_chars(name.data() + prefix.size(), end, pid);
  return parsed == std::errc() && pid > 0 && stop != end && *stop == '-' &&
         UniqueEnding(std::string_view(stop + 1, end));
}

// The longest name the folder takes.
size_t NameLimitIn(const std::string& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<size_t>(limit) : 255;
}

// The name cut to at most `size` bytes, never within a UTF-8 character.
std::string CutName(const std::string& name, size_t size) {
  if (name.size() <= size) return name;
  while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80) --size;
  return name.substr(0, size);
}

std::string NameHash(const std::string& name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char text[9];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

// The start of a target's temporaries' names in its folder: the target's name and the marker,
// or, when that leaves no room for an id and the unique ending, the name cut and a hash of it.
std::string TemporaryPrefix(const std::string& target, const std::string& marker) {
  const std::filesystem::path path(target);
  const std::string name = path.filename().string();
  constexpr size_t kIdAndEnding = 10 + 1 + 6;
  const size_t limit = NameLimitIn(path.parent_path().empty() ? "." : path.parent_path().string());
  if (name.size() + marker.size() + kIdAndEnding <= limit) return name + marker;
  const std::string hashed = "~" + NameHash(name) + marker;
  const size_t room = limit > hashed.size() + kIdAndEnding ? limit - hashed.size() - kIdAndEnding : 0;
  return CutName(name, room) + hashed;
}

// Whether the file was made as a temporary: marked so, or on a file system that keeps no marks,
// where its name and lock alone tell it.
bool MadeAsTemporary(int fd) {
  if (::fgetxattr(fd, kTemporaryMark, nullptr, 0) >= 0) return true;
  return errno == ENOTSUP;
}

// Removes the entry when it is a leftover: this user's regular file, made as a temporary (or
// empty), that no writer holds locked. A living writer holds its lock in any pid namespace and whatever
// process took its id since; so the lock tells, and the file goes while this process holds it.
void RemoveIfAbandoned(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  const TScopeExit closeIt([fd] { ::close(fd); });
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) return;
  // An empty one holds nothing to lose: a writer killed before it marked its new file leaves one.
  if (!(MadeAsTemporary(fd) || status.st_size == 0) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return;
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || named.st_dev != status.st_dev || named.st_ino != status.st_ino) return;
  ::unlink(path.c_str());
}

// A new temporary of a unique name, locked, marked; -1 and errno when none can be made. Another
// writer's cleanup may take a file that is not locked yet: then another name is made. One that
// cannot be marked goes at once, as no later cleanup could tell it from a person's file.
int CreateTemporary(const std::string& prefix, std::string& made) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    made = prefix + std::to_string(::getpid()) + "-XXXXXX";
    // mkostemp creates a file of a new name exclusively, so nothing planted there is followed.
    const int fd = ::mkostemp(made.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    const bool locked = LockTemporary(fd);
    const int error = errno;
    struct stat status {};
    if (locked && ::fstat(fd, &status) == 0 && status.st_nlink > 0) return fd;
    ::unlink(made.c_str());
    ::close(fd);
    if (!locked && error != EWOULDBLOCK) {
      errno = error;
      return -1;
    }
  }
  errno = EAGAIN;
  return -1;
}

// The whole of the open file from its start, with its status.
int ReadWhole(int fd, std::string& bytes, struct stat& status) {
  if (::fstat(fd, &status) != 0) return errno;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

bool SameVersion(const struct stat& one, const struct stat& other) {
  return one.st_size == other.st_size && one.st_mtim.tv_sec == other.st_mtim.tv_sec &&
         one.st_mtim.tv_nsec == other.st_mtim.tv_nsec && one.st_ctim.tv_sec == other.st_ctim.tv_sec &&
         one.st_ctim.tv_nsec == other.st_ctim.tv_nsec;
}

// The file read without its lock, again until two reads in a row agree; ENOLCK when it keeps
// changing.
int ReadSettled(int fd, std::string& bytes, struct stat& status) {
  constexpr int kReads = 4;
  std::string earlier;
  struct stat earlierStatus {};
  for (int attempt = 0; attempt < kReads; ++attempt) {
    if (const int error = ReadWhole(fd, bytes, status)) return error;
    if (attempt > 0 && bytes == earlier && SameVersion(status, earlierStatus)) return 0;
    earlier = bytes;
    earlierStatus = status;
  }
  return ENOLCK;
}

// Whether the new file took the target's owner and group; one that could not would take the
// file away from its owner, or from its group's members.
bool TookOwnership(int fd, const struct stat& target) {
  struct stat made {};
  return ::fstat(fd, &made) == 0 && made.st_uid == target.st_uid && made.st_gid == target.st_gid;
}

bool CopyAttribute(const std::string& target, const char* name, int fd) {
  const ssize_t size = ::getxattr(target.c_str(), name, nullptr, 0);
  if (size < 0) return false;
  std::string value(static_cast<size_t>(size), '\0');
  const ssize_t read = ::getxattr(target.c_str(), name, value.data(), value.size());
  return read >= 0 && ::fsetxattr(fd, name, value.data(), static_cast<size_t>(read), 0) == 0;
}

// Gives the new file the target's extended attributes, its access list (rights given to other
// users on this file alone) among them; false when one cannot be given it.
bool TookAttributes(const std::string& target, int fd) {
  const ssize_t size = ::listxattr(target.c_str(), nullptr, 0);
  if (size <= 0) return size == 0 || errno == ENOTSUP;
  std::string names(static_cast<size_t>(size), '\0');
  const ssize_t listed = ::listxattr(target.c_str(), names.data(), names.size());
  if (listed < 0) return false;
  names.resize(static_cast<size_t>(listed));
  for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    const char* name = names.c_str() + at;
    if (std::strcmp(name, kTemporaryMark) != 0 && !CopyAttribute(target, name, fd)) return false;
  }
  return true;
}

// Why a file that refuses writes does: the disk it is on is read-only, or the file is.
int WriteRefusal(const std::string& target) {
  return ::access(target.c_str(), W_OK) != 0 && errno == EROFS ? EROFS : EACCES;
}

}  // namespace

bool RefusesWrites(const std::string& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return false;
  return (status.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
}

int ReplaceFileContent(const std::string& target, const std::string& marker, const char* data, size_t size,
                       unsigned newMode) {
  if (!RefusedLink(target).empty()) return EACCES;
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  // Links leading round lead to no file: the last of them is no file to put one in place of.
  if (!exists && errno == ELOOP) return ELOOP;
  if (exists && RefusesWrites(target)) return WriteRefusal(target);
  // A file of several names reads the same through each only when its own bytes are written.
  if (exists && S_ISREG(status.st_mode) && status.st_nlink > 1) return WriteInPlace(target, data, size);
  const std::string folder = std::filesystem::path(target).parent_path().string();
  std::string temporary;
  const int fd = CreateTemporary((folder.empty() ? "" : folder + "/") + TemporaryPrefix(target, marker), temporary);
  if (fd < 0 && errno == EACCES && exists) return WriteInPlace(target, data, size);
  if (fd < 0) return errno;
  bool placed = false;
  const TScopeExit cleanUp([&] {
    if (!placed) ::unlink(temporary.c_str());
  });
  int error = TakeOver(fd, exists, status, newMode);
  if (error == 0 && exists && !(TookOwnership(fd, status) && TookAttributes(target, fd))) {
    ::close(fd);
    return WriteInPlace(target, data, size);
  }
  if (error == 0) error = WriteAll(fd, data, size);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // Renamed while still open: its lock tells it a living writer's until it is the target.
  if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error == 0) UnmarkTemporary(fd);
  ::close(fd);
  if (error != 0) return error;
  placed = true;
  SyncFolderOf(target);
  return 0;
}

void SaveFileContent(const String& fileName, const void* data, size_t size) {
  const std::string target = ReplaceTarget(fileName);
  RemoveStaleTemporaries(target, ".~");
  if (const int error = ReplaceFileContent(target, ".~", static_cast<const char*>(data), size))
    throw EFCreateError(Format(SFCreateErrorEx, {fileName, Utf8ToString(FileErrorText(target, error))}));
}

int ReadFileContent(const std::string& path, std::string& content, struct stat* read) {
  struct stat status {};
  // Looked at before it is opened: opening a device or a pipe may wait, or do something.
  if (::stat(path.c_str(), &status) != 0) return errno;
  if (!S_ISREG(status.st_mode)) return EINVAL;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  const TScopeExit closeIt([fd] { ::close(fd); });
  std::string bytes;
  // A holder of the lock that keeps it (stopped, or another program's) changes nothing while it
  // holds it: what two reads in a row agree on is the file at rest.
  int error = LockFileWithin(fd, LOCK_SH) ? ReadWhole(fd, bytes, status) : ReadSettled(fd, bytes, status);
  if (error == 0 && !S_ISREG(status.st_mode)) error = EINVAL;
  if (error != 0) return error;
  content = SavedContent(std::move(bytes));
  if (read) *read = status;
  return 0;
}

std::string LoadFileContent(const String& fileName) {
  const std::string path = StringToFileName(fileName);
  std::string content;
  if (const int error = ReadFileContent(path, content))
    throw EFOpenError(Format(SFOpenErrorEx, {fileName, Utf8ToString(FileErrorText(path, error))}));
  return content;
}

TBytes LoadFileBytes(const String& fileName) {
  const std::string content = LoadFileContent(fileName);
  return TBytes(content.begin(), content.end());
}

std::string FileRefusalReason(const std::string& path, int error) {
  if (error == ENOLCK)
    return "another program has held the lock on it for " + std::to_string(kFileLockSeconds) + " seconds";
  struct stat status {};
  if (error == EINVAL && ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    return "it is not a regular file";
  if (error != EACCES) return "";
  const std::string link = RefusedLink(path);
  return link.empty() ? ""
                      : "it is reached through the link " + link +
                            ", which another user made in a folder everyone may add to; such a link is not followed";
}

std::string FileErrorText(const std::string& path, int error) {
  const std::string reason = FileRefusalReason(path, error);
  return reason.empty() ? StringToUtf8(SysErrorMessage(error)) : reason;
}

void RemoveStaleTemporaries(const std::string& target, const std::string& marker) {
  const std::filesystem::path path(target);
  const std::string prefix = TemporaryPrefix(target, marker);
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    if (NamedAsTemporary(entry->path().filename().string(), prefix)) RemoveIfAbandoned(entry->path().string());
}

// Locked before it is marked, so a marked file's writer is known alive while it writes. On a file
// system that keeps no marks the name and the lock tell.
bool LockTemporary(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
  return ::fsetxattr(fd, kTemporaryMark, "", 0, 0) == 0 || errno == ENOTSUP;
}

void UnmarkTemporary(int fd) { ::fremovexattr(fd, kTemporaryMark); }
