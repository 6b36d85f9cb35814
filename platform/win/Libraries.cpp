/*
 * Loads libraries through dlopen and keeps track of them by name and handle. LoadLibrary and
 * GetModuleHandle turn a file name into the same kind of folded key; gByName leads from the key to
 * a handle, and gModules from the handle to the module it owns. Both maps are guarded by
 * gModulesLock and have to change together. Built-in modules sit in the same maps with a table of
 * exports in place of a library.
 */
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <unistd.h>

#include "platform/rtl/Unicode.h"
#include "platform/win/Environment.h"
#include "platform/win/Libraries.h"
#include "platform/win/TextFold.h"

namespace {

namespace fs = std::filesystem;

struct LoadedModule {
  void* library = nullptr;  // null for a built-in module
  std::map<std::string, FARPROC> exports;
  String key;  // the folded name or path it was found by
  std::string path;
  int references = 0;
};

std::mutex gModulesLock;
std::map<HMODULE, std::unique_ptr<LoadedModule>> gModules;
std::map<String, HMODULE> gByName;

std::string ToNativePath(const String& fileName) {
  std::string path = StringToUtf8(fileName);
  // Later steps recognize a folder by '/', so a path written with backslashes has to be converted
  // first.
  for (char& ch : path)
    if (ch == '\\') ch = '/';
  return path;
}

bool HasFolder(const std::string& path) { return path.find('/') != std::string::npos; }

// The program folder's entry matching name ignoring case, or "".
std::string FindInProgramFolder(const std::string& name) {
  std::error_code error;
  String wanted = FoldCase(Utf8ToString(name));
  // With the error argument, a folder that cannot be opened gives an empty walk instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(ProgramFolder(), error))
    if (FoldCase(Utf8ToString(entry.path().filename().string())) == wanted) return entry.path().string();
  return "";
}

HMODULE AddModuleLocked(std::unique_ptr<LoadedModule> module) {
  // The module's address serves as its handle; it stays the same when the unique_ptr moves into
  // the map. The key must be read before that move.
  HMODULE handle = reinterpret_cast<HMODULE>(module.get());
  gByName[module->key] = handle;
  gModules[handle] = std::move(module);
  return handle;
}

HMODULE FindLoadedLocked(const String& key) {
  auto found = gByName.find(key);
  return found == gByName.end() ? nullptr : found->second;
}

void* OpenLibrary(const std::string& nativeName, std::string& path) {
  std::string candidate = HasFolder(nativeName) ? nativeName : FindInProgramFolder(nativeName);
  // Without a match the bare name goes to dlopen, which then searches the system's library
  // folders.
  if (candidate.empty()) candidate = nativeName;
  // RTLD_NOW makes unresolved functions fail here and not at a later call; RTLD_LOCAL keeps the
  // library's symbols out of the lookup for others.
  void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // A bare name has no location to check, so its failure is reported as not found.
    bool exists = HasFolder(candidate) && fs::exists(candidate);
    SetLastError(exists ? ERROR_BAD_FORMAT : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  path = HasFolder(candidate) ? fs::absolute(candidate).string() : candidate;
  return library;
}

}  // namespace

std::string ProgramFolder() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path().string();
}

void RegisterBuiltinModule(const String& fileName, std::vector<std::pair<std::string, FARPROC>> exports) {
  auto module = std::make_unique<LoadedModule>();
  module->key = FoldCase(fileName);
  module->exports.insert(exports.begin(), exports.end());
  std::lock_guard lock(gModulesLock);
  // Registering a name again discards the module held under it; AddModuleLocked then points the
  // name at the new one.
  if (HMODULE existing = FindLoadedLocked(module->key)) gModules.erase(existing);
  AddModuleLocked(std::move(module));
}

HMODULE LoadLibrary(const String& fileName) {
  if (IsLibraryAbsent(fileName)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string nativeName = ToNativePath(fileName);
  // Paths with a folder are made absolute first, so the same file given relatively and in full
  // shares one entry. In the folder /opt, lib\a.so becomes /opt/lib/a.so before folding.
  String key = FoldCase(Utf8ToString(HasFolder(nativeName) ? fs::absolute(nativeName).string() : nativeName));
  std::lock_guard lock(gModulesLock);
  if (HMODULE loaded = FindLoadedLocked(key)) {
    ++gModules[loaded]->references;
    return loaded;
  }
  auto module = std::make_unique<LoadedModule>();
  module->library = OpenLibrary(nativeName, module->path);
  // OpenLibrary has already set the error code.
  if (!module->library) return nullptr;
  module->key = key;
  module->references = 1;
  return AddModuleLocked(std::move(module));
}

HMODULE GetModuleHandle(const String& fileName) {
  std::string nativeName = ToNativePath(fileName);
  String key = FoldCase(Utf8ToString(HasFolder(nativeName) ? fs::absolute(nativeName).string() : nativeName));
  std::lock_guard lock(gModulesLock);
  // The reference count is not raised, so this handle must not be paired with a FreeLibrary.
  HMODULE found = FindLoadedLocked(key);
  if (!found) SetLastError(ERROR_MOD_NOT_FOUND);
  return found;
}

FARPROC GetProcAddress(HMODULE module, const std::string& procName) {
  std::lock_guard lock(gModulesLock);
  auto found = gModules.find(module);
  if (found == gModules.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  LoadedModule& loaded = *found->second;
  FARPROC proc = nullptr;
  if (loaded.library) {
    proc = reinterpret_cast<FARPROC>(dlsym(loaded.library, procName.c_str()));
  } else if (auto entry = loaded.exports.find(procName); entry != loaded.exports.end()) {
    proc = entry->second;
  }
  if (!proc) SetLastError(ERROR_PROC_NOT_FOUND);
  return proc;
}

BOOL FreeLibrary(HMODULE module) {
  std::lock_guard lock(gModulesLock);
  auto found = gModules.find(module);
  if (found == gModules.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  LoadedModule& loaded = *found->second;
  // A built-in module stays registered. A library loaded twice has a count of 2: the first call
  // leaves 1 and returns here, the second reaches 0 and closes it.
  if (!loaded.library || --loaded.references > 0) return TRUE;
  dlclose(loaded.library);
  // The name goes first, because loaded refers into the module that the next erase destroys.
  gByName.erase(loaded.key);
  gModules.erase(found);
  return TRUE;
}

String GetModuleFileName(HMODULE module) {
  if (!module) {
    std::error_code error;
    return Utf8ToString(fs::read_symlink("/proc/self/exe", error).string());
  }
  std::lock_guard lock(gModulesLock);
  auto found = gModules.find(module);
  // A built-in module has no path, so it gives an empty string just as an unknown handle does.
  return found == gModules.end() ? String() : Utf8ToString(found->second->path);
}
