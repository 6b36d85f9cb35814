#include "toolbarbase/VadRegistryIniFile.h"

#include "platform/classes/StringLists.h"
#include "platform/rtl/Conversions.h"

namespace vad_toolbar {

TRegistryIniFile::TRegistryIniFile(const String& KeyPath)
    : TCustomIniFile(KeyPath), FPath(!KeyPath.empty() && KeyPath.front() == u'\\' ? KeyPath : u"\\" + KeyPath) {
  FRegistry.SetRootKey(HKEY_CURRENT_USER);
}

bool TRegistryIniFile::OpenSection(const String& Section, TOpening How) {
  const String Path = Section.empty() ? FPath : FPath + u"\\" + Section;
  if (How == opRead) return FRegistry.OpenKeyReadOnly(Path);
  FRegistry.SetAccess(KEY_ALL_ACCESS);
  return FRegistry.OpenKey(Path, How == opCreate);
}

String TRegistryIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  if (!OpenSection(Section, opRead) || !FRegistry.ValueExists(Ident)) return Default;
  switch (FRegistry.GetDataType(Ident)) {
    case rdString:
    case rdExpandString: return FRegistry.ReadString(Ident);
    case rdInteger: return IntToStr(FRegistry.ReadInteger(Ident));
    default: return Default;
  }
}

void TRegistryIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  if (!OpenSection(Section, opCreate)) throw ERegistryException(u"Failed to create key " + FPath + u"\\" + Section);
  FRegistry.WriteString(Ident, Value);
}

int32_t TRegistryIniFile::ReadInteger(const String& Section, const String& Ident, int32_t Default) {
  if (!OpenSection(Section, opRead) || !FRegistry.ValueExists(Ident)) return Default;
  switch (FRegistry.GetDataType(Ident)) {
    case rdInteger: return FRegistry.ReadInteger(Ident);
    case rdString:
    case rdExpandString: return StrToIntDef(FRegistry.ReadString(Ident), Default);
    default: return Default;
  }
}

void TRegistryIniFile::WriteInteger(const String& Section, const String& Ident, int32_t Value) {
  if (!OpenSection(Section, opCreate)) throw ERegistryException(u"Failed to create key " + FPath + u"\\" + Section);
  FRegistry.WriteInteger(Ident, Value);
}

void TRegistryIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  WriteInteger(Section, Ident, Value ? 1 : 0);
}

void TRegistryIniFile::ReadSection(const String& Section, TStrings& Strings) {
  Strings.Clear();
  if (!OpenSection(Section, opRead)) return;
  for (const String& Name : FRegistry.GetValueNames()) Strings.Add(Name);
}

void TRegistryIniFile::ReadSectionValues(const String& Section, TStrings& Strings) {
  Strings.Clear();
  if (!OpenSection(Section, opRead)) return;
  for (const String& Name : FRegistry.GetValueNames()) Strings.Add(Name + u"=" + ReadString(Section, Name, u""));
}

void TRegistryIniFile::ReadSections(TStrings& Strings) {
  Strings.Clear();
  if (!OpenSection(u"", opRead)) return;
  for (const String& Name : FRegistry.GetKeyNames()) Strings.Add(Name);
}

void TRegistryIniFile::EraseSection(const String& Section) {
  if (OpenSection(u"", opWrite)) FRegistry.DeleteKey(Section);
}

void TRegistryIniFile::DeleteKey(const String& Section, const String& Ident) {
  if (OpenSection(Section, opWrite)) FRegistry.DeleteValue(Ident);
}

}  // namespace vad_toolbar
