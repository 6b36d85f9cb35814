#include "localisation/MemIni.h"

#include <algorithm>
#include <cmath>

#include "platform/classes/StringLists.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileStreams.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StrUtils.h"

namespace {

TBytes ReadRest(TStream& stream) {
  const int64_t rest = std::max<int64_t>(0, stream.Size() - stream.Position());
  TBytes bytes(static_cast<size_t>(rest));
  if (!bytes.empty()) bytes.resize(stream.Read(bytes.data(), static_cast<int32_t>(rest)));
  return bytes;
}

TBytes ReadFileBytes(const String& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  return ReadRest(file);
}

// A byte-order mark selects UTF-8 or UTF-16; anything else is system-ANSI text.
String DecodeWithBom(const TBytes& bytes) {
  size_t bomLength = 0;
  TTextEncoding encoding = DetectBom(bytes.data(), bytes.size(), bomLength);
  return DecodeText(bytes.data() + bomLength, bytes.size() - bomLength, encoding);
}

}  // namespace

// ---- TlxCustomIniFile ----

int32_t TlxCustomIniFile::ReadInteger(const String& section, const String& ident,
                                      int32_t defaultValue) {
  String text = ReadString(section, ident, u"");
  if (text.size() >= 3 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
    text = u"$" + text.substr(2);
  int32_t value = 0;
  return TryStrToInt(text, value) ? value : defaultValue;
}

void TlxCustomIniFile::WriteInteger(const String& section, const String& ident, int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

bool TlxCustomIniFile::ReadBool(const String& section, const String& ident, bool defaultValue) {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TlxCustomIniFile::WriteBool(const String& section, const String& ident, bool value) {
  WriteString(section, ident, value ? u"1" : u"0");
}

double TlxCustomIniFile::ReadFloat(const String& section, const String& name,
                                   double defaultValue) {
  const String text = ReadString(section, name, u"");
  double value = 0;
  if (text.empty() || !TryStrToFloat(text, value)) return defaultValue;
  return value;
}

void TlxCustomIniFile::WriteDate(const String& section, const String& name, double value) {
  WriteString(section, name, DateToStr(value));
}

void TlxCustomIniFile::WriteDateTime(const String& section, const String& name, double value) {
  WriteString(section, name, DateTimeToStr(value));
}

void TlxCustomIniFile::WriteFloat(const String& section, const String& name, double value) {
  WriteString(section, name, FloatToStr(value));
}

void TlxCustomIniFile::WriteTime(const String& section, const String& name, double value) {
  WriteString(section, name, TimeToStr(value));
}

bool TlxCustomIniFile::SectionExists(const String& section) {
  TStringList keys;
  ReadSection(section, keys);
  return keys.Count() > 0;
}

bool TlxCustomIniFile::ValueExists(const String& section, const String& ident) {
  TStringList keys;
  ReadSection(section, keys);
  for (int i = 0; i < keys.Count(); ++i)
    if (AnsiSameText(keys.Strings(i), ident)) return true;
  return false;
}

// ---- TMemIniEntry ----

bool TMemIniEntry::Find(const String& key, int& index) const {
  auto first = std::lower_bound(FKeys.begin(), FKeys.end(), key, [](const TKey& k, const String& s) {
    return AnsiCompareText(k.Key, s) < 0;
  });
  index = static_cast<int>(first - FKeys.begin());
  return first != FKeys.end() && AnsiCompareText(first->Key, key) == 0;
}

int TMemIniEntry::Add(const String& key, const String& value) {
  // Equal keys go after the ones already there, so the first written stays first.
  auto place = std::upper_bound(FKeys.begin(), FKeys.end(), key, [](const String& s, const TKey& k) {
    return AnsiCompareText(s, k.Key) < 0;
  });
  auto inserted =
      FKeys.insert(place, TKey{key, std::make_unique<TMemIniValue>(TMemIniValue{value})});
  return static_cast<int>(inserted - FKeys.begin());
}

int TMemIniEntry::Add(const String& keyValue) {
  const size_t equals = keyValue.find(u'=');
  if (equals == String::npos) return Add(keyValue, u"");
  return Add(keyValue.substr(0, equals), keyValue.substr(equals + 1));
}

void TMemIniEntry::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  FKeys.erase(FKeys.begin() + index);
}

void TMemIniEntry::Assign(const TPersistent& source) {
  const auto* lines = dynamic_cast<const TStrings*>(&source);
  if (!lines) {
    TPersistent::Assign(source);
    return;
  }
  Clear();
  for (int i = 0; i < lines->Count(); ++i) Add(lines->Strings(i));
}

// ---- TlxMemIniFile ----

TlxMemIniFile::TlxMemIniFile(const String& fileName) : TlxCustomIniFile(fileName) { Reload(); }

void TlxMemIniFile::Reload() {
  if (FFileName.empty() || !FileExists(FFileName)) {
    Clear();
    return;
  }
  TStringList lines;
  lines.SetText(DecodeWithBom(ReadFileBytes(FFileName)));
  SetStrings(lines);
}

void TlxMemIniFile::Rename(const String& fileName, bool reload) {
  FFileName = fileName;
  if (reload) Reload();
}

void TlxMemIniFile::Clear() {
  FSections.clear();
  FChanged = true;
}

bool TlxMemIniFile::FindSection(const String& name, int& index) const {
  auto first = std::lower_bound(FSections.begin(), FSections.end(), name,
                                [](const TSection& s, const String& n) {
                                  return AnsiCompareText(s.Name, n) < 0;
                                });
  index = static_cast<int>(first - FSections.begin());
  return first != FSections.end() && AnsiCompareText(first->Name, name) == 0;
}

TMemIniEntry* TlxMemIniFile::SectionOf(const String& name) const {
  int index = 0;
  return FindSection(name, index) ? FSections[index].Entry.get() : nullptr;
}

TMemIniEntry& TlxMemIniFile::AddSection(const String& name) {
  int index = 0;
  if (FindSection(name, index)) return *FSections[index].Entry;
  auto inserted = FSections.insert(FSections.begin() + index,
                                   TSection{name, std::make_unique<TMemIniEntry>()});
  return *inserted->Entry;
}

void TlxMemIniFile::ParseLines(const TStrings& list) {
  FSections.clear();
  TMemIniEntry* current = nullptr;
  for (int i = 0; i < list.Count(); ++i) {
    const String line = list.Strings(i);
    if (line.empty() || line[0] == u';') continue;
    if (line[0] == u'[' && line.back() == u']' && line.size() >= 2) {
      // A repeated header continues the section it names, so none of its keys are lost.
      current = &AddSection(line.substr(1, line.size() - 2));
    } else if (current) {
      current->Add(line);
    }
  }
}

void TlxMemIniFile::SetStrings(const TStrings& list) {
  ParseLines(list);
  FChanged = true;
}

void TlxMemIniFile::GetStrings(TStrings& list) const {
  list.BeginUpdate();
  list.Clear();
  for (const TSection& section : FSections) {
    list.Add(u"[" + section.Name + u"]");
    for (int k = 0; k < section.Entry->Count(); ++k) list.Add(section.Entry->getEntry(k));
    list.Add(u"");
  }
  list.EndUpdate();
}

void TlxMemIniFile::LoadFromFile(const String& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TlxMemIniFile::LoadFromStream(TStream& stream) {
  FSections.clear();
  const TBytes bytes = ReadRest(stream);
  // A UTF-8 byte-order mark is never text: left in, it would hide the first header.
  size_t bomLength = 0;
  if (DetectBom(bytes.data(), bytes.size(), bomLength) != teUtf8) bomLength = 0;
  const Byte* text = bytes.data() + bomLength;
  const size_t size = bytes.size() - bomLength;
  TStringList lines;
  lines.SetText(DecodeText(text, size, teAnsi));
  SetStrings(lines);
  if (!ReadBool(u"OPTIONS", u"IsUTF8File", false)) return;
  lines.SetText(DecodeText(text, size, teUtf8));
  SetStrings(lines);
}

String TlxMemIniFile::ReadString(const String& section, const String& ident,
                                 const String& defaultValue) {
  TMemIniEntry* entry = SectionOf(section);
  int index = 0;
  if (!entry || !entry->Find(ident, index)) return defaultValue;
  return entry->GetValue(index);
}

void TlxMemIniFile::WriteString(const String& section, const String& ident,
                                const String& value) {
  TMemIniEntry& entry = AddSection(section);
  int index = 0;
  if (entry.Find(ident, index)) entry.Delete(index);
  entry.Add(ident + u"=" + value);
  FChanged = true;
}

void TlxMemIniFile::ReadSection(const String& section, TStrings& strings) {
  strings.BeginUpdate();
  strings.Clear();
  if (TMemIniEntry* entry = SectionOf(section))
    for (int k = 0; k < entry->Count(); ++k) strings.Add(entry->getKey(k));
  strings.EndUpdate();
}

void TlxMemIniFile::ReadSections(TStrings& strings) {
  strings.BeginUpdate();
  strings.Clear();
  for (const TSection& section : FSections) strings.Add(section.Name);
  strings.EndUpdate();
}

void TlxMemIniFile::ReadSectionValues(const String& section, TStrings& strings) {
  strings.BeginUpdate();
  strings.Clear();
  if (TMemIniEntry* entry = SectionOf(section))
    for (int k = 0; k < entry->Count(); ++k) strings.Add(entry->GetValue(k));
  strings.EndUpdate();
}

void TlxMemIniFile::EraseSection(const String& section) {
  int index = 0;
  if (!FindSection(section, index)) return;
  FSections.erase(FSections.begin() + index);
  FChanged = true;
}

void TlxMemIniFile::DeleteKey(const String& section, const String& ident) {
  TMemIniEntry* entry = SectionOf(section);
  int index = 0;
  if (!entry || !entry->Find(ident, index)) return;
  entry->Delete(index);
  FChanged = true;
}

void TlxMemIniFile::UpdateFile() {
  TStringList lines;
  GetStrings(lines);
  const AnsiString bytes = StringToAnsi(lines.Text());
  TFileStream file(FFileName, fmCreate);
  if (!bytes.empty()) file.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  FChanged = false;
}
