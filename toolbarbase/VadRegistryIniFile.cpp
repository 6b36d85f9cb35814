/*
 * Serves INI-style reads and writes from registry keys below one base path. Each operation first
 * goes through OpenSection, which makes the wanted key the current one of the shared FRegistry,
 * and then works on that key's values or sub-keys. Reads fall back to the default or an empty list
 * when the key is absent, writes create it or raise ERegistryException, and deletions do nothing
 * without it.
 */
#include "toolbarbase/VadRegistryIniFile.h"

#include "platform/classes/StringLists.h"
#include "platform/rtl/Conversions.h"

namespace vad_toolbar {

// FPath gets exactly one added '\' when the given path has none in front, so "Software\Demo"
// becomes "\Software\Demo". The leading '\' makes the path count from the root key and not from
// whichever key an earlier call left open.
TRegistryIniFile::TRegistryIniFile(const String& keyPath)
    : TCustomIniFile(keyPath), FPath(!keyPath.empty() && keyPath.front() == u'\\' ? keyPath : u"\\" + keyPath) {
  FRegistry.SetRootKey(HKEY_CURRENT_USER);
}

bool TRegistryIniFile::OpenSection(const String& section, TOpening how) {
  const String path = section.empty() ? FPath : FPath + u"\\" + section;
  if (how == opRead) return FRegistry.OpenKeyReadOnly(path);
  // Set before each writing open, because the same FRegistry also serves the read-only ones.
  FRegistry.SetAccess(KEY_ALL_ACCESS);
  return FRegistry.OpenKey(path, how == opCreate);
}

String TRegistryIniFile::ReadString(const String& section, const String& ident, const String& theDefault) {
  if (!OpenSection(section, opRead) || !FRegistry.ValueExists(ident)) return theDefault;
  switch (FRegistry.GetDataType(ident)) {
    case rdString:
    case rdExpandString: return FRegistry.ReadString(ident);
    // A number is handed out as decimal text, so a value written by WriteInteger can be read
    // either way.
    case rdInteger: return IntToStr(FRegistry.ReadInteger(ident));
    default: return theDefault;
  }
}

void TRegistryIniFile::WriteString(const String& section, const String& ident, const String& value) {
  if (!OpenSection(section, opCreate)) throw ERegistryException(u"Failed to create key " + FPath + u"\\" + section);
  FRegistry.WriteString(ident, value);
}

int32_t TRegistryIniFile::ReadInteger(const String& section, const String& ident, int32_t theDefault) {
  if (!OpenSection(section, opRead) || !FRegistry.ValueExists(ident)) return theDefault;
  switch (FRegistry.GetDataType(ident)) {
    case rdInteger: return FRegistry.ReadInteger(ident);
    case rdString:
    // Text that is not a number gives the default instead of raising.
    case rdExpandString: return StrToIntDef(FRegistry.ReadString(ident), theDefault);
    default: return theDefault;
  }
}

void TRegistryIniFile::WriteInteger(const String& section, const String& ident, int32_t value) {
  if (!OpenSection(section, opCreate)) throw ERegistryException(u"Failed to create key " + FPath + u"\\" + section);
  FRegistry.WriteInteger(ident, value);
}

void TRegistryIniFile::WriteBool(const String& section, const String& ident, bool value) {
  WriteInteger(section, ident, value ? 1 : 0);
}

void TRegistryIniFile::ReadSection(const String& section, TStrings& strings) {
  strings.Clear();
  if (!OpenSection(section, opRead)) return;
  for (const String& name : FRegistry.GetValueNames()) strings.Add(name);
}

void TRegistryIniFile::ReadSectionValues(const String& section, TStrings& strings) {
  strings.Clear();
  if (!OpenSection(section, opRead)) return;
  // ReadString opens the same section again for each name, so the current key does not change. A
  // value of a kind it does not convert appears as "name=" with nothing after it.
  for (const String& name : FRegistry.GetValueNames()) strings.Add(name + u"=" + ReadString(section, name, u""));
}

void TRegistryIniFile::ReadSections(TStrings& strings) {
  strings.Clear();
  if (!OpenSection(u"", opRead)) return;
  for (const String& name : FRegistry.GetKeyNames()) strings.Add(name);
}

void TRegistryIniFile::EraseSection(const String& section) {
  // The base key is opened, not the section, since a sub-key is deleted by name from its parent.
  if (OpenSection(u"", opWrite)) FRegistry.DeleteKey(section);
}

void TRegistryIniFile::DeleteKey(const String& section, const String& ident) {
  // opWrite does not create, so deleting from an absent section leaves no empty key behind.
  if (OpenSection(section, opWrite)) FRegistry.DeleteValue(ident);
}

}  // namespace vad_toolbar
