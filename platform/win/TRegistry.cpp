/*
 * Wraps the registry calls in an object that holds one root key and at most one open current key.
 * OpenKey resolves a name against one of the two and makes the result current, and the value
 * methods then work on that current key. Reads go through ReadData, which fetches raw bytes and
 * their type for the typed readers to check and convert; writes go through WriteData. Opening,
 * probing and deleting report failure by their result, while CreateKey, ReadData and WriteData
 * raise ERegistryException.
 */
#include <cstring>

#include "platform/win/Registry.h"

namespace {

TRegDataType DataTypeOf(DWORD type) {
  switch (type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    default: return rdUnknown;
  }
}

// The format must contain %s: without it find gives npos and replace throws std::out_of_range
// instead of the registry exception. The first %s alone is filled in.
[[noreturn]] void RaiseWithName(const char16_t* format, const String& name) {
  String message(format);
  message.replace(message.find(u"%s"), 2, name);
  throw ERegistryException(message);
}

[[noreturn]] void ReadError(const String& name) { RaiseWithName(u"Invalid data type for '%s'", name); }

// Works for data with or without a terminator. The 8 bytes WriteString stores for "abc" become 4
// characters, cut at the zero at index 3. An odd last byte is dropped, so 7 bytes give 3
// characters.
String TextOf(const TBytes& data) {
  String text(data.size() / 2, u'\0');
  std::memcpy(text.data(), data.data(), text.size() * 2);
  size_t end = text.find(u'\0');
  if (end != String::npos) text.resize(end);
  return text;
}

}  // namespace

TRegistry::TRegistry(DWORD access) : FAccess(access) {}

TRegistry::~TRegistry() { CloseKey(); }

// The current key belongs to the old root, so a real change closes it. Setting the same root again
// leaves it open.
void TRegistry::SetRootKey(HKEY value) {
  if (value == FRootKey) return;
  CloseKey();
  FRootKey = value;
}

// May be called with no key open; ChangeKey, SetRootKey and the destructor rely on that.
void TRegistry::CloseKey() {
  if (FCurrentKey) RegCloseKey(FCurrentKey);
  FCurrentKey = nullptr;
  FCurrentPath.clear();
}

// A name with a leading backslash starts at the root key; any other name starts at the current
// key, or at the root while none is open.
HKEY TRegistry::BaseKeyFor(const String& key) const {
  bool relative = key.empty() || key.front() != u'\\';
  return relative && FCurrentKey ? FCurrentKey : FRootKey;
}

// Takes ownership of key. The path must not be a reference to FCurrentPath, since CloseKey clears
// that before it is copied.
void TRegistry::ChangeKey(HKEY key, const String& path) {
  CloseKey();
  FCurrentKey = key;
  FCurrentPath = path;
}

// The new key is opened before ChangeKey closes the old one, because a relative name needs the old
// handle as its base. On failure the old key therefore stays current.
bool TRegistry::OpenKey(const String& key, bool canCreate) {
  bool relative = key.empty() || key.front() != u'\\';
  HKEY opened = nullptr;
  LONG result = canCreate ? RegCreateKeyEx(BaseKeyFor(key), key, 0, u"", 0, FAccess, nullptr, &opened, nullptr)
                          : RegOpenKeyEx(BaseKeyFor(key), key, 0, FAccess, &opened);
  if (result != ERROR_SUCCESS) return false;
  // With "Software" current, "App" gives the path "Software\App"; "\Software\App" gives the same,
  // its leading backslash removed.
  String path = key;
  if (!relative) path.erase(0, 1);
  if (relative && !FCurrentPath.empty()) path = FCurrentPath + u"\\" + key;
  ChangeKey(opened, path);
  return true;
}

