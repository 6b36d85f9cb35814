#include "platform/classes/IniFiles.h"

#include <cstdio>
#include <unistd.h>

#include <vector>

#include "platform/classes/StringLists.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileStreams.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"

// ---- TCustomIniFile ----

int32_t TCustomIniFile::ReadInteger(const String& section, const String& ident, int32_t fallback) {
  return StrToIntDef(ReadString(section, ident, String()), fallback);
}

void TCustomIniFile::WriteInteger(const String& section, const String& ident, int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const String& section, const String& ident, bool fallback) {
  return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& section, const String& ident, bool value) {
  WriteString(section, ident, value ? u"1" : u"0");
}

bool TCustomIniFile::SectionExists(const String& section) {
  TStringList keys;
  ReadSection(section, keys);
  return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const String& section, const String& ident) {
  TStringList keys;
  ReadSection(section, keys);
  return keys.IndexOf(ident) >= 0;
}

// ---- the file's lines ----

namespace {

bool IsHeader(const String& trimmed) { return !trimmed.empty() && trimmed[0] == u'['; }

String HeaderName(const String& trimmed) {
  const size_t close = trimmed.find(u']');
  return Trim(trimmed.substr(1, close == String::npos ? String::npos : close - 1));
}

// The key of a "key=value" line; false for comments, headers and other lines.
bool KeyOf(const String& line, String& key) {
  const String trimmed = TrimLeft(line);
  if (trimmed.empty() || trimmed[0] == u';' || IsHeader(trimmed)) return false;
  const size_t equals = trimmed.find(u'=');
  if (equals == String::npos) return false;
  key = TrimRight(trimmed.substr(0, equals));
  return true;
}

String ValueOf(const String& line) {
  String value = Trim(line.substr(line.find(u'=') + 1));
  if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return value;
}

// Fills the caller's list, keeping its own settings (delimiter, sorting, ...).
void ReplaceItems(TStrings& target, const TStrings& items) {
  target.BeginUpdate();
  target.Clear();
  target.AddStrings(items);
  target.EndUpdate();
}

bool HasLineBreak(const String& text) { return text.find_first_of(u"\r\n") != String::npos; }

class TIniDocument {
 public:
  explicit TIniDocument(const String& fileName) : FFileName(fileName) { Load(); }

  // The header line of the first section of that name, or -1.
  int FindSection(const String& section, int from = 0) const {
    for (int i = from; i < Count(); ++i) {
      const String trimmed = Trim(FLines[i]);
      if (IsHeader(trimmed) && AnsiSameText(HeaderName(trimmed), section)) return i;
    }
    return -1;
  }

  // The line after the section's last line.
  int SectionEnd(int header) const {
    int i = header + 1;
    while (i < Count() && !IsHeader(Trim(FLines[i]))) ++i;
    return i;
  }

  int FindKey(int header, const String& ident) const {
    String key;
    for (int i = header + 1; i < SectionEnd(header); ++i)
      if (KeyOf(FLines[i], key) && AnsiSameText(key, ident)) return i;
    return -1;
  }

  // Where a new key of the section goes: after its last key, before trailing blank lines.
  int KeyInsertPoint(int header) const {
    int end = SectionEnd(header);
    while (end > header + 1 && Trim(FLines[end - 1]).empty()) --end;
    return end;
  }

  int Count() const { return static_cast<int>(FLines.size()); }
  const String& Line(int index) const { return FLines[index]; }
  void SetLine(int index, const String& line) { FLines[index] = line; }
  void Insert(int index, const String& line) { FLines.insert(FLines.begin() + index, line); }
  void Erase(int first, int last) { FLines.erase(FLines.begin() + first, FLines.begin() + last); }

  void Save() {
    const TTextEncoding encoding = Fits(FEncoding) ? FEncoding : teUtf8;
    TStringList lines;
    for (const String& line : FLines) lines.Add(line);
    const String temporary = FFileName + u".~" + IntToStr(::getpid());
    try {
      lines.SaveToFile(temporary, encoding);
    } catch (const EStreamError&) {
      Fail();
    }
    if (std::rename(StringToUtf8(temporary).c_str(), StringToUtf8(FFileName).c_str()) != 0) {
      DeleteFile(temporary);
      Fail();
    }
    FEncoding = encoding;
  }

