/*
 * Ties an INI file name to the file on disc: IniTarget resolves the name, and IniStamp and
 * ReplaceIniFile then work on that resolved path.
 */
#include "platform/classes/IniStorage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Unicode.h"

std::string IniTarget(const String& fileName) { return ReplaceTarget(fileName); }

std::string IniStamp(const std::string& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return "";
  return std::to_string(status.st_ino) + ":" + std::to_string(status.st_size) + ":" +
         std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
}

bool ReplaceIniFile(const std::string& target, const TBytes& bytes) {
  RemoveStaleTemporaries(target, ".~");
  const int error = ReplaceFileContent(target, ".~", reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The bool result cannot say why a replacement failed, so the code is left in errno, zero after
  // success.
  errno = error;
  return error == 0;
}