// After success FAccess stays KEY_READ, so later OpenKey and CreateKey calls on this object ask
// for read access too. A failure restores the former access.
bool TRegistry::OpenKeyReadOnly(const String& key) {
  DWORD saved = FAccess;
  FAccess = KEY_READ;
  bool opened = OpenKey(key, false);
  if (!opened) FAccess = saved;
  return opened;
}

// Leaves the current key as it was: the new key's handle is closed at once. Failure raises, so the
// result is never false.
bool TRegistry::CreateKey(const String& key) {
  HKEY created = nullptr;
  if (RegCreateKeyEx(BaseKeyFor(key), key, 0, u"", 0, FAccess, nullptr, &created, nullptr) != ERROR_SUCCESS)
    RaiseWithName(u"Failed to create key %s", key);
  RegCloseKey(created);
  return true;
}

// Deletes the subkeys first, depth first, then the key itself. A missing key gives false.
bool TRegistry::DeleteKey(const String& key) {
  HKEY base = BaseKeyFor(key);
  HKEY target = nullptr;
  if (RegOpenKeyEx(base, key, 0, KEY_ALL_ACCESS, &target) != ERROR_SUCCESS) return false;
  String child;
  // Index 0 is asked each time because deleting a child moves the next one into its place;
  // counting upwards would skip children.
  while (RegEnumKeyEx(target, 0, child) == ERROR_SUCCESS) {
    TRegistry inner(KEY_ALL_ACCESS);
    // The inner object borrows target as its current key, so the child's name is resolved under
    // it. It must be cleared again before inner is destroyed, or its destructor would close the
    // handle this loop still uses.
    inner.FCurrentKey = target;
    bool deleted = inner.DeleteKey(child);
    inner.FCurrentKey = nullptr;
    // A child that can't be deleted would come back at index 0 for ever, so the loop gives up.
    if (!deleted) break;
  }
  RegCloseKey(target);
  return RegDeleteKey(base, key) == ERROR_SUCCESS;
}

// Probes with KEY_READ whatever FAccess is, and leaves the current key alone.
bool TRegistry::KeyExists(const String& key) {
  HKEY probe = nullptr;
  if (RegOpenKeyEx(BaseKeyFor(key), key, 0, KEY_READ, &probe) != ERROR_SUCCESS) return false;
  RegCloseKey(probe);
  return true;
}

bool TRegistry::HasSubKeys() {
  String ignored;
  return RegEnumKeyEx(FCurrentKey, 0, ignored) == ERROR_SUCCESS;
}

std::vector<String> TRegistry::GetKeyNames() {
  std::vector<String> names;
  String name;
  for (DWORD i = 0; RegEnumKeyEx(FCurrentKey, i, name) == ERROR_SUCCESS; ++i) names.push_back(name);
  return names;
}

std::vector<String> TRegistry::GetValueNames() {
  std::vector<String> names;
  String name;
  for (DWORD i = 0; RegEnumValue(FCurrentKey, i, name, nullptr) == ERROR_SUCCESS; ++i) names.push_back(name);
  return names;
}

bool TRegistry::ValueExists(const String& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info);
}

bool TRegistry::DeleteValue(const String& name) { return RegDeleteValue(FCurrentKey, name) == ERROR_SUCCESS; }

