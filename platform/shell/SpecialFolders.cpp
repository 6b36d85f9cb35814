/*
 * Maps CSIDL numbers to paths and hands them out either as item lists or as text. Both public
 * functions go through one lookup, where an empty path means that the folder has no counterpart.
 * User folders come from the XDG settings, read again at each call, with fixed names under home as
 * the fallback.
 */
#include "platform/shell/SpecialFolders.h"

#include <cstdlib>
#include <fstream>

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellFolders.h"
#include "platform/shell/ShellInternal.h"

namespace {

// A relative or empty value counts as unset; only one starting with "/" is taken.
std::string EnvironmentOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value == '/' ? std::string(value) : fallback;
}

std::string ConfigHome() { return EnvironmentOr("XDG_CONFIG_HOME", HomeDirectory() + "/.config"); }
std::string DataHome() { return EnvironmentOr("XDG_DATA_HOME", HomeDirectory() + "/.local/share"); }

// A user directory from user-dirs.dirs (XDG_<key>_DIR="$HOME/..."), else home/fallbackName.
std::string UserDirectory(const std::string& key, const std::string& fallbackName) {
  // A file that cannot be opened yields no lines, so the fallback name is used.
  std::ifstream file(ConfigHome() + "/user-dirs.dirs");
  const std::string prefix = "XDG_" + key + "_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    if (line.compare(0, prefix.size(), prefix) != 0 || line.back() != '"') continue;
    // With key MUSIC and home "/home/me", the line XDG_MUSIC_DIR="$HOME/Music" gives $HOME/Music
    // here and "/home/me/Music" after the next step. A value that is still not absolute is passed
    // over and the search goes on.
    std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (value.compare(0, 5, "$HOME") == 0) value = HomeDirectory() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return JoinPath(HomeDirectory(), fallbackName);
}

// The path of a special folder; "" when it has no counterpart.
std::string SpecialFolderPath(int folder) {
  // Only the low byte picks the folder; higher bits are ignored.
  switch (folder & 0xFF) {
    case CSIDL_DESKTOP:
    case CSIDL_PROFILE: return HomeDirectory();
    case CSIDL_DRIVES: return "/";
    case CSIDL_PERSONAL: return UserDirectory("DOCUMENTS", "Documents");
    case CSIDL_DESKTOPDIRECTORY: return UserDirectory("DESKTOP", "Desktop");
    case CSIDL_MYMUSIC: return UserDirectory("MUSIC", "Music");
    case CSIDL_MYVIDEO: return UserDirectory("VIDEOS", "Videos");
    case CSIDL_MYPICTURES: return UserDirectory("PICTURES", "Pictures");
    case CSIDL_TEMPLATES: return UserDirectory("TEMPLATES", "Templates");
    case CSIDL_APPDATA: return ConfigHome();
    case CSIDL_LOCAL_APPDATA: return DataHome();
    case CSIDL_FONTS: return DataHome() + "/fonts";
    default: return std::string();
  }
}

}  // namespace

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list) {
  if (!list) return E_INVALIDARG;
  *list = nullptr;
  // The desktop is the empty list, made without looking at the disk.
  if ((folder & 0xFF) == CSIDL_DESKTOP) {
    *list = ILCombine(nullptr, nullptr);
    return S_OK;
  }
  const std::string path = SpecialFolderPath(folder);
  if (path.empty()) return E_INVALIDARG;
  *list = SHParseFileSystemPath(FileNameToString(path));
  return *list ? S_OK : E_INVALIDARG;
}

bool SHGetSpecialFolderPath(HWND, String& path, int folder, bool create) {
  const std::string found = SpecialFolderPath(folder);
  // The path is filled in even when the answer is false because the folder is missing.
  path = FileNameToString(found);
  if (found.empty()) return false;
  return DirectoryExists(path) || (create && ForceDirectories(path));
}
