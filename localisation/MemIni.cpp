/*
 * Implements an INI store edited in memory and written out only by UpdateFile, with typed access
 * layered over its strings. The base class's typed readers and writers go through the virtual
 * ReadString and WriteString, and a reader falls back to its default when the text is missing or
 * malformed. Loading runs from ReadText through ParseText and SetStrings to ParseLines, which
 * fills FSections; ForEachLine lays the same data out again for GetStrings and for saving. Lookups
 * are binary searches that ignore case, so every insertion must use the position the search gives.
 */
#include "localisation/MemIni.h"

#include <algorithm>
#include <cmath>

#include "platform/classes/StringLists.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileReplace.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

// Takes what lies between the stream's position and its end. A position past the end counts as
// nothing left, since a negative size would turn into a huge unsigned one.
TBytes ReadRest(TStream& stream) {
  const int64_t rest = std::max<int64_t>(0, stream.Size() - stream.Position());
  TBytes bytes(static_cast<size_t>(rest));
  // Read may deliver fewer bytes than asked for, so the buffer shrinks to the count it returns.
  if (!bytes.empty()) bytes.resize(stream.Read(bytes.data(), static_cast<int32_t>(rest)));
  return bytes;
}

// Whole numbers separated by one character, as in "12.4.2024" or "10:30".
bool SplitNumbers(const String& text, WideChar separator, std::vector<int32_t>& numbers) {
  numbers.clear();
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    int32_t value = 0;
    const String piece = text.substr(start, end == String::npos ? String::npos : end - start);
    // A leading "$" is refused because TryStrToInt would take the piece as hexadecimal. An empty
    // piece also fails the whole text, so "12..2024" and a trailing separator give false.
    if (piece.empty() || piece[0] == u'$' || !TryStrToInt(piece, value) || value < 0) return false;
    numbers.push_back(value);
    if (end == String::npos) return true;
    start = end + 1;
  }
}

// A date in the order of the short date format (day, month and year, or two of them in the
// current year); a two-digit year lies in 1950 to 2049.
bool TryTextToDate(const String& text, TDateTime& value) {
  std::vector<int32_t> numbers;
  if (!SplitNumbers(text, FormatSettings.DateSeparator, numbers) || numbers.size() < 2 || numbers.size() > 3)
    return false;
  const String order = UpperCase(FormatSettings.ShortDateFormat);
  // A part's rank is where its letter first stands in the format; a letter the format lacks ranks
  // last. With "dd.mm.yyyy" the ranks are 0, 3 and 6, so the numbers are taken as day, month,
  // year.
  auto rank = [&order](char16_t part) {
    size_t at = order.find(part);
    return at == String::npos ? order.size() : at;
  };
  std::vector<std::pair<size_t, char16_t>> parts{{rank(u'D'), u'D'}, {rank(u'M'), u'M'}, {rank(u'Y'), u'Y'}};
  std::sort(parts.begin(), parts.end());
  uint16_t year = 0, month = 0, day = 0;
  // Today's date fills the parts first; only the year can survive from it, when the text gives two
  // numbers.
  DecodeDate(Date(), year, month, day);
  if (numbers.size() == 2) std::erase_if(parts, [](const auto& part) { return part.second == u'Y'; });
  for (size_t i = 0; i < numbers.size(); ++i) {
    const int32_t number = numbers[i];
    // Checked before the casts below, which would otherwise wrap a large number into a plausible
    // uint16_t.
    if (number > 0xFFFF) return false;
    if (parts[i].second == u'D') day = static_cast<uint16_t>(number);
    if (parts[i].second == u'M') month = static_cast<uint16_t>(number);
    // 49 becomes 2049, 50 becomes 1950, and 100 or more is taken as it stands.
    if (parts[i].second == u'Y')
      year = static_cast<uint16_t>(number < 100 ? (number < 50 ? 2000 : 1900) + number : number);
  }
  // The parts are still unchecked here; a day or month outside the calendar, such as 31.2., is
  // refused by the encoding.
  return TryEncodeDate(year, month, day, value);
}