// Passing no buffer asks for type and size alone. The record is reset first, so after a failed
// query GetDataType returns the default type of an empty record.
bool TRegistry::GetDataInfo(const String& name, TRegDataInfo& info) {
  DWORD type = 0;
  DWORD size = 0;
  info = TRegDataInfo{};
  if (RegQueryValueEx(FCurrentKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  info.RegData = DataTypeOf(type);
  info.DataSize = static_cast<int>(size);
  return true;
}

// Gives -1 for a missing value, which tells it from an empty one with size 0.
int TRegistry::GetDataSize(const String& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.DataSize : -1;
}

TRegDataType TRegistry::GetDataType(const String& name) {
  TRegDataInfo info;
  GetDataInfo(name, info);
  return info.RegData;
}

// Another process of the program may make the value longer between asking its size and reading
// it: it is then asked again.
TRegDataType TRegistry::ReadData(const String& name, TBytes& data) {
  DWORD type = 0;
  // Starts as "more data" so that the loop body runs at least once.
  LONG result = ERROR_MORE_DATA;
  while (result == ERROR_MORE_DATA) {
    DWORD size = 0;
    if (RegQueryValueEx(FCurrentKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      RaiseWithName(u"Failed to get data for '%s'", name);
    // One byte over, so an empty value is still read into a buffer and its growth told.
    data.resize(size + 1);
    result = RegQueryValueEx(FCurrentKey, name, nullptr, &type, data.data(), &size);
    // Cuts off the spare byte, and more if the value became shorter since its size was asked.
    if (result == ERROR_SUCCESS) data.resize(size);
  }
  if (result != ERROR_SUCCESS) RaiseWithName(u"Failed to get data for '%s'", name);
  return DataTypeOf(type);
}

// A missing or empty value reads as an empty string without an exception, whatever its type; a
// value with data must be one of the two string types.
String TRegistry::ReadString(const String& name) {
  if (GetDataSize(name) <= 0) return String();
  TBytes data;
  TRegDataType type = ReadData(name, data);
  if (type != rdString && type != rdExpandString) ReadError(name);
  return TextOf(data);
}

// The text comes back as stored: references such as %PATH% are not replaced here.
String TRegistry::ReadExpandString(const String& name) { return ReadString(name); }

// Unlike ReadString, this raises for a missing value, and also for an integer value that is not
// exactly 4 bytes long.
int TRegistry::ReadInteger(const String& name) {
  TBytes data;
  if (ReadData(name, data) != rdInteger || data.size() != 4) ReadError(name);
  int32_t value = 0;
  std::memcpy(&value, data.data(), 4);
  return value;
}

bool TRegistry::ReadBool(const String& name) { return ReadInteger(name) != 0; }

// A missing value gives 0 and leaves the buffer untouched. Strings and integers are refused, and
// so is a value larger than the buffer, with the same exception.
int TRegistry::ReadBinaryData(const String& name, void* buffer, int bufferSize) {
  TRegDataInfo info;
  if (!GetDataInfo(name, info)) return 0;
  if ((info.RegData != rdBinary && info.RegData != rdUnknown) || info.DataSize > bufferSize) ReadError(name);
  TBytes data;
  ReadData(name, data);
  // An empty vector's data() may be null, which memcpy must not be given.
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  return static_cast<int>(data.size());
}

void TRegistry::WriteData(const String& name, DWORD type, const Byte* data, size_t size) {
  if (RegSetValueEx(FCurrentKey, name, 0, type, data, static_cast<DWORD>(size)) != ERROR_SUCCESS)
    RaiseWithName(u"Failed to set data for '%s'", name);
}

// The size is in bytes and counts the terminating zero: "abc" is stored as (3 + 1) * 2 = 8 bytes.
void TRegistry::WriteString(const String& name, const String& value) {
  WriteData(name, REG_SZ, reinterpret_cast<const Byte*>(value.c_str()), (value.size() + 1) * 2);
}

void TRegistry::WriteExpandString(const String& name, const String& value) {
  WriteData(name, REG_EXPAND_SZ, reinterpret_cast<const Byte*>(value.c_str()), (value.size() + 1) * 2);
}

void TRegistry::WriteInteger(const String& name, int value) {
  int32_t dword = value;
  WriteData(name, REG_DWORD, reinterpret_cast<const Byte*>(&dword), 4);
}

void TRegistry::WriteBool(const String& name, bool value) { WriteInteger(name, value ? 1 : 0); }

void TRegistry::WriteBinaryData(const String& name, const void* buffer, int bufferSize) {
  WriteData(name, REG_BINARY, static_cast<const Byte*>(buffer), static_cast<size_t>(bufferSize));
}
