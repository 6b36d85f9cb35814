#include "platform/rtl/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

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
int TakeOver(int fd, bool exists, const struct stat& status) {
  if (!exists) return ::fchmod(fd, 0666 & ~CreationMask()) == 0 ? 0 : errno;
  if (::fchown(fd, status.st_uid, status.st_gid) != 0 && errno != EPERM) return errno;
  return ::fchmod(fd, status.st_mode & 07777) == 0 ? 0 : errno;
}

}  // namespace

std::string ReplaceTarget(const String& fileName) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::weakly_canonical(StringToUtf8(fileName), error);
  return error ? StringToUtf8(fileName) : path.string();
}

int ReplaceFileContent(const std::string& target, const char* data, size_t size) {
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  // A file nobody may write is read-only even to a user the system lets write it.
  if (exists && ((status.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) return EACCES;
  // mkostemp creates a file of a new name exclusively, so nothing planted there is followed.
  std::string temporary = target + ".~XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  bool placed = false;
  const TScopeExit cleanUp([&] {
    if (!placed) ::unlink(temporary.c_str());
  });
  int error = TakeOver(fd, exists, status);
  if (error == 0) error = WriteAll(fd, data, size);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) return error;
  placed = true;
  SyncFolderOf(target);
  return 0;
}