// Hours, minutes and seconds with the time separator, with an optional AM or PM after a blank.
bool TryTextToTime(String text, TDateTime& value) {
  // -1 means no marker was found and the hour is read on the 24-hour clock.
  int32_t shift = -1;
  for (const auto& [marker, hours] : {std::pair{FormatSettings.TimeAMString, 0}, {FormatSettings.TimePMString, 12}}) {
    if (text.size() > marker.size() && AnsiSameText(text.substr(text.size() - marker.size()), marker)) {
      text = Trim(text.substr(0, text.size() - marker.size()));
      shift = hours;
    }
  }
  std::vector<int32_t> numbers;
  if (!SplitNumbers(text, FormatSettings.TimeSeparator, numbers) || numbers.size() > 3) return false;
  // Missing minutes and seconds count as zero, so "10:30" becomes 10, 30, 0.
  numbers.resize(3, 0);
  if (shift >= 0) {
    if (numbers[0] < 1 || numbers[0] > 12) return false;
    // The remainder turns hour 12 into 0 before the shift: 12 AM gives 0, 12 PM gives 12 and 3 PM
    // gives 15.
    numbers[0] = numbers[0] % 12 + shift;
  }
  // Only upper limits are needed, as SplitNumbers has already refused negative numbers.
  if (numbers[0] > 23 || numbers[1] > 59 || numbers[2] > 59) return false;
  return TryEncodeTime(static_cast<uint16_t>(numbers[0]), static_cast<uint16_t>(numbers[1]),
                       static_cast<uint16_t>(numbers[2]), 0, value);
}

// A date, a time, or a date and a time after a blank.
bool TryTextToDateTime(const String& text, TDateTime& value) {
  if (TryTextToDate(text, value)) return true;
  const size_t blank = text.find(u' ');
  TDateTime date = 0, time = 0;
  if (blank != String::npos && TryTextToDate(text.substr(0, blank), date) &&
      TryTextToTime(Trim(text.substr(blank + 1)), time)) {
    // In a TDateTime the fraction counts away from zero even for days before the epoch. Day -1 at
    // 06:00 is -1.25, not -0.75, so the time is subtracted from a negative date.
    value = date < 0 ? date - time : date + time;
    return true;
  }
  // The separator is required here, so that a bare number such as "10" is not taken for ten
  // o'clock.
  return text.find(FormatSettings.TimeSeparator) != String::npos && TryTextToTime(text, value);
}

}  // namespace

// ---- TlxCustomIniFile ----

int32_t TlxCustomIniFile::ReadInteger(const String& section, const String& ident, int32_t defaultValue) {
  String text = ReadString(section, ident, u"");
  // Rewrites the C prefix to the one TryStrToInt knows: "0x1F" becomes "$1F" and reads as 31. A
  // bare "0x" is too short and ends in the default.
  if (text.size() >= 3 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) text = u"$" + text.substr(2);
  int32_t value = 0;
  return TryStrToInt(text, value) ? value : defaultValue;
}

