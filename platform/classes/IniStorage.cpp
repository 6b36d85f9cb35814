#include "platform/classes/IniStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/rtl/Unicode.h"

namespace {

bool WriteAll(int fd, const TBytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// The rename itself reaches the disc only once the folder is flushed.
void SyncFolderOf(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string IniTarget(const String& fileName) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::weakly_canonical(StringToUtf8(fileName), error);
  return error ? StringToUtf8(fileName) : path.string();
}

std::string IniStamp(const std::string& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return "";
  return std::to_string(status.st_ino) + ":" + std::to_string(status.st_size) + ":" +
         std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
}

bool IniRefusesWrites(const std::string& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return false;
  // A file nobody may write is read-only even to a user the system lets write it.
  return (status.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
}

bool ReplaceIniFile(const std::string& target, const TBytes& bytes) {
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  const std::string temporary = target + ".~" + std::to_string(::getpid());
  // A new file gets the mode a created file gets; an existing one keeps its own.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, exists ? 0600 : 0666);
  bool written =
      fd >= 0 && (!exists || ::fchmod(fd, status.st_mode & 07777) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (fd >= 0) written = ::close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolderOf(target);
  return true;
}
