/*
 * Describes files from lstat and stat results, lists folders through find handles and finds a
 * path's volume in the mount table. Single queries and listings share FillAttributeData, so both
 * report an entry alike. FindFirstFile takes a snapshot of the matching names, FindNextFile
 * examines them one at a time and FindClose drops the snapshot; open searches live in one map
 * under gFindsLock.
 */
#include "platform/shell/FileSystem.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellInternal.h"

namespace {

constexpr int64_t kFileTimeUnixOffset = 116444736000000000;  // 1601 to 1970 in 100 ns

FILETIME FromTimespec(const timespec& time) { return UnixTimeToFileTime(time.tv_sec, time.tv_nsec); }

// Size, times and the folder flag come from a link's target, the reparse flag from the link
// itself. The name serves only the hidden flag.
bool FillAttributeData(const std::string& path, const std::string& name, WIN32_FILE_ATTRIBUTE_DATA& data) {
  struct stat link {
  }, info{};
  if (lstat(path.c_str(), &link) != 0) return false;
  // A link whose target is missing is described by its own data, so it still shows up in listings.
  if (stat(path.c_str(), &info) != 0) info = link;
  DWORD attributes = 0;
  if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // access asks whether this process's user may write, so the answer can differ between users for
  // the same mode bits. A dangling link counts as read-only because the call fails.
  if (access(path.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name[0] == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (S_ISLNK(link.st_mode)) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  // FILE_ATTRIBUTE_NORMAL is used only alone, when no other attribute applies.
  data.dwFileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  data.ftCreationTime = FromTimespec(info.st_ctim);
  data.ftLastAccessTime = FromTimespec(info.st_atim);
  data.ftLastWriteTime = FromTimespec(info.st_mtim);
  // Folders report size 0. Other sizes are split into 32-bit halves: 5368709120 bytes (5 GiB)
  // become high 1 and low 1073741824.
  const uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  return true;
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct TFindState {
  std::string directory;
  std::vector<std::string> names;
  size_t next = 0;
};

// Guards the map and also each search's position, which FindNextFile advances while holding it.
std::mutex gFindsLock;
// Keyed by the address of the state the entry owns; erasing an entry therefore ends the search and
// frees its names.
std::map<HANDLE, std::unique_ptr<TFindState>>& Finds() {
  static std::map<HANDLE, std::unique_ptr<TFindState>> finds;
  return finds;
}

// Hands out the next entry that can still be examined.
bool NextEntry(TFindState& state, WIN32_FIND_DATA& data) {
  while (state.next < state.names.size()) {
    // The position moves on before the entry is examined, so a file deleted since the snapshot is
    // skipped and not tried again.
    const std::string& name = state.names[state.next++];
    if (FillAttributeData(JoinPath(state.directory, name), name, data)) {
      data.cFileName = FileNameToString(name);
      return true;
    }
  }
  return false;
}

// Names come in the order readdir gives them, unsorted. A folder that cannot be opened looks the
// same as one without matches.
std::vector<std::string> MatchingNames(const std::string& directory, const std::string& pattern) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // FNM_PERIOD makes a leading dot match only a literal one: "*" passes over ".profile", while
    // ".*" finds it. Case matters, and "*.*" needs a dot in the name.
    if (name != "." && name != ".." && fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0) names.push_back(name);
  }
  closedir(dir);
  return names;
}

// The mount entry (mount point, device, type) with the longest mount point containing path.
struct TMount {
  std::string point;
  std::string device;
  std::string type;
};

// Undoes two escape styles: octal as in the mount table, where "\040" is a space, and hexadecimal
// as in by-label link names, where "\x20" is one. A backslash without three characters after it is
// copied as it is.
std::string Unescape(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // A first digit of at most 3 keeps the octal value within one byte, since "\377" is 255.
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
      result += static_cast<char>(std::strtol(text.substr(i + 1, 3).c_str(), nullptr, 8));
      i += 3;
    } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      result += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      result += text[i];
    }
  }
  return result;
}

// Matches whole path parts: "/home" contains "/home" and "/home/a" but not "/homework". The root
// is handled apart because the character after its slash already belongs to a name.
bool Contains(const std::string& point, const std::string& path) {
  if (point == "/") return true;
  return path.compare(0, point.size(), point) == 0 && (path.size() == point.size() || path[point.size()] == '/');
}

TMount MountOf(const std::string& path) {
  std::ifstream table("/proc/self/mounts");
  TMount best;
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    TMount mount;
    fields >> mount.device >> mount.point >> mount.type;
    mount.point = Unescape(mount.point);
    // With equal lengths the later line wins, because a later mount on the same point covers the
    // earlier one.
    if (Contains(mount.point, path) && mount.point.size() >= best.point.size()) best = mount;
  }
  return best;
}

