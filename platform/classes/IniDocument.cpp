/*
 * Keeps an INI file as lines in memory, answers lookups from them and writes the whole file back
 * on request. Loading files each line under the preamble or the latest section; a lookup goes from
 * folded section name to section index, then from folded key name to line index. A change is
 * applied to the lines at once and also queued, so that a save can replay it over a newer file.
 * Public calls that touch the lines take FLock, which is not recursive, and the private helpers
 * expect it held, so such calls must not call each other.
 */
#include "platform/classes/IniDocument.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/classes/IniFiles.h"
#include "platform/classes/IniStorage.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/win/FolderLock.h"

namespace {

bool IsHeader(const String& trimmed) { return !trimmed.empty() && trimmed[0] == u'['; }

// The count is close - 1 because the text starts after the bracket: in "[Main]" the closing
// bracket is at 5, so 4 characters are taken. Without a closing bracket the rest of the line is
// the name.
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

// Expects a line KeyOf accepted. The first "=" divides it, so "a=b=c" has the value "b=c". One
// pair of matching quotes is dropped; the size check leaves a lone quote character as it is.
String ValueOf(const String& line) {
  String value = Trim(line.substr(line.find(u'=') + 1));
  if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  return value;
}

// Names are matched as AnsiSameText matches them.
String Folded(const String& name) { return AnsiLowerCase(name); }

// The lines of text split at CR LF, CR or LF, each with its line end.
template <class Text>
std::vector<std::pair<Text, Text>> SplitLines(const Text& text) {
  std::vector<std::pair<Text, Text>> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    // The CR and LF tests run in this order so that CR LF counts as one line end, while LF CR
    // counts as two. "a\r\nb" gives "a" with CR LF and "b" with an empty end.
    size_t next = end;
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n') ++next;
    lines.emplace_back(text.substr(start, end - start), text.substr(end, next - end));
    start = next;
  }
  return lines;
}

// The file as its last save left it; none when there is no file, or a folder stands there (its
// save then says it cannot write). Anything else that is not a regular file (a pipe would wait
// for a writer for good) is refused with the reason.
TBytes ReadAll(const String& fileName) {
  const std::string path = StringToFileName(fileName);
  std::error_code folderError;
  if (std::filesystem::is_directory(path, folderError)) return {};
  std::string content;
  const int error = ReadFileContent(path, content);
  if (error != 0 && error != ENOENT)
    throw EFOpenError(Format(SFOpenErrorEx, {fileName, Utf8ToString(FileErrorText(path, error))}));
  return TBytes(content.begin(), content.end());
}

void Append(TBytes& bytes, const TBytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

}  // namespace

TIniDocument::TIniDocument(const String& fileName) : FFileName(fileName) { Load(); }

void TIniDocument::Load() {
  // The stamp is taken before the bytes are read. A change that lands between the two leaves an
  // older stamp, so the next comparison notices it; in the other order it could go unnoticed.
  FStamp = IniStamp(IniTarget(FFileName));
  const TBytes bytes = ReadAll(FFileName);
  size_t bomLength = 0;
  FEncoding = DetectBom(bytes.data(), bytes.size(), bomLength);
  FBom = bomLength > 0;
  if (FEncoding == teUtf16LE || FEncoding == teUtf16BE) {
    // UTF-16 is decoded before it is split, since a line end there is made of two-byte units.
    // These lines keep no bytes of their own and are encoded anew on each save.
    for (auto& [text, ending] : SplitLines(DecodeText(bytes.data() + bomLength, bytes.size() - bomLength, FEncoding)))
      AddLine(TLine{text, "", ending, false});
    return;
  }
  AddLines(bytes, bomLength);
}

// Single-byte and UTF-8 text: each line keeps its bytes, written back unchanged. In a file in
// the code page, a line that is valid UTF-8 (another tool's, or one this program added) is
// read as UTF-8.
void TIniDocument::AddLines(const TBytes& bytes, size_t start) {
  const std::string text(bytes.begin() + static_cast<ptrdiff_t>(start), bytes.end());
  if (!FBom && LooksLikeUtf8(bytes.data() + start, text.size())) FEncoding = teUtf8;
  for (auto& [line, ending] : SplitLines(text)) {
    const Byte* data = reinterpret_cast<const Byte*>(line.data());
    // Decided line by line, and only for lines with a byte of 0x80 or above, because plain ASCII
    // reads the same either way. The other lines of the file stay in the code page.
    const bool utf8 = FEncoding == teAnsi && !FBom && LooksLikeUtf8(data, line.size()) &&
                      std::any_of(line.begin(), line.end(), [](char ch) { return static_cast<Byte>(ch) >= 0x80; });
    const String decoded = DecodeText(data, line.size(), utf8 ? teUtf8 : FEncoding);
    AddLine(TLine{decoded, line, Utf8ToString(ending), true});
  }
}

