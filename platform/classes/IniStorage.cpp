#include "platform/classes/IniStorage.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/Unicode.h"
#include "platform/win/SafeReplace.h"

std::string IniTarget(const String& fileName) { return FileTarget(StringToFileName(fileName)); }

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
  RemoveStaleTemporaries(target, ".~");
  return ReplaceFileSafely(target, ".~", bytes.data(), bytes.size(), 0666);
}