std::string LabelOf(const std::string& device) {
  char target[PATH_MAX];
  // Both sides are resolved before comparing, so a device named through a link still matches.
  // Sources that are not device paths, such as tmpfs, end up with no label.
  if (!realpath(device.c_str(), target)) return std::string();
  DIR* dir = opendir("/dev/disk/by-label");
  if (!dir) return std::string();
  std::string label;
  while (dirent* entry = readdir(dir)) {
    char linked[PATH_MAX];
    const std::string link = std::string("/dev/disk/by-label/") + entry->d_name;
    if (entry->d_name[0] != '.' && realpath(link.c_str(), linked) && std::string(linked) == target) {
      label = Unescape(entry->d_name);
      break;
    }
  }
  closedir(dir);
  return label;
}

}  // namespace

FILETIME UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds) {
  // A second is 10000000 ticks of 100 ns, so one second after the Unix epoch gives
  // 116444736010000000. Remainders below 100 ns are dropped.
  const uint64_t ticks = static_cast<uint64_t>(seconds * 10000000 + nanoseconds / 100 + kFileTimeUnixOffset);
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

bool FileTimeToLocalDateTime(const FILETIME& time, double& dateTime) {
  const int64_t ticks = (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  // The division drops fractions of a second, so the result has whole seconds only.
  const time_t seconds = static_cast<time_t>((ticks - kFileTimeUnixOffset) / 10000000);
  tm local{};
  if (!localtime_r(&seconds, &local)) return false;
  TDateTime date = 0, clock = 0;
  // tm counts years from 1900 and months from 0, hence the additions. On failure dateTime is left
  // untouched.
  if (!TryEncodeDate(static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                     static_cast<uint16_t>(local.tm_mday), date) ||
      !TryEncodeTime(static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
                     static_cast<uint16_t>(local.tm_sec), 0, clock))
    return false;
  dateTime = date + clock;
  return true;
}

DWORD GetFileAttributes(const String& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return GetFileAttributesEx(path, &data) ? data.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

BOOL GetFileAttributesEx(const String& path, WIN32_FILE_ATTRIBUTE_DATA* data) {
  const std::string utf8 = StringToFileName(path);
  if (!data || !FillAttributeData(utf8, NameOf(utf8), *data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

bool QueryFileSize64(const String& path, int64_t& size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesEx(path, &data)) return false;
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  size = static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  return true;
}

HANDLE FindFirstFile(const String& pattern, WIN32_FIND_DATA* data) {
  const std::string utf8 = StringToFileName(pattern);
  auto state = std::make_unique<TFindState>();
  const auto slash = utf8.rfind('/');
  state->directory = slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : utf8.substr(0, slash));
  const std::string last = NameOf(utf8);
  if (last.find_first_of("*?[") == std::string::npos) {
    // A plain name skips the matching, so a dot file is found by its exact name; NextEntry then
    // checks that it exists.
    state->names.push_back(last);
  } else {
    state->names = MatchingNames(state->directory, last);
  }
  // The first entry is examined before the search is registered, so a failure leaves no handle to
  // close.
  if (!data || !NextEntry(*state, *data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // The address must be read before the move empties the pointer.
  const HANDLE handle = state.get();
  std::lock_guard lock(gFindsLock);
  Finds()[handle] = std::move(state);
  return handle;
}

BOOL FindNextFile(HANDLE find, WIN32_FIND_DATA* data) {
  // Held through the whole step, so that a FindClose on another thread cannot free the state in
  // use.
  std::lock_guard lock(gFindsLock);
  const auto found = Finds().find(find);
  if (found == Finds().end() || !data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (NextEntry(*found->second, *data)) return TRUE;
  // Reaching the end does not close the search; the handle stays registered until FindClose.
  SetLastError(ERROR_NO_MORE_ITEMS);
  return FALSE;
}

BOOL FindClose(HANDLE find) {
  std::lock_guard lock(gFindsLock);
  if (Finds().erase(find) == 1) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

BOOL GetVolumeInformation(const String& rootPath, String* label, DWORD* serialNumber, DWORD* maxComponentLength,
                          DWORD* fileSystemFlags, String* fileSystem) {
  char resolved[PATH_MAX];
  struct statvfs volume {};
  // Resolving links first makes the answer describe the target's volume and gives MountOf the
  // absolute path it compares with.
  if (!realpath(StringToFileName(rootPath).c_str(), resolved) || statvfs(resolved, &volume) != 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const TMount mount = MountOf(resolved);
  // Each output is optional, and a null pointer skips it.
  if (label) *label = Utf8ToString(LabelOf(mount.device));
  if (serialNumber) *serialNumber = static_cast<DWORD>(volume.f_fsid & 0xFFFFFFFF);
  if (maxComponentLength) *maxComponentLength = static_cast<DWORD>(volume.f_namemax);
  if (fileSystemFlags) *fileSystemFlags = 0;
  if (fileSystem) *fileSystem = Utf8ToString(mount.type);
  return TRUE;
}