// Load only appends, so this has to run before a second Load. FChanges is deliberately left alone:
// Save replays it over the lines read again.
void TIniDocument::Clear() {
  FPreamble.clear();
  FSections.clear();
  FFirstSection.clear();
  FEncoding = teAnsi;
  FBom = false;
  FLineEnd = u"\r\n";
}

void TIniDocument::AddLine(TLine line) {
  // Holds only while nothing is stored yet, so the first line alone decides; if it has no line
  // end, the CR LF default stays.
  if (FPreamble.empty() && FSections.empty() && !line.Ending.empty()) FLineEnd = line.Ending;
  const String trimmed = Trim(line.Text);
  if (IsHeader(trimmed)) {
    AddSection(HeaderName(trimmed), std::move(line));
    // emplace keeps an entry that is already there, so the first of several sections with one name
    // is the one found. The map holds indexes, not pointers, because FSections may reallocate as
    // it grows.
    FFirstSection.emplace(Folded(FSections.back().Name), FSections.size() - 1);
  } else if (FSections.empty()) {
    FPreamble.push_back(std::move(line));
  } else {
    FSections.back().Lines.push_back(std::move(line));
  }
}

void TIniDocument::AddSection(const String& name, TLine header) {
  FSections.emplace_back();
  FSections.back().Name = name;
  FSections.back().Lines.push_back(std::move(header));
}

TIniDocument::TLine TIniDocument::MadeLine(const String& text) const { return TLine{text, "", FLineEnd, false}; }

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
      if (KeyOf(section.Lines[i].Text, key)) section.KeyLines.emplace(Folded(key), i);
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
  value = ValueOf(found->Lines[line].Text);
  return true;
}

void TIniDocument::Write(const String& section, const String& ident, const String& value) {
  const std::lock_guard<std::mutex> lock(FLock);
  ApplyWrite(section, ident, value);
  // Queued even when the key already had this value: the file may have been changed elsewhere by
  // the time it is saved, and the replay then sets the value again.
  FChanges.push_back(TChange{ckWrite, section, ident, value});
  // A new change makes the earlier failure out of date, so the next save is worth trying and its
  // failure worth telling.
  FFailureRaised = false;
}

bool TIniDocument::DeleteKey(const String& section, const String& ident) {
  const std::lock_guard<std::mutex> lock(FLock);
  if (!ApplyDeleteKey(section, ident)) return false;
  FChanges.push_back(TChange{ckDeleteKey, section, ident, String()});
  FFailureRaised = false;
  return true;
}

bool TIniDocument::EraseSection(const String& section) {
  const std::lock_guard<std::mutex> lock(FLock);
  if (!ApplyEraseSection(section)) return false;
  FChanges.push_back(TChange{ckEraseSection, section, String(), String()});
  FFailureRaised = false;
  return true;
}

// The results are ignored on purpose, since a key or section deleted here may already be gone from
// the file read again.
void TIniDocument::Apply(const TChange& change) {
  switch (change.Kind) {
    case ckWrite: ApplyWrite(change.Section, change.Ident, change.Value); break;
    case ckDeleteKey: ApplyDeleteKey(change.Section, change.Ident); break;
    case ckEraseSection: ApplyEraseSection(change.Section); break;
  }
}

void TIniDocument::ApplyWrite(const String& section, const String& ident, const String& value) {
  TSection* found = Find(section);
  if (found == nullptr) {
    AddSection(section, MadeLine(u"[" + section + u"]"));
    FFirstSection[Folded(section)] = FSections.size() - 1;
    // Taken only after AddSection, which may move every section in memory and would leave an
    // earlier pointer dangling.
    found = &FSections.back();
  }
  TLine line = MadeLine(ident + u"=" + value);
  if (const size_t at = FindKey(*found, ident); at != 0) {
    // A value written back as it was read keeps its line's bytes, which the code page may not hold.
    if (ValueOf(found->Lines[at].Text) == value) return;
    line.Ending = found->Lines[at].Ending.empty() ? FLineEnd : found->Lines[at].Ending;
    found->Lines[at] = std::move(line);
  } else {
    // After the last key, before trailing blank lines: no key's line moves.
    size_t end = found->Lines.size();
    while (end > 1 && Trim(found->Lines[end - 1].Text).empty()) --end;
    found->Lines.insert(found->Lines.begin() + static_cast<ptrdiff_t>(end), std::move(line));
    found->KeyLines.emplace(Folded(ident), end);
  }
}

