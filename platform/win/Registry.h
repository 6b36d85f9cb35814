#pragma once
// The registry: keys, typed values, change notification, and TRegistry.
//
// HKEY_CURRENT_USER lives in a per-user store file, registry.ini in
// $KES_REGISTRY_DIR, else $XDG_CONFIG_HOME/Tresilo, else ~/.config/Tresilo.
// Every change is written at once, to a temporary file renamed over the
// store, so a crash never leaves half a store. A damaged store is renamed
// aside (never overwritten), reported, and the program goes on with an empty
// one. A store written meanwhile by another process of the program is read
// again before the next call, so changes of both survive (two writes at the
// very same moment may still race). HKEY_LOCAL_MACHINE is read-only here: it holds what registry-machine.ini
// in the same folder gives, if anything. Key and value names compare ignoring
// case; '\' separates keys.
#include <vector>

#include "platform/rtl/RtlTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t{0x80000000});
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(uintptr_t{0x80000002});
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(uintptr_t{0x80000003});

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_NOTIFY = 0x0010;
constexpr DWORD KEY_READ = 0x00020019;
constexpr DWORD KEY_WRITE = 0x00020006;
constexpr DWORD KEY_ALL_ACCESS = 0x000F003F;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr DWORD REG_NOTIFY_CHANGE_NAME = 0x1;
constexpr DWORD REG_NOTIFY_CHANGE_ATTRIBUTES = 0x2;
constexpr DWORD REG_NOTIFY_CHANGE_LAST_SET = 0x4;
constexpr DWORD REG_NOTIFY_CHANGE_SECURITY = 0x8;

constexpr LONG ERROR_WRITE_FAULT = 29;

// The functions return ERROR_SUCCESS or an error code.
LONG RegOpenKeyEx(HKEY key, const String& subKey, DWORD options, DWORD access, HKEY* result);
LONG RegCreateKeyEx(HKEY key, const String& subKey, DWORD reserved, const String& className, DWORD options,
                    DWORD access, void* securityAttributes, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
// With data null, *size receives the size; too small a buffer gives
// ERROR_MORE_DATA and the needed size.
LONG RegQueryValueEx(HKEY key, const String& valueName, DWORD* reserved, DWORD* type, Byte* data, DWORD* size);
LONG RegSetValueEx(HKEY key, const String& valueName, DWORD reserved, DWORD type, const Byte* data, DWORD size);
LONG RegDeleteValue(HKEY key, const String& valueName);
// Deletes a key that has no sub-keys.
LONG RegDeleteKey(HKEY key, const String& subKey);
LONG RegEnumKeyEx(HKEY key, DWORD index, String& name);
LONG RegEnumValue(HKEY key, DWORD index, String& name, DWORD* type);
// Signals event once at the next matching change under the key; with
// watchSubtree also below it. Changes made by this process only.
LONG RegNotifyChangeKeyValue(HKEY key, BOOL watchSubtree, DWORD notifyFilter, HANDLE event, BOOL asynchronous);

// Points the store at another folder (tests) and reloads it from there, as a
// new process would. An empty folder means the default above.
void SetRegistryFolder(const std::string& folder);
// The report of the last damaged or unreadable store, empty when all is well.
String RegistryStoreProblem();

// The user's store file and why its last save failed or was refused, as the system's error
// number; Error is 0 when no save failed since the last that succeeded.
struct TRegistrySaveFailure {
  String FileName;
  int Error = 0;
};
TRegistrySaveFailure RegistrySaveFailure();

KES_DECLARE_EXCEPTION(ERegistryException, Exception)

enum TRegDataType : uint8_t { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  int DataSize = 0;
};

class TRegistry {
 public:
  explicit TRegistry(DWORD access = KEY_ALL_ACCESS);
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  ~TRegistry();

  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY value);
  HKEY CurrentKey() const { return FCurrentKey; }
  const String& CurrentPath() const { return FCurrentPath; }
  DWORD Access() const { return FAccess; }
  void SetAccess(DWORD value) { FAccess = value; }

  // A key starting with '\' is taken from the root, else from the current key.
  bool OpenKey(const String& key, bool canCreate);
  bool OpenKeyReadOnly(const String& key);
  void CloseKey();
  bool CreateKey(const String& key);
  // Deletes the key with everything below it.
  bool DeleteKey(const String& key);
  bool KeyExists(const String& key);
  bool HasSubKeys();
  std::vector<String> GetKeyNames();
  std::vector<String> GetValueNames();

  bool ValueExists(const String& name);
  bool DeleteValue(const String& name);
  bool GetDataInfo(const String& name, TRegDataInfo& info);
  // -1 when the value does not exist.
  int GetDataSize(const String& name);
  TRegDataType GetDataType(const String& name);

  // A missing value reads as ""; another type raises ERegistryException.
  String ReadString(const String& name);
  String ReadExpandString(const String& name);
  // Missing values and other types raise ERegistryException.
  int ReadInteger(const String& name);
  bool ReadBool(const String& name);
  // Returns the size read; 0 for a missing value. Another type or a value
  // larger than bufferSize raises ERegistryException.
  int ReadBinaryData(const String& name, void* buffer, int bufferSize);

  // A failed write raises ERegistryException.
  void WriteString(const String& name, const String& value);
  void WriteExpandString(const String& name, const String& value);
  void WriteInteger(const String& name, int value);
  void WriteBool(const String& name, bool value);
  void WriteBinaryData(const String& name, const void* buffer, int bufferSize);

 private:
  HKEY BaseKeyFor(const String& key) const;
  void ChangeKey(HKEY key, const String& path);
  TRegDataType ReadData(const String& name, TBytes& data);
  void WriteData(const String& name, DWORD type, const Byte* data, size_t size);

  HKEY FRootKey = HKEY_CURRENT_USER;
  HKEY FCurrentKey = nullptr;
  String FCurrentPath;
  DWORD FAccess;
};