void TlxCustomIniFile::WriteInteger(const String& section, const String& ident, int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

bool TlxCustomIniFile::ReadBool(const String& section, const String& ident, bool defaultValue) {
  // Any nonzero number is true. Words such as "true" are not numbers and give the default.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TlxCustomIniFile::WriteBool(const String& section, const String& ident, bool value) {
  WriteString(section, ident, value ? u"1" : u"0");
}

double TlxCustomIniFile::ReadDate(const String& section, const String& name, double defaultValue) {
  TDateTime value = 0;
  // The text is parsed with the separator and part order in force at the time of reading, so a
  // date stored under other regional settings may come back as defaultValue.
  return TryTextToDate(ReadString(section, name, u""), value) ? value : defaultValue;
}

double TlxCustomIniFile::ReadDateTime(const String& section, const String& name, double defaultValue) {
  TDateTime value = 0;
  return TryTextToDateTime(ReadString(section, name, u""), value) ? value : defaultValue;
}

double TlxCustomIniFile::ReadTime(const String& section, const String& name, double defaultValue) {
  TDateTime value = 0;
  return TryTextToTime(ReadString(section, name, u""), value) ? value : defaultValue;
}

double TlxCustomIniFile::ReadFloat(const String& section, const String& name, double defaultValue) {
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

// A section counts as existing only when it holds a key; a bare header gives false.
bool TlxCustomIniFile::SectionExists(const String& section) {
  TStringList keys;
  ReadSection(section, keys);
  return keys.Count() > 0;
}

// Tells a missing key from one with an empty value, which ReadString with an empty default cannot.
// ReadText and FileBytes rely on this to see whether the file states its encoding at all.
bool TlxCustomIniFile::ValueExists(const String& section, const String& ident) {
  TStringList keys;
  ReadSection(section, keys);
  for (int i = 0; i < keys.Count(); ++i)
    if (AnsiSameText(keys.Strings(i), ident)) return true;
  return false;
}

// ---- TMemIniEntry ----

bool TMemIniEntry::Find(const String& key, int& index) const {
  int low = 0, high = Count();
  // Keys before low sort below key, and keys from high on do not. An equal key moves high rather
  // than ending the search, so the loop stops at the first of several equal keys.
  while (low < high) {
    const int middle = (low + high) / 2;
    if (AnsiCompareText(FKeys.Strings(middle), key) < 0) low = middle + 1;
    else high = middle;
  }
  index = low;
  return low < Count() && AnsiCompareText(FKeys.Strings(low), key) == 0;
}

int TMemIniEntry::Add(const String& key, const String& value) {
  // Equal keys go after the ones already there, so the first written stays first.
  int place = 0;
  // Only the position matters here; whether the key was found is settled by the loop that follows.
  Find(key, place);
  while (place < Count() && AnsiCompareText(FKeys.Strings(place), key) == 0) ++place;
  // Each holder is allocated on its own, so the pointer kept in FKeys stays good when FValues
  // grows and moves its elements.
  FValues.push_back(std::make_unique<TMemIniValue>(TMemIniValue{value, String()}));
  FKeys.InsertObject(place, key, FValues.back().get());
  return place;
}

// "a=b=c" gives key "a" and value "b=c". A line without "=" becomes a key with an empty value, and
// is written back with the "=" added.
int TMemIniEntry::Add(const String& keyValue) {
  const size_t equals = keyValue.find(u'=');
  if (equals == String::npos) return Add(keyValue, u"");
  return Add(keyValue.substr(0, equals), keyValue.substr(equals + 1));
}

// The key list checks the index.
TMemIniValue& TMemIniEntry::ValueAt(int index) const { return *static_cast<TMemIniValue*>(FKeys.Objects(index)); }

void TMemIniEntry::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // Taken before the key goes, because afterwards the index names the next key. FValues is in
  // order of arrival, not of keys, so the holder is found by its address.
  const TMemIniValue* holder = &ValueAt(index);
  FKeys.Delete(index);
  std::erase_if(FValues, [holder](const std::unique_ptr<TMemIniValue>& value) { return value.get() == holder; });
}

void TMemIniEntry::Clear() {
  // The keys go first, so none is left pointing at a freed holder.
  FKeys.Clear();
  FValues.clear();
}

// Called by ReadText after parsing 8-bit text. Values added later start with an empty AsRead,
// which is how saving tells new text from text that came from the file.
void TMemIniEntry::KeepAsRead() {
  for (const std::unique_ptr<TMemIniValue>& value : FValues) value->AsRead = value->Value;
}

void TMemIniEntry::Assign(const TPersistent& source) {
  const auto* lines = dynamic_cast<const TStrings*>(&source);
  if (!lines) {
    TPersistent::Assign(source);
    return;
  }
  // The source replaces the old content. Its lines go straight to Add, without the skipping of
  // empty and ";" lines that ParseLines does.
  Clear();
  for (int i = 0; i < lines->Count(); ++i) Add(lines->Strings(i));
}

// ---- TlxMemIniFile ----

TlxMemIniFile::TlxMemIniFile(const String& fileName) : TlxCustomIniFile(fileName) { Reload(); }

void TlxMemIniFile::Reload() {
  // No name or no file gives an empty store rather than an error, with encoding and mark back at
  // their defaults.
  if (FFileName.empty() || !FileExists(FFileName)) {
    Clear();
    return;
  }
  ReadText(LoadFileBytes(FFileName));
}

// Without reload the content stays as it is, and the next UpdateFile writes it under the new name.
void TlxMemIniFile::Rename(const String& fileName, bool reload) {
  FFileName = fileName;
  if (reload) Reload();
}

void TlxMemIniFile::Clear() {
  FSections.clear();
  FReadEncoding = teAnsi;
  FReadMark.clear();
  FChanged = true;
}

bool TlxMemIniFile::FindSection(const String& name, int& index) const {
  auto first = std::lower_bound(FSections.begin(), FSections.end(), name,
                                [](const TSection& s, const String& n) { return AnsiCompareText(s.Name, n) < 0; });
  // When the name is absent this is the place where AddSection must insert to keep the order.
  index = static_cast<int>(first - FSections.begin());
  return first != FSections.end() && AnsiCompareText(first->Name, name) == 0;
}

TMemIniEntry* TlxMemIniFile::SectionOf(const String& name) const {
  int index = 0;
  return FindSection(name, index) ? FSections[index].Entry.get() : nullptr;
}

// The returned reference survives later insertions, since the vector moves only the pointers to
// the entries. It ends when its section is erased or the store is cleared or parsed anew.
TMemIniEntry& TlxMemIniFile::AddSection(const String& name) {
  int index = 0;
  if (FindSection(name, index)) return *FSections[index].Entry;
  auto inserted = FSections.insert(FSections.begin() + index, TSection{name, std::make_unique<TMemIniEntry>()});
  return *inserted->Entry;
}

void TlxMemIniFile::ParseLines(const TStrings& list) {
  FSections.clear();
  // Stays null until the first header, so keys before it are dropped.
  TMemIniEntry* current = nullptr;
  for (int i = 0; i < list.Count(); ++i) {
    const String line = list.Strings(i);
    // Comment and empty lines are not stored, so they do not come back when the file is saved.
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

void TlxMemIniFile::ParseText(const String& text) {
  TStringList lines;
  lines.SetText(text);
  SetStrings(lines);
}

// Headers and the blank line after each section come with null key and value. The key pointer
// refers to a local copy, so a visitor must not keep it after the call.
void TlxMemIniFile::ForEachLine(
    const std::function<void(const String& line, const String* key, const TMemIniValue* value)>& visit) const {
  for (const TSection& section : FSections) {
    visit(u"[" + section.Name + u"]", nullptr, nullptr);
    for (int k = 0; k < section.Entry->Count(); ++k) {
      const String key = section.Entry->getKey(k);
      visit(section.Entry->getEntry(k), &key, &section.Entry->Holder(k));
    }
    visit(String(), nullptr, nullptr);
  }
}

void TlxMemIniFile::GetStrings(TStrings& list) const {
  list.BeginUpdate();
  list.Clear();
  ForEachLine([&list](const String& line, const String*, const TMemIniValue*) { list.Add(line); });
  list.EndUpdate();
}

// FFileName is left alone, so UpdateFile still writes to the store's own file and not to the one
// loaded here.
void TlxMemIniFile::LoadFromFile(const String& fileName) {
  TBytesStream file(LoadFileBytes(fileName));
  LoadFromStream(file);
}

void TlxMemIniFile::LoadFromStream(TStream& stream) {
  FSections.clear();
  ReadText(ReadRest(stream));
}

String TlxMemIniFile::ReadString(const String& section, const String& ident, const String& defaultValue) {
  TMemIniEntry* entry = SectionOf(section);
  int index = 0;
  // A key that exists with an empty value returns that empty value, not the default. Of several
  // equal keys the first one answers.
  if (!entry || !entry->Find(ident, index)) return defaultValue;
  return entry->GetValue(index);
}

void TlxMemIniFile::WriteString(const String& section, const String& ident, const String& value) {
  TMemIniEntry& entry = AddSection(section);
  int index = 0;
  String asRead;
  if (entry.Find(ident, index)) {
    // The text as read is carried over to the new holder, so changing one column of a value leaves
    // the others recognisable as unchanged and they keep their original bytes.
    asRead = entry.Holder(index).AsRead;
    entry.Delete(index);
  }
  entry.SetAsRead(entry.Add(ident + u"=" + value), asRead);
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
  // Removes one key only. A section emptied this way stays in the list and its header is still
  // written.
  entry->Delete(index);
  FChanged = true;
}

void TlxMemIniFile::UpdateFile() {
  // The bytes are complete before the file is touched. If FileBytes throws because a code page
  // cannot hold a value, the file on disk and FChanged stay as they were.
  const TBytes bytes = FileBytes();
  SaveFileContent(FFileName, bytes.data(), bytes.size());
  FChanged = false;
}