bool TIniDocument::ApplyDeleteKey(const String& section, const String& ident) {
  TSection* found = Find(section);
  const size_t line = found ? FindKey(*found, ident) : 0;
  if (line == 0) return false;
  found->Lines.erase(found->Lines.begin() + static_cast<ptrdiff_t>(line));
  // Lines after the erased one have moved up, so the index is rebuilt at the next lookup. It then
  // finds the next duplicate, if there is one: deleting "a" from a=1, a=2 leaves a=2 to be read.
  found->Indexed = false;
  return true;
}

// Sections are flagged, not removed, because removing one would shift the indexes held in
// FFirstSection. A later write to the same name finds no entry and starts a new section at the
// end.
bool TIniDocument::ApplyEraseSection(const String& section) {
  if (FFirstSection.erase(Folded(section)) == 0) return false;
  for (TSection& each : FSections)
    if (!each.Erased && AnsiSameText(each.Name, section)) each.Erased = true;
  return true;
}

std::vector<std::pair<String, String>> TIniDocument::Keys(const String& section) const {
  const std::lock_guard<std::mutex> lock(FLock);
  std::vector<std::pair<String, String>> keys;
  const TSection* found = Find(section);
  String key;
  if (found)
    for (size_t i = 1; i < found->Lines.size(); ++i)
      if (KeyOf(found->Lines[i].Text, key)) keys.emplace_back(key, ValueOf(found->Lines[i].Text));
  // Duplicate keys are all listed here, each with its own value, unlike in Read, which sees only
  // the first.
  return keys;
}

std::vector<String> TIniDocument::SectionNames() const {
  const std::lock_guard<std::mutex> lock(FLock);
  std::vector<String> names;
  for (const TSection& section : FSections)
    if (!section.Erased) names.push_back(section.Name);
  return names;
}

bool TIniDocument::FailureRaised() const {
  const std::lock_guard<std::mutex> lock(FLock);
  return FFailureRaised;
}

bool TIniDocument::Unchanged() const {
  const std::lock_guard<std::mutex> lock(FLock);
  return IniStamp(IniTarget(FFileName)) == FStamp;
}

TTextEncoding TIniDocument::LineEncoding(const String& text) const {
  // A byte order mark binds the whole file to one encoding. Only a code page file without one may
  // mix, and AddLines recognises such UTF-8 lines when the file is read again.
  if (FEncoding != teAnsi || FBom) return FEncoding;
  return FitsCodePage(text) ? teAnsi : teUtf8;
}

// Lines read keep their bytes; a line a change made is written in the file's encoding, or in
// UTF-8 where the code page cannot hold it.
TBytes TIniDocument::Encoded() const {
  std::vector<const TLine*> lines;
  for (const TLine& line : FPreamble) lines.push_back(&line);
  for (const TSection& section : FSections)
    if (!section.Erased)
      for (const TLine& line : section.Lines) lines.push_back(&line);
  TBytes bytes = FBom ? Bom(FEncoding) : TBytes();
  for (size_t i = 0; i < lines.size(); ++i) {
    const TLine& line = *lines[i];
    if (line.Read) bytes.insert(bytes.end(), line.Bytes.begin(), line.Bytes.end());
    else Append(bytes, EncodeText(line.Text, LineEncoding(line.Text)));
    // A last line without an end gets one when a line follows it.
    Append(bytes, EncodeText(line.Ending.empty() && i + 1 < lines.size() ? FLineEnd : line.Ending, FEncoding));
  }
  return bytes;
}

void TIniDocument::Save() {
  const std::lock_guard<std::mutex> lock(FLock);
  if (FChanges.empty()) return;
  // A failure raised once is not told again for the same changes (by a writer being freed).
  FFailureRaised = true;
  const std::string target = IniTarget(FFileName);
  // Locked before the stamp is compared and held until the function returns, so another program
  // that honours the lock cannot replace the file between the check and the write.
  const TFolderLock folderLock(std::filesystem::path(target).parent_path().string());
  if (!folderLock.Refusal().empty())
    throw EIniFileException(Format(SIniFileWriteError, {FFileName}) + u": " + FileNameToString(folderLock.Refusal()));
  if (IniStamp(target) != FStamp) {
    Clear();
    Load();
    for (const TChange& change : FChanges) Apply(change);
  }
  if (RefusesWrites(target)) Fail();
  if (!ReplaceIniFile(target, Encoded())) Fail(FileRefusalReason(target, errno));
  // Reached only once the file is replaced; when an exception leaves earlier, the flag stays set
  // and the changes stay queued.
  FFailureRaised = false;
  FChanges.clear();
  // Without a fresh stamp, this document's own write would look like another program's change and
  // force a reload at the next save.
  FStamp = IniStamp(target);
}

// Takes no lock, because Save calls it with FLock already held and locking again would deadlock.
void TIniDocument::Fail(const std::string& reason) const {
  const String message = Format(SIniFileWriteError, {FFileName});
  throw EIniFileException(reason.empty() ? message : message + u": " + Utf8ToString(reason));
}
