#include "platform/classes/IniDocument.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/classes/IniFiles.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"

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

// Names are matched as AnsiSameText matches them.
String Folded(const String& name) { return AnsiLowerCase(name); }

bool WriteWhole(int fd, const TBytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// The rename itself reaches the disc only once the folder is flushed.
void SyncFolder(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TIniDocument::TIniDocument(const String& fileName) : FFileName(fileName) { Load(); }

void TIniDocument::Load() {
  if (!FileExists(FFileName)) return;
  TStringList lines;
  lines.LoadFromFile(FFileName);
  for (int i = 0; i < lines.Count(); ++i) AddLine(lines.Get(i));
  FEncoding = lines.Encoding();
}

void TIniDocument::AddLine(const String& line) {
  const String trimmed = Trim(line);
  if (IsHeader(trimmed)) {
    AddSection(HeaderName(trimmed), line);
    FFirstSection.emplace(Folded(FSections.back().Name), FSections.size() - 1);
  } else if (FSections.empty()) {
    FPreamble.push_back(line);
  } else {
    FSections.back().Lines.push_back(line);
  }
}

void TIniDocument::AddSection(const String& name, const String& header) {
  FSections.emplace_back();
  FSections.back().Name = name;
  FSections.back().Lines.push_back(header);
}

TIniDocument::TSection* TIniDocument::Find(const String& section) {
  const auto found = FFirstSection.find(Folded(section));
  return found == FFirstSection.end() ? nullptr : &FSections[found->second];
}

const TIniDocument::TSection* TIniDocument::Find(const String& section) const {
  return const_cast<TIniDocument*>(this)->Find(section);
}

size_t TIniDocument::FindKey(const TSection& section, const String& ident) {
  if (!section.Indexed) {
    section.KeyLines.clear();
    String key;
    for (size_t i = 1; i < section.Lines.size(); ++i)
      if (KeyOf(section.Lines[i], key)) section.KeyLines.emplace(Folded(key), i);
    section.Indexed = true;
  }
  const auto found = section.KeyLines.find(Folded(ident));
  return found == section.KeyLines.end() ? 0 : found->second;
}

bool TIniDocument::Read(const String& section, const String& ident, String& value) const {
  const std::lock_guard<std::mutex> lock(FLock);
  const TSection* found = Find(section);
  const size_t line = found ? FindKey(*found, ident) : 0;
  if (line == 0) return false;
  value = ValueOf(found->Lines[line]);
  return true;
}

void TIniDocument::Write(const String& section, const String& ident, const String& value) {
  const std::lock_guard<std::mutex> lock(FLock);
  TSection* found = Find(section);
  if (found == nullptr) {
    AddSection(section, u"[" + section + u"]");
    FFirstSection[Folded(section)] = FSections.size() - 1;
    found = &FSections.back();
  }
  const String line = ident + u"=" + value;
  if (const size_t at = FindKey(*found, ident); at != 0) {
    found->Lines[at] = line;
  } else {
    // After the last key, before trailing blank lines: no key's line moves.
    size_t end = found->Lines.size();
    while (end > 1 && Trim(found->Lines[end - 1]).empty()) --end;
    found->Lines.insert(found->Lines.begin() + static_cast<ptrdiff_t>(end), line);
    found->KeyLines.emplace(Folded(ident), end);
  }
  FDirty = true;
}

bool TIniDocument::DeleteKey(const String& section, const String& ident) {
  const std::lock_guard<std::mutex> lock(FLock);
  TSection* found = Find(section);
  const size_t line = found ? FindKey(*found, ident) : 0;
  if (line == 0) return false;
  found->Lines.erase(found->Lines.begin() + static_cast<ptrdiff_t>(line));
  found->Indexed = false;
  FDirty = true;
  return true;
}

bool TIniDocument::EraseSection(const String& section) {
  const std::lock_guard<std::mutex> lock(FLock);
  if (FFirstSection.erase(Folded(section)) == 0) return false;
  for (TSection& each : FSections)
    if (!each.Erased && AnsiSameText(each.Name, section)) each.Erased = true;
  FDirty = true;
  return true;
}

std::vector<std::pair<String, String>> TIniDocument::Keys(const String& section) const {
  const std::lock_guard<std::mutex> lock(FLock);
  std::vector<std::pair<String, String>> keys;
  const TSection* found = Find(section);
  String key;
  if (found)
    for (size_t i = 1; i < found->Lines.size(); ++i)
      if (KeyOf(found->Lines[i], key)) keys.emplace_back(key, ValueOf(found->Lines[i]));
  return keys;
}

std::vector<String> TIniDocument::SectionNames() const {
  const std::lock_guard<std::mutex> lock(FLock);
  std::vector<String> names;
  for (const TSection& section : FSections)
    if (!section.Erased) names.push_back(section.Name);
  return names;
}

bool TIniDocument::Fits(TTextEncoding encoding) const {
  if (encoding != teAnsi) return true;
  for (const String& line : FPreamble)
    if (!FitsCodePage(line)) return false;
  for (const TSection& section : FSections)
    for (const String& line : section.Lines)
      if (!section.Erased && !FitsCodePage(line)) return false;
  return true;
}

TBytes TIniDocument::Encoded(TTextEncoding encoding) const {
  TStringList lines;
  lines.BeginUpdate();
  for (const String& line : FPreamble) lines.Add(line);
  for (const TSection& section : FSections)
    if (!section.Erased)
      for (const String& line : section.Lines) lines.Add(line);
  lines.EndUpdate();
  TMemoryStream stream;
  lines.SaveToStream(stream, encoding);
  return stream.Bytes();
}

void TIniDocument::Save() {
  const std::lock_guard<std::mutex> lock(FLock);
  if (!FDirty) return;
  const TTextEncoding encoding = Fits(FEncoding) ? FEncoding : teUtf8;
  const TBytes bytes = Encoded(encoding);
  const std::string target = StringToUtf8(FFileName);
  const std::string temporary = target + ".~" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool written = fd >= 0 && WriteWhole(fd, bytes) && ::fsync(fd) == 0;
  if (fd >= 0) written = ::close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    Fail();
  }
  SyncFolder(target);
  FEncoding = encoding;
  FDirty = false;
}

void TIniDocument::Fail() const { throw EIniFileException(Format(SIniFileWriteError, {FFileName})); }
