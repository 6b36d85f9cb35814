// The library's temporary folder: private to the user. It lies under
// $XDG_RUNTIME_DIR when that is the user's own private folder, else in the
// system's temporary folder under a name with the user id. A folder found
// there is used only when lstat shows a real folder (no link) of this user
// that no one else may enter; one planted by another user, open to others or
// a link is left alone and a fresh folder is made with mkdtemp instead.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

bool MakePrivateFolder(const std::string& path) {
  return (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && IsPrivateFolder(path);
}

std::string BaseFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  std::string folder = value && *value ? value : fallback;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string ProgramName() {
  const String path = ExecutablePath();
  return WideStrToUtf8(WithoutExtension(path.substr(path.rfind(u'/') + 1)));
}

// The folder of this program and user that persists between runs, so that a
// start can empty what an earlier run left; empty when none can be trusted.
std::string SteadyFolder() {
  const std::string runtime = BaseFolder("XDG_RUNTIME_DIR", "");
  if (!runtime.empty() && IsPrivateFolder(runtime)) {
    const std::string folder = runtime + "/" + ProgramName() + ".kovExcept";
    if (MakePrivateFolder(folder)) return folder;
  }
  const std::string folder =
      BaseFolder("TMPDIR", "/tmp") + "/" + ProgramName() + ".kovExcept-" + std::to_string(geteuid());
  return MakePrivateFolder(folder) ? folder : std::string();
}

std::string FreshFolder() {
  std::string pattern = BaseFolder("TMPDIR", "/tmp") + "/" + ProgramName() + ".kovExcept-XXXXXX";
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

struct TFreshFolder {
  std::mutex lock;
  std::string path;
};

TFreshFolder& Fresh() {
  static auto* fresh = new TFreshFolder;  // never destroyed: faults after main use it
  return *fresh;
}

// The steady folder when it can be trusted, else this process's fresh one,
// made once and again only when it is no longer private.
std::string PrivateTempFolder() {
  const std::string steady = SteadyFolder();
  if (!steady.empty()) return steady;
  TFreshFolder& fresh = Fresh();
  std::lock_guard guard(fresh.lock);
  if (fresh.path.empty() || !IsPrivateFolder(fresh.path)) fresh.path = FreshFolder();
  return fresh.path;
}

}  // namespace

String LibraryTempFolder() {
  const std::string folder = PrivateTempFolder();
  return folder.empty() ? String() : Utf8ToWideStr(folder + "/");
}

namespace {

// The desktop's mail program is handed the report and screenshot by their paths in this folder and
// may read them only when the person sends the mail, which can be hours after the crash; another
// instance of the program shares the folder too. A file younger than a day may still be wanted.
constexpr time_t kLeftOverAge = 24 * 60 * 60;

// A link (the library makes none) goes at once, a file once nobody can still want it.
bool IsLeftOver(const std::string& path, time_t now) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return S_ISLNK(info.st_mode) || now - info.st_mtime >= kLeftOverAge;
}

}  // namespace

void EmptyLibraryTempFolder() {
  const std::string folder = PrivateTempFolder();
  if (folder.empty()) return;
  const time_t now = time(nullptr);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (IsLeftOver(entry.path().string(), now)) std::filesystem::remove(entry.path(), error);
  rmdir(folder.c_str());  // made again when needed; one still holding files stays
}
