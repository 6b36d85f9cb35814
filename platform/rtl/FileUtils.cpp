/*
 * Answers questions about files, changes them, and takes path strings apart. The path helpers work
 * on the text alone, except that ExpandFileName asks for the current folder; the others convert
 * the name with Native and make a system call. Extraction rests on LastDelimiter and ExtensionDot,
 * so both separators are treated alike throughout. Failures come back as false, -1 or an error
 * number.
 */
#include "platform/rtl/FileUtils.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "platform/rtl/Unicode.h"

namespace {

std::string Native(const String& path) { return StringToFileName(path); }

bool IsDelimiter(WideChar c) { return c == u'/' || c == u'\\'; }

// Index just past the last separator, or 0 when there is none, so it splits folder from name
// directly: "a/b.txt" gives 2, hence "a/" and "b.txt".
size_t LastDelimiter(const String& fileName) {
  const size_t found = fileName.find_last_of(u"/\\");
  return found == String::npos ? 0 : found + 1;
}

// Reads to the end, at most limit bytes and one more.
bool ReadAll(int descriptor, int64_t limit, TBytes& contents) {
  contents.clear();
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    contents.insert(contents.end(), chunk, chunk + got);
    // Checked while reading, because a file can grow after ReadRegularFile has compared its size.
    if (static_cast<int64_t>(contents.size()) > limit) return false;
  }
}

// Position of the extension's dot, or npos.
size_t ExtensionDot(const String& fileName) {
  const size_t dot = fileName.find_last_of(u'.');
  // A dot in front of the last separator belongs to a folder: in "a.b/c" the dot is at 1 and the
  // name starts at 4, so there is no extension.
  if (dot == String::npos || dot < LastDelimiter(fileName)) return String::npos;
  return dot;
}

// Follows symbolic links, so a link to a folder counts as a folder and a dangling link as missing.
bool Stat(const String& path, struct stat& info) { return ::stat(Native(path).c_str(), &info) == 0; }

TDateTime LocalDateTime(const struct timespec& time) {
  std::tm local{};
  localtime_r(&time.tv_sec, &local);
  // tm_year counts from 1900 and tm_mon from 0. A leap second can arrive as 60 and is held at 59.
  return EncodeDate(static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                    static_cast<uint16_t>(local.tm_mday)) +
         EncodeTime(static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
                    static_cast<uint16_t>(std::min(local.tm_sec, 59)), static_cast<uint16_t>(time.tv_nsec / 1000000));
}

}  // namespace

