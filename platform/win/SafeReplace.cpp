/*
 * Swaps a file's contents in one step, by writing a temporary copy beside it and renaming that
 * over the target, so a reader meets either the old bytes or the new. The copy is flushed before
 * the rename and the folder after it. ReplaceFileSafely takes its target as given and does not
 * resolve links; FileTarget does that beforehand. The process id ending each temporary name lets
 * RemoveStaleTemporaries tell a dead writer's leftovers from a save still running.
 */
#include "platform/win/SafeReplace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    // One call may take fewer bytes than asked, so the loop goes on from what was accepted.
    const ssize_t written = ::write(fd, data + done, size - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// The rename itself reaches the disc only once the folder is flushed.
void SyncFolderOf(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  // A bare file name has an empty parent, which means the current folder. Failure is not reported,
  // as the rename has already happened.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Signal 0 delivers nothing and only tests the process; EPERM means it exists but belongs to
// another user.
bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string FileTarget(const std::string& path) {
  std::error_code error;
  // Tolerates a path whose last parts do not exist yet, so a first save can be resolved too.
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  return error ? path : target.string();
}

bool ReplaceFileSafely(const std::string& target, const std::string& marker, const void* data, size_t size,
                       unsigned newMode) {
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  const std::string temporary = target + marker + std::to_string(::getpid());
  // While it is filled, the copy of an existing file is open to its owner only; fchmod then sets
  // the old mode, which the umask does not reduce.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, exists ? 0600 : newMode);
  bool written = fd >= 0 && (!exists || ::fchmod(fd, status.st_mode & 07777) == 0) &&
                 WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
  // Kept now because the close and unlink below may overwrite errno.
  int error = errno;
  // The close comes first in the expression so that it runs even after a failed write.
  if (fd >= 0) written = ::close(fd) == 0 && written;
  if (written && std::rename(temporary.c_str(), target.c_str()) == 0) {
    SyncFolderOf(target);
    return true;
  }
  if (written) error = errno;
  ::unlink(temporary.c_str());
  errno = error;
  return false;
}

void RemoveStaleTemporaries(const std::string& target, const std::string& marker) {
  const std::filesystem::path path(target);
  const std::string prefix = path.filename().string() + marker;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(path.parent_path().empty() ? "." : path.parent_path(), error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    pid_t pid = 0;
    const char* digits = name.data() + prefix.size();
    const auto [stop, parsed] = std::from_chars(digits, name.data() + name.size(), pid);
    // With target app.cfg and marker .tmp, app.cfg.tmp4120 goes once process 4120 is gone, while
    // app.cfg.tmp4120x stays because the digits must reach the end. Zero and negative ids are
    // refused, since kill would take them for process groups.
    if (parsed == std::errc() && stop == name.data() + name.size() && pid > 0 && !ProcessAlive(pid))
      ::unlink(entry->path().c_str());
  }
}
