#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>

#include "platform/rtl/Unicode.h"
#include "platform/win/FolderLock.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryStore.h"
#include "platform/rtl/FileReplace.h"
#include "platform/win/SyncObjs.h"
#include "platform/win/TextFold.h"

namespace {

using KeyPath = std::vector<String>;  // case-folded names from the root

struct OpenKeyEntry {
  HKEY root = nullptr;
  KeyPath path;
  DWORD access = 0;
};

struct Watcher {
  HKEY root = nullptr;
  KeyPath path;
  bool subtree = false;
  DWORD filter = 0;
  HANDLE event = nullptr;
};

struct RegistryState {
  std::string folder;  // empty: not loaded yet
  RegKey user;
  RegKey machine;
  RegKey empty;
  bool userWritable = true;
  std::string userStamp;  // the store file's version the tree was read from
  String problem;
  int userRefusal = 0;  // why the user's store takes no writes, as the system's error number
  TRegistrySaveFailure saveFailure;
  std::map<HKEY, OpenKeyEntry> handles;
  uintptr_t nextHandle = 0x1000;
  std::vector<Watcher> watchers;
  // Keys created since the last save: a new key is written with its first
  // value or when its handle closes, so a first start writes the store once.
  std::vector<KeyPath> unsavedKeys;
};

std::mutex gRegistryLock;

RegistryState& StateLocked() {
  static RegistryState state;
  return state;
}

std::string DefaultFolder() {
  if (const char* folder = std::getenv("KES_REGISTRY_DIR"); folder && *folder) return folder;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return std::string(config) + "/Tresilo";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.config/Tresilo";
}

void Report(RegistryState& state, const std::string& problem) {
  if (problem.empty()) return;
  std::cerr << problem << '\n';
  state.problem = Utf8ToString(problem);
}

std::string UserStorePath(const RegistryState& state) { return state.folder + "/registry.ini"; }

void LoadUserLocked(RegistryState& state) {
  std::string problem;
  state.userWritable = LoadRegistryFile(UserStorePath(state), state.user, problem, state.userStamp);
  const int loadError = errno;
  state.userRefusal = state.userWritable ? 0 : (loadError != 0 ? loadError : EIO);
  // A store that cannot be read is not read (nor reported) again until it changes.
  if (!state.userWritable) state.userStamp = StoreFileStamp(UserStorePath(state));
  Report(state, problem);
  // A read-only store stays as it is, as a read-only INI file does.
  if (state.userWritable && RefusesWrites(ReplaceTarget(UserStorePath(state)))) {
    state.userWritable = false;
    state.userRefusal = EACCES;
    Report(state, "The settings store " + UserStorePath(state) + " is read-only; settings will not be saved.");
  }
}

void LoadLocked(RegistryState& state, const std::string& folder) {
  state.folder = folder;
  state.problem.clear();
  state.saveFailure = {};
  state.unsavedKeys.clear();
  LoadUserLocked(state);
  std::string problem, stamp;
  LoadRegistryFile(folder + "/registry-machine.ini", state.machine, problem, stamp);
  Report(state, problem);
}

RegKey& CreatePath(RegKey& root, const KeyPath& path) {
  RegKey* key = &root;
  for (const String& name : path) {
    auto& slot = key->subKeys[FoldCase(name)];
    if (!slot) {
      slot = std::make_unique<RegKey>();
      slot->name = name;
    }
    key = slot.get();
  }
  return *key;
}

// Another process of the program wrote the store: take its version, so
// neither its changes nor ours are lost, and tell every watcher. A store that could not be
// written is read again once it changed or may be written again.
void RefreshIfChangedLocked(RegistryState& state) {
  const bool changed = StoreFileStamp(UserStorePath(state)) != state.userStamp;
  if (!changed && (state.userWritable || RefusesWrites(ReplaceTarget(UserStorePath(state))))) return;
  LoadUserLocked(state);
  for (const KeyPath& path : state.unsavedKeys) CreatePath(state.user, path);
  std::erase_if(state.watchers, [](const Watcher& watcher) {
    if (watcher.root != HKEY_CURRENT_USER) return false;
    SetEvent(watcher.event);
    return true;
  });
}

// The store loaded and up to date. A writer passes writerLock and holds the store's lock from
// this re-read to its save, so no other process saves in between; when the lock was not had
// in time the reason is reported and writerLock left empty.
RegistryState& LoadedLocked(std::optional<TFolderLock>* writerLock = nullptr) {
  RegistryState& state = StateLocked();
  if (state.folder.empty()) LoadLocked(state, DefaultFolder());
  if (writerLock) {
    std::error_code error;
    std::filesystem::create_directories(state.folder, error);
    // Through a link the store lives in its target's folder, where every other writer locks.
    writerLock->emplace(std::filesystem::path(ReplaceTarget(UserStorePath(state))).parent_path().string());
    if (const std::string refusal = (*writerLock)->Refusal(); !refusal.empty()) {
      Report(state, "The settings store " + UserStorePath(state) + " cannot be written (" + refusal + ").");
      state.saveFailure = TRegistrySaveFailure{Utf8ToString(UserStorePath(state)), EBUSY};
      writerLock->reset();
    }
  }
  RefreshIfChangedLocked(state);
  return state;
}

bool IsRoot(HKEY key) {
  return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT || key == HKEY_USERS;
}

RegKey& RootTree(RegistryState& state, HKEY root) {
  if (root == HKEY_CURRENT_USER) return state.user;
  if (root == HKEY_LOCAL_MACHINE) return state.machine;
  return state.empty;
}

bool Writable(const RegistryState& state, HKEY root) { return root == HKEY_CURRENT_USER && state.userWritable; }

// A write the store cannot take; one to the user's store is a save that failed.
LONG RefusedLocked(RegistryState& state, HKEY root) {
  if (root == HKEY_CURRENT_USER)
    state.saveFailure = TRegistrySaveFailure{Utf8ToString(UserStorePath(state)), state.userRefusal};
  return ERROR_ACCESS_DENIED;
}

// The root and path a handle stands for; false for an unknown handle.
bool Resolve(RegistryState& state, HKEY key, OpenKeyEntry& entry) {
  if (IsRoot(key)) {
    entry = OpenKeyEntry{key, {}, KEY_ALL_ACCESS};
    return true;
  }
  auto found = state.handles.find(key);
  if (found == state.handles.end()) return false;
  entry = found->second;
  return true;
}

bool AppendPath(const String& subKey, KeyPath& path) {
  size_t start = 0;
  while (start <= subKey.size()) {
    size_t end = subKey.find(u'\\', start);
    if (end == String::npos) end = subKey.size();
    String name = subKey.substr(start, end - start);
    for (char16_t ch : name)
      if (ch < 0x20) return false;
    if (!name.empty()) path.push_back(name);
    start = end + 1;
  }
  return true;
}

RegKey* Walk(RegKey& root, const KeyPath& path) {
  RegKey* key = &root;
  for (const String& name : path) {
    auto found = key->subKeys.find(FoldCase(name));
    if (found == key->subKeys.end()) return nullptr;
    key = found->second.get();
  }
  return key;
}

KeyPath Folded(const KeyPath& path) {
  KeyPath folded;
  for (const String& name : path) folded.push_back(FoldCase(name));
  return folded;
}

// The key a handle names, with its root; null when it is gone.
RegKey* KeyOf(RegistryState& state, HKEY key, OpenKeyEntry& entry, LONG& error) {
  if (!Resolve(state, key, entry)) {
    error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  RegKey* found = Walk(RootTree(state, entry.root), entry.path);
  error = found ? ERROR_SUCCESS : ERROR_KEY_DELETED;
  return found;
}

void NotifyLocked(RegistryState& state, HKEY root, const KeyPath& changedPath, DWORD kind) {
  KeyPath changed = Folded(changedPath);
  std::erase_if(state.watchers, [&](const Watcher& watcher) {
    if (watcher.root != root || !(watcher.filter & kind)) return false;
    if (changed.size() < watcher.path.size()) return false;
    if (!std::equal(watcher.path.begin(), watcher.path.end(), changed.begin())) return false;
    if (changed.size() > watcher.path.size() && !watcher.subtree) return false;
    SetEvent(watcher.event);
    return true;
  });
}

LONG SaveLocked(RegistryState& state) {
  std::string problem;
  const int error = SaveRegistryFile(UserStorePath(state), state.user, problem);
  state.saveFailure = TRegistrySaveFailure{Utf8ToString(UserStorePath(state)), error};
  if (error == 0) {
    state.userStamp = StoreFileStamp(UserStorePath(state));
    state.unsavedKeys.clear();
    return ERROR_SUCCESS;
  }
  Report(state, problem);
  // The tree goes back to what the store holds, so no read sees the change that was not saved.
  LoadUserLocked(state);
  for (const KeyPath& path : state.unsavedKeys) CreatePath(state.user, path);
  return ERROR_WRITE_FAULT;
}

HKEY NewHandleLocked(RegistryState& state, OpenKeyEntry entry) {
  HKEY handle = reinterpret_cast<HKEY>(state.nextHandle);
  state.nextHandle += 4;
  state.handles[handle] = std::move(entry);
  return handle;
}

// What a registry call works on: the loaded store, the root and path the
// handle stands for, and the key itself.
struct OpenedKey {
  RegistryState& state;
  OpenKeyEntry entry;
  RegKey& key;
};

// Runs a registry call on the key a handle names, under the lock with the store
// loaded and fresh (and locked for a call that writes); an unknown handle or a deleted
// key ends it with its error.
template <class Call>
LONG OnKey(HKEY key, Call call, bool writes = false) {
  std::lock_guard lock(gRegistryLock);
  std::optional<TFolderLock> storeLock;
  RegistryState& state = LoadedLocked(writes ? &storeLock : nullptr);
  if (writes && !storeLock) return ERROR_WRITE_FAULT;
  OpenKeyEntry entry;
  LONG error = ERROR_SUCCESS;
  RegKey* found = KeyOf(state, key, entry, error);
  if (!found) return error;
  OpenedKey opened{state, std::move(entry), *found};
  return call(opened);
}

// The same for the value writers, which need a key open for setting values.
template <class Call>
LONG OnWritableKey(HKEY key, Call call) {
  return OnKey(
      key,
      [&](OpenedKey& opened) -> LONG {
        if (!(opened.entry.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
        if (!Writable(opened.state, opened.entry.root)) return RefusedLocked(opened.state, opened.entry.root);
        return call(opened);
      },
      true);
}

}  // namespace

void SetRegistryFolder(const std::string& folder) {
  std::lock_guard lock(gRegistryLock);
  RegistryState& state = StateLocked();
  state.handles.clear();
  state.watchers.clear();
  LoadLocked(state, folder.empty() ? DefaultFolder() : folder);
}

String RegistryStoreProblem() {
  std::lock_guard lock(gRegistryLock);
  return LoadedLocked().problem;
}

TRegistrySaveFailure RegistrySaveFailure() {
  std::lock_guard lock(gRegistryLock);
  return StateLocked().saveFailure;
}

LONG RegOpenKeyEx(HKEY key, const String& subKey, DWORD, DWORD access, HKEY* result) {
  return OnKey(key, [&](OpenedKey& opened) -> LONG {
    auto& [state, entry, parent] = opened;
    if (!AppendPath(subKey, entry.path)) return ERROR_INVALID_PARAMETER;
    if (!Walk(RootTree(state, entry.root), entry.path)) return ERROR_FILE_NOT_FOUND;
    if ((access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) && !Writable(state, entry.root)) return ERROR_ACCESS_DENIED;
    entry.access = access;
    *result = NewHandleLocked(state, std::move(entry));
    return ERROR_SUCCESS;
  });
}

LONG RegCreateKeyEx(HKEY key, const String& subKey, DWORD, const String&, DWORD, DWORD access, void*, HKEY* result,
                    DWORD* disposition) {
  return OnKey(
      key,
      [&](OpenedKey& opened) -> LONG {
        auto& [state, entry, start] = opened;
        if (!Writable(state, entry.root)) return RefusedLocked(state, entry.root);
        KeyPath added;
        // The store would not read a deeper key back.
        if (!AppendPath(subKey, added) || entry.path.size() + added.size() > kMaxKeyDepth)
          return ERROR_INVALID_PARAMETER;
        RegKey* parent = &start;
        bool created = false;
        for (const String& name : added) {
          auto& slot = parent->subKeys[FoldCase(name)];
          if (!slot) {
            slot = std::make_unique<RegKey>();
            slot->name = name;
            if (!created) NotifyLocked(state, entry.root, entry.path, REG_NOTIFY_CHANGE_NAME);
            created = true;
          }
          parent = slot.get();
          entry.path.push_back(name);
        }
        if (created) state.unsavedKeys.push_back(entry.path);
        if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        entry.access = access;
        *result = NewHandleLocked(state, std::move(entry));
        return ERROR_SUCCESS;
      },
      true);
}

LONG RegCloseKey(HKEY key) {
  std::lock_guard lock(gRegistryLock);
  if (IsRoot(key)) return ERROR_SUCCESS;
  RegistryState& state = StateLocked();
  if (!state.handles.erase(key)) return ERROR_INVALID_HANDLE;
  if (state.unsavedKeys.empty()) return ERROR_SUCCESS;
  std::optional<TFolderLock> storeLock;
  RegistryState& loaded = LoadedLocked(&storeLock);
  return storeLock ? SaveLocked(loaded) : ERROR_WRITE_FAULT;
}

LONG RegQueryValueEx(HKEY key, const String& valueName, DWORD*, DWORD* type, Byte* data, DWORD* size) {
  return OnKey(key, [&](OpenedKey& opened) -> LONG {
    auto found = opened.key.values.find(FoldCase(valueName));
    if (found == opened.key.values.end()) return ERROR_FILE_NOT_FOUND;
    const RegValue& value = found->second;
    if (type) *type = value.type;
    if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    DWORD needed = static_cast<DWORD>(value.data.size());
    DWORD room = *size;
    *size = needed;
    if (!data) return ERROR_SUCCESS;
    if (room < needed) return ERROR_MORE_DATA;
    if (needed > 0) std::memcpy(data, value.data.data(), needed);
    return ERROR_SUCCESS;
  });
}

LONG RegSetValueEx(HKEY key, const String& valueName, DWORD, DWORD type, const Byte* data, DWORD size) {
  return OnWritableKey(key, [&](OpenedKey& opened) {
    RegValue value{valueName, type, TBytes(data, data + (data ? size : 0))};
    opened.key.values[FoldCase(valueName)] = std::move(value);
    NotifyLocked(opened.state, opened.entry.root, opened.entry.path, REG_NOTIFY_CHANGE_LAST_SET);
    return SaveLocked(opened.state);
  });
}

LONG RegDeleteValue(HKEY key, const String& valueName) {
  return OnWritableKey(key, [&](OpenedKey& opened) -> LONG {
    if (opened.key.values.erase(FoldCase(valueName)) == 0) return ERROR_FILE_NOT_FOUND;
    NotifyLocked(opened.state, opened.entry.root, opened.entry.path, REG_NOTIFY_CHANGE_LAST_SET);
    return SaveLocked(opened.state);
  });
}

LONG RegDeleteKey(HKEY key, const String& subKey) {
  return OnKey(
      key,
      [&](OpenedKey& opened) -> LONG {
        auto& [state, entry, start] = opened;
        if (!Writable(state, entry.root)) return RefusedLocked(state, entry.root);
        KeyPath path = entry.path;
        if (!AppendPath(subKey, path) || path.size() == entry.path.size()) return ERROR_INVALID_PARAMETER;
        KeyPath parentPath(path.begin(), path.end() - 1);
        RegKey* parent = Walk(RootTree(state, entry.root), parentPath);
        if (!parent) return ERROR_FILE_NOT_FOUND;
        auto found = parent->subKeys.find(FoldCase(path.back()));
        if (found == parent->subKeys.end()) return ERROR_FILE_NOT_FOUND;
        if (!found->second->subKeys.empty()) return ERROR_ACCESS_DENIED;
        parent->subKeys.erase(found);
        NotifyLocked(state, entry.root, parentPath, REG_NOTIFY_CHANGE_NAME);
        return SaveLocked(state);
      },
      true);
}

LONG RegEnumKeyEx(HKEY key, DWORD index, String& name) {
  return OnKey(key, [&](OpenedKey& opened) -> LONG {
    if (index >= opened.key.subKeys.size()) return ERROR_NO_MORE_ITEMS;
    name = std::next(opened.key.subKeys.begin(), index)->second->name;
    return ERROR_SUCCESS;
  });
}

LONG RegEnumValue(HKEY key, DWORD index, String& name, DWORD* type) {
  return OnKey(key, [&](OpenedKey& opened) -> LONG {
    if (index >= opened.key.values.size()) return ERROR_NO_MORE_ITEMS;
    const RegValue& value = std::next(opened.key.values.begin(), index)->second;
    name = value.name;
    if (type) *type = value.type;
    return ERROR_SUCCESS;
  });
}

LONG RegNotifyChangeKeyValue(HKEY key, BOOL watchSubtree, DWORD notifyFilter, HANDLE event, BOOL asynchronous) {
  // Only the signalling form: nothing in this program blocks in a watch.
  if (!asynchronous || !event) return ERROR_INVALID_PARAMETER;
  return OnKey(key, [&](OpenedKey& opened) -> LONG {
    const OpenKeyEntry& entry = opened.entry;
    opened.state.watchers.push_back(
        Watcher{entry.root, Folded(entry.path), watchSubtree != FALSE, notifyFilter, event});
    return ERROR_SUCCESS;
  });
}
