/*
 * Translates between UTF-8 file paths and shell item lists, in both directions. An absolute list
 * starts at the home folder, so an empty list is home itself, and a computer item in a list
 * restarts the path at "/". From path to list, each component is looked up on disk on the way, so
 * a path that does not exist gives nullptr rather than a partial list. The lists handed back are
 * new, and the caller frees them.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellFolders.h"
#include "platform/shell/ShellInternal.h"

// An unset or empty HOME falls back to the user database, and "/" is the last resort. The
// stripping loop stops at one character, so a home of "/" stays whole.
std::string HomeDirectory() {
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else if (const passwd* entry = getpwuid(getuid())) {
    home = entry->pw_dir;
  }
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home.empty() ? "/" : home;
}

// An empty name gives the directory with a closing slash, which RelativeIDListOf uses as its
// prefix.
std::string JoinPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string ParentPath(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

bool PathOfIDList(LPCITEMIDLIST list, std::string& path) {
  path = HomeDirectory();
  for (auto* item = ILIsEmpty(list) ? nullptr : list; item; item = ILGetNext(item)) {
    std::string name;
    uint8_t flags = 0;
    if (!ReadItemID(item, name, flags)) return false;
    // A computer item drops what was gathered so far: computer, then "etc", gives "/" and then
    // "/etc".
    path = (flags & ITEM_COMPUTER) ? std::string("/") : JoinPath(path, name);
  }
  return true;
}

bool ItemFlagsOf(const std::string& path, uint8_t& flags) {
  struct stat info {};
  // stat follows links; lstat then catches a link whose target is gone, so it still counts as an
  // existing item, though not as a folder.
  if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) return false;
  flags = S_ISDIR(info.st_mode) ? ITEM_FOLDER : 0;
  const auto slash = path.rfind('/');
  if (slash != std::string::npos && path.compare(slash + 1, 1, ".") == 0) flags |= ITEM_HIDDEN;
  return true;
}

LPITEMIDLIST RelativeIDListOf(const std::string& directory, const std::string& path) {
  // The closing slash keeps "/a/bc" from passing as something below "/a/b".
  const std::string prefix = JoinPath(directory, "");
  if (path != directory && path.compare(0, prefix.size(), prefix) != 0) return nullptr;
  LPITEMIDLIST list = ILCombine(nullptr, nullptr);
  std::string current = directory;
  size_t start = path == directory ? path.size() : prefix.size();
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    current = JoinPath(current, name);
    uint8_t flags = 0;
    LPITEMIDLIST item = ItemFlagsOf(current, flags) ? MakeItemIDList(name, flags) : nullptr;
    if (!item) {
      ILFree(list);
      return nullptr;
    }
    // ILCombine builds a new list, so both inputs are freed in every round.
    LPITEMIDLIST longer = ILCombine(list, item);
    ILFree(list);
    ILFree(item);
    list = longer;
    start = end + 1;
  }
  return list;
}

bool SHGetPathFromIDList(LPCITEMIDLIST list, String& path) {
  std::string utf8;
  path.clear();
  if (!list || !PathOfIDList(list, utf8)) return false;
  path = FileNameToString(utf8);
  return true;
}

LPITEMIDLIST SHParseFileSystemPath(const String& path) {
  if (path.empty()) return nullptr;
  const std::string full = StringToFileName(ExpandFileName(path));
  uint8_t flags = 0;
  if (!ItemFlagsOf(full, flags)) return nullptr;
  // Home is tried first, so a path below it never gets a computer item. With home "/home/me",
  // "/etc/fonts" becomes computer, "etc", "fonts".
  if (LPITEMIDLIST inHome = RelativeIDListOf(HomeDirectory(), full)) return inHome;
  LPITEMIDLIST computer = MakeItemIDList("", ITEM_COMPUTER | ITEM_FOLDER);
  LPITEMIDLIST below = RelativeIDListOf("/", full);
  LPITEMIDLIST list = below ? ILCombine(computer, below) : nullptr;
  ILFree(computer);
  ILFree(below);
  return list;
}