  [[noreturn]] void Fail() const { throw EIniFileException(Format(SIniFileWriteError, {FFileName})); }

 private:
  void Load() {
    if (!FileExists(FFileName)) return;
    TStringList lines;
    lines.LoadFromFile(FFileName);
    for (int i = 0; i < lines.Count(); ++i) FLines.push_back(lines.Get(i));
    FEncoding = lines.Encoding();
  }

  bool Fits(TTextEncoding encoding) const {
    if (encoding != teAnsi) return true;
    for (const String& line : FLines)
      if (!FitsCodePage(line)) return false;
    return true;
  }

  String FFileName;
  std::vector<String> FLines;
  TTextEncoding FEncoding = teAnsi;
};

}  // namespace

// ---- TIniFile ----

String TIniFile::ReadString(const String& section, const String& ident, const String& fallback) {
  const TIniDocument document(FileName());
  const int header = document.FindSection(Trim(section));
  const int line = header < 0 ? -1 : document.FindKey(header, Trim(ident));
  return line < 0 ? fallback : ValueOf(document.Line(line));
}

void TIniFile::WriteString(const String& sectionName, const String& identName, const String& value) {
  TIniDocument document(FileName());
  const String section = Trim(sectionName), ident = Trim(identName);
  // A line break, a bracket in a section name or "=" in a key would change the file's
  // structure; such a write is refused instead.
  if (section.empty() || ident.empty() || HasLineBreak(section + ident + value) || section.find(u']') != String::npos ||
      ident.find(u'=') != String::npos)
    document.Fail();
  int header = document.FindSection(section);
  if (header < 0) {
    header = document.Count();
    document.Insert(header, u"[" + section + u"]");
  }
  const int line = document.FindKey(header, ident);
  if (line >= 0) document.SetLine(line, ident + u"=" + value);
  else document.Insert(document.KeyInsertPoint(header), ident + u"=" + value);
  document.Save();
}

void TIniFile::ReadSection(const String& section, TStrings& strings) {
  const TIniDocument document(FileName());
  const int header = document.FindSection(Trim(section));
  TStringList keys;
  String key;
  if (header >= 0)
    for (int i = header + 1; i < document.SectionEnd(header); ++i)
      if (KeyOf(document.Line(i), key)) keys.Add(key);
  ReplaceItems(strings, keys);
}

void TIniFile::ReadSectionValues(const String& section, TStrings& strings) {
  const TIniDocument document(FileName());
  const int header = document.FindSection(Trim(section));
  TStringList values;
  String key;
  if (header >= 0)
    for (int i = header + 1; i < document.SectionEnd(header); ++i)
      if (KeyOf(document.Line(i), key) && values.IndexOfName(key) < 0)
        values.Add(key + u"=" + ValueOf(document.Line(i)));
  ReplaceItems(strings, values);
}

void TIniFile::ReadSections(TStrings& strings) {
  const TIniDocument document(FileName());
  TStringList names;
  for (int i = 0; i < document.Count(); ++i) {
    const String trimmed = Trim(document.Line(i));
    if (!IsHeader(trimmed)) continue;
    const String name = HeaderName(trimmed);
    if (names.IndexOf(name) < 0) names.Add(name);
  }
  ReplaceItems(strings, names);
}

void TIniFile::EraseSection(const String& section) {
  TIniDocument document(FileName());
  bool erased = false;
  for (int header = document.FindSection(Trim(section)); header >= 0;
       header = document.FindSection(Trim(section), header)) {
    document.Erase(header, document.SectionEnd(header));
    erased = true;
  }
  if (erased) document.Save();
}

void TIniFile::DeleteKey(const String& section, const String& ident) {
  TIniDocument document(FileName());
  const int header = document.FindSection(Trim(section));
  const int line = header < 0 ? -1 : document.FindKey(header, Trim(ident));
  if (line < 0) return;
  document.Erase(line, line + 1);
  document.Save();
}
