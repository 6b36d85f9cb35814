#include "platform/rtl/FileReplace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/rtl/ScopeExit.h"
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

bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

bool UniqueEnding(std::string_view ending) {
  return ending.size() == 6 && std::all_of(ending.begin(), ending.end(), [](char c) { return std::isalnum(c) != 0; });
}

// The id of the process that made a temporary name (prefix, the id, '-' and mkostemp's six
// characters, nothing else), or 0 when the name is not one of these.
pid_t TemporaryOwner(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  pid_t pid = 0;
  const char* end = name.data() + name.size();
  const auto [stop, parsed] = std::from_chars(name.data() + prefix.size(), end, pid);
  if (parsed != std::errc() || stop == end || *stop != '-' || !UniqueEnding(std::string_view(stop + 1, end))) return 0;
  return pid;
}

// A leftover is this user's regular file, marked as made for a temporary, that no writer holds
// locked; a writer in another pid namespace has an id that means nothing here, its lock holds
// everywhere. Nothing else of a temporary's name was made here: it is the person's.
bool Abandoned(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || status.st_uid != ::geteuid() || !S_ISREG(status.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  const TScopeExit closeIt([fd] { ::close(fd); });
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
         ::fgetxattr(fd, kTemporaryMark, nullptr, 0) >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// A folder is looked through once a process for a name's temporaries: leftovers come from
// processes gone before, and a look at every write costs time growing with the folder.
bool FirstLookAt(const std::string& folder, const std::string& prefix) {
  static std::mutex mutex;
  static std::set<std::string> looked;
  std::lock_guard lock(mutex);
  return looked.insert(prefix + '\0' + folder).second;
}

}  // namespace

std::string ReplaceTarget(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  // A link that leads to no file yet is followed by hand (as an open for writing would), so the
  // file is made where it leads and the link stays.
  fs::path followed = path;
  for (int hops = 0; hops < 40 && fs::is_symlink(followed, error) && !fs::exists(followed, error); ++hops) {
    const fs::path next = fs::read_symlink(followed, error);
    if (error) break;
    followed = next.is_absolute() ? next : followed.parent_path() / next;
  }
  const fs::path target = fs::weakly_canonical(followed, error);
  return error ? path : target.string();
}

std::string ReplaceTarget(const String& fileName) { return ReplaceTarget(StringToFileName(fileName)); }

bool RefusesWrites(const std::string& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return false;
  return (status.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
}

int ReplaceFileContent(const std::string& target, const std::string& marker, const char* data, size_t size,
                       unsigned newMode) {
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  if (exists && RefusesWrites(target)) return EACCES;
  // mkostemp creates a file of a new name exclusively, so nothing planted there is followed.
  std::string temporary = target + marker + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  LockTemporary(fd);
  bool placed = false;
  const TScopeExit cleanUp([&] {
    if (!placed) ::unlink(temporary.c_str());
  });
  int error = TakeOver(fd, exists, status, newMode);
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

void RemoveStaleTemporaries(const std::string& target, const std::string& marker) {
  const std::filesystem::path path(target);
  const std::string prefix = path.filename().string() + marker;
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::error_code error;
  if (!FirstLookAt(std::filesystem::absolute(folder, error).string(), prefix)) return;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const pid_t owner = TemporaryOwner(entry->path().filename().string(), prefix);
    if (owner > 0 && !ProcessAlive(owner) && Abandoned(entry->path().string())) ::unlink(entry->path().c_str());
  }
}

bool LockTemporary(int fd) {
  ::fsetxattr(fd, kTemporaryMark, "", 0, 0);
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void UnmarkTemporary(int fd) { ::fremovexattr(fd, kTemporaryMark); }