bool FileExists(const String& fileName) {
  struct stat info;
  return Stat(fileName, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const String& directory) {
  struct stat info;
  return Stat(directory, info) && S_ISDIR(info.st_mode);
}

bool CreateDir(const String& directory) { return ::mkdir(Native(directory).c_str(), 0777) == 0; }

bool RemoveDir(const String& directory) { return ::rmdir(Native(directory).c_str()) == 0; }

bool ForceDirectories(const String& directory) {
  const String path = ExcludeTrailingPathDelimiter(directory);
  // An empty path is a failure; a folder that is already there is a success.
  if (path.empty() || DirectoryExists(path)) return !path.empty();
  const String parent = ExtractFileDir(path);
  // Builds the parents first, outermost to innermost. The recursion stops at an empty parent or at
  // the root, for which ExtractFileDir returns the root itself.
  if (!parent.empty() && parent != path && !ForceDirectories(parent)) return false;
  // The second test covers a folder that someone else created in the meantime, which makes mkdir
  // fail.
  return CreateDir(path) || DirectoryExists(path);
}

bool DeleteFile(const String& fileName) { return ::unlink(Native(fileName).c_str()) == 0; }

bool RenameFile(const String& oldName, const String& newName) {
  const std::string from = Native(oldName), to = Native(newName);
  // The kernel checks for the new name and renames in one step, so no other process can slip a
  // file in between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // File systems without the no-replace flag: check first, then rename.
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat info;
  // lstat rather than stat, so that even a dangling link at the new name counts as taken.
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

int64_t FileSize(const String& fileName) {
  struct stat info;
  return Stat(fileName, info) ? static_cast<int64_t>(info.st_size) : -1;
}

bool ReadRegularFile(const String& fileName, int64_t maxSize, TBytes& contents) {
  // O_NOCTTY keeps a terminal opened by name from becoming the controlling terminal of the
  // process.
  const int descriptor = ::open(Native(fileName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return false;
  struct stat info {};
  // Examines the open descriptor, not the path, so the checks apply to the very file that is read
  // even if the name is replaced meanwhile.
  const bool read = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxSize &&
                    ReadAll(descriptor, maxSize, contents);
  ::close(descriptor);
  if (!read) contents.clear();
  return read;
}

String ExtractFilePath(const String& fileName) { return fileName.substr(0, LastDelimiter(fileName)); }

String ExtractFileDir(const String& fileName) {
  const size_t end = LastDelimiter(fileName);
  // Drops the separator unless it is the only character: "a/b" gives "a", while "/b" gives "/".
  if (end > 1) return fileName.substr(0, end - 1);
  return fileName.substr(0, end);
}

String ExtractFileName(const String& fileName) { return fileName.substr(LastDelimiter(fileName)); }

String ExtractFileExt(const String& fileName) {
  const size_t dot = ExtensionDot(fileName);
  return dot == String::npos ? String() : fileName.substr(dot);
}

String ChangeFileExt(const String& fileName, const String& extension) {
  // Without an extension the position is npos and substr keeps the whole name, so the new one is
  // appended: "a/b" with ".bak" becomes "a/b.bak".
  return fileName.substr(0, ExtensionDot(fileName)) + extension;
}

String IncludeTrailingPathDelimiter(const String& path) {
  return !path.empty() && IsDelimiter(path.back()) ? path : path + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& path) {
  // The size test keeps the root "/" from becoming empty.
  return path.size() > 1 && IsDelimiter(path.back()) ? path.substr(0, path.size() - 1) : path;
}

// Resolves the steps as text, without looking at symbolic links. With "/home" as the current
// folder, "a/../b/" becomes "/home/a/../b/"; "a" is pushed and popped again, and the result is
// "/home/b/".
String ExpandFileName(const String& fileName) {
  String path = fileName;
  for (WideChar& c : path)
    if (c == u'\\') c = PathDelim;
  if (path.empty() || path[0] != PathDelim) {
    std::vector<char> cwd(4096);
    if (::getcwd(cwd.data(), cwd.size()) != nullptr) path = FileNameToString(cwd.data()) + u"/" + path;
  }
  std::vector<String> steps;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(PathDelim, start);
    if (end == String::npos) end = path.size();
    const String step = path.substr(start, end - start);
    if (step == u"..") {
      // At the root there is nothing to pop, so a further ".." is ignored.
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != u".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  String result;
  for (const String& step : steps) result += PathDelim + step;
  // The splitting lost a trailing separator, so it is restored here; a path with no steps left is
  // the root.
  if (result.empty() || (!fileName.empty() && IsDelimiter(fileName.back()))) result += PathDelim;
  return result;
}

bool FileAge(const String& fileName, TDateTime& age) {
  struct stat info;
  if (!Stat(fileName, info)) return false;
  age = LocalDateTime(info.st_mtim);
  return true;
}

int FileSetDate(const String& fileName, TDateTime age) {
  uint16_t year, month, day, hour, minute, second, msec;
  DecodeDate(age, year, month, day);
  DecodeTime(age, hour, minute, second, msec);
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value makes mktime work out whether daylight saving time applies on that date.
  local.tm_isdst = -1;
  const struct timespec time { std::mktime(&local), static_cast<long>(msec) * 1000000 };
  // The first entry is the access time and the second the modification time; both get the same
  // value.
  const struct timespec times[2] = {time, time};
  return ::utimensat(AT_FDCWD, Native(fileName).c_str(), times, 0) == 0 ? 0 : errno;
}

String GetTempPath() {
  const char* dir = std::getenv("TMPDIR");
  // A TMPDIR that is set but empty counts as unset.
  return IncludeTrailingPathDelimiter(FileNameToString(dir != nullptr && *dir != '\0' ? dir : "/tmp"));
}

bool GetTempFileName(const String& directory, const String& prefix, String& fileName) {
  std::string name = Native(IncludeTrailingPathDelimiter(directory) + prefix) + "XXXXXX.tmp";
  // Replaces the six X's inside name itself, so the final name is read from it afterwards. The 4
  // is the length of ".tmp", which has to stay behind the X's.
  const int handle = ::mkstemps(name.data(), 4);  // O_EXCL, mode 0600
  if (handle < 0) return false;
  ::close(handle);
  fileName = FileNameToString(name);
  return true;
}
