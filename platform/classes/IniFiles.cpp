#include "platform/classes/IniFiles.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/classes/IniDocument.h"
#include "platform/classes/IniStorage.h"
#include "platform/rtl/FileReplace.h"
#include "platform/classes/StringLists.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/MessageLoop.h"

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

// ---- TIniFile ----

namespace {

// Fills the caller's list, keeping its own settings (delimiter, sorting, ...).
void ReplaceItems(TStrings& target, const TStrings& items) {
  target.BeginUpdate();
  target.Clear();
  target.AddStrings(items);
  target.EndUpdate();
}

bool HasLineBreak(const String& text) { return text.find_first_of(u"\r\n") != String::npos; }

// The documents with writes not yet in their files, by file name.
std::mutex gPendingLock;
std::map<String, std::weak_ptr<TIniDocument>> gPending;

// One name for each file however it is written, also through a link.
String FileKey(const String& fileName) { return FileNameToString(IniTarget(fileName)); }

std::shared_ptr<TIniDocument> PendingOf(const String& fileName) {
  const std::lock_guard<std::mutex> lock(gPendingLock);
  const auto found = gPending.find(FileKey(fileName));
  return found == gPending.end() ? nullptr : found->second.lock();
}

// The folder the file is replaced in (the link's target's, not the link's) takes a new file, or
// the file is there to be written in place where the folder takes none.
bool CanBeSaved(const String& fileName) {
  const std::string target = IniTarget(fileName);
  const std::string folder = std::filesystem::path(target).parent_path().string();
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0 || ::access(target.c_str(), F_OK) == 0;
}

}  // namespace

TIniFile::~TIniFile() {
  // A save that failed and was told, with nothing changed since, is not tried again: the
  // caller already knows, and a second try would wait for the lock a second time.
  if (FPending && FPending->FailureRaised()) return;
  try {
    UpdateFile();
  } catch (...) {
    // A destructor cannot raise: the failure goes to the application's exception handler,
    // unless an exception on its way frees the writer.
    if (std::uncaught_exceptions() <= FUncaught) HandleLoopException(std::current_exception());
  }
}

TIniDocument& TIniFile::Pending() {
  if (FPending) return *FPending;
  // Found or made under one lock, so two threads' first writes share one document.
  const std::lock_guard<std::mutex> lock(gPendingLock);
  const String key = FileKey(FileName());
  if (const auto found = gPending.find(key); found != gPending.end()) FPending = found->second.lock();
  if (FPending) return *FPending;
  auto document = std::make_shared<TIniDocument>(FileName());
  if (!CanBeSaved(FileName()) || RefusesWrites(IniTarget(FileName()))) document->Fail();
  std::erase_if(gPending, [](const auto& entry) { return entry.second.expired(); });
  gPending[key] = document;
  FPending = std::move(document);
  return *FPending;
}

std::shared_ptr<const TIniDocument> TIniFile::Current() const {
  if (FPending) return FPending;
  if (auto pending = PendingOf(FileName())) return pending;
  if (!FRead || !FRead->Unchanged()) FRead = std::make_shared<const TIniDocument>(FileName());
  return FRead;
}

void TIniFile::UpdateFile() {
  if (FPending) FPending->Save();
}

String TIniFile::ReadString(const String& section, const String& ident, const String& fallback) {
  String value;
  return Current()->Read(Trim(section), Trim(ident), value) ? value : fallback;
}

void TIniFile::WriteString(const String& sectionName, const String& identName, const String& value) {
  const String section = Trim(sectionName), ident = Trim(identName);
  TIniDocument& document = Pending();
  // A line break, a bracket in a section name, "=" in a key or a key read back as a comment or
  // a section would change the file's structure; such a write is refused instead.
  if (section.empty() || ident.empty() || HasLineBreak(section + ident + value) || section.find(u']') != String::npos ||
      ident.find(u'=') != String::npos || ident[0] == u';' || ident[0] == u'[')
    document.Fail();
  document.Write(section, ident, value);
}

void TIniFile::ReadSection(const String& section, TStrings& strings) {
  TStringList keys;
  for (const auto& [key, value] : Current()->Keys(Trim(section))) keys.Add(key);
  ReplaceItems(strings, keys);
}

void TIniFile::ReadSectionValues(const String& section, TStrings& strings) {
  TStringList values;
  for (const auto& [key, value] : Current()->Keys(Trim(section)))
    if (values.IndexOfName(key) < 0) values.Add(key + u"=" + value);
  ReplaceItems(strings, values);
}

void TIniFile::ReadSections(TStrings& strings) {
  TStringList names;
  for (const String& name : Current()->SectionNames())
    if (names.IndexOf(name) < 0) names.Add(name);
  ReplaceItems(strings, names);
}

void TIniFile::EraseSection(const String& section) { Pending().EraseSection(Trim(section)); }

void TIniFile::DeleteKey(const String& section, const String& ident) {
  Pending().DeleteKey(Trim(section), Trim(ident));
}
