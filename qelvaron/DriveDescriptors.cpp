/*
 * Lists this process's own descriptors through /proc/self/fd and sets close-on-exec on those that
 * refer to the same file as the given path, matched by identity rather than by name.
 */
#include "qelvaron/DriveDescriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/rtl/ScopeExit.h"

namespace qel {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  // One device may have several nodes, so devices match by type and device number; the type counts
  // because a block and a character device can share a number.
  const bool device = S_ISBLK(a.st_mode) || S_ISCHR(a.st_mode);
  if (device) return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_rdev == b.st_rdev;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void MarkCloseOnExec(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFD);
  if (flags >= 0 && (flags & FD_CLOEXEC) == 0) fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
}

}  // namespace

void KeepDriveFromPrograms(const std::string& path) {
  struct stat drive {};
  if (path.empty() || stat(path.c_str(), &drive) != 0) return;
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) return;
  TScopeExit closeFolder([folder] { closedir(folder); });
  while (const dirent* entry = readdir(folder)) {
    char* end = nullptr;
    const long descriptor = std::strtol(entry->d_name, &end, 10);
    struct stat info {};
    // Skips "." and "..", which are no numbers, and the listing's own descriptor.
    if (end == entry->d_name || *end != '\0' || descriptor == dirfd(folder)) continue;
    if (fstat(static_cast<int>(descriptor), &info) == 0 && SameFile(drive, info))
      MarkCloseOnExec(static_cast<int>(descriptor));
  }
}

}  // namespace qel
