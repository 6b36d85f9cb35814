// Translation text files: every kind's list as an INI section whose keys carry the window's
// class name, so that one file serves all windows.
#include <algorithm>

#include "localisation/lxFileInternal.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Streams.h"

// While set, ParsedFile returns this parse and does not read the stream it is given.
// LoadAllFromStream sets it so that the kinds and the extended section share one parse; a
// unique_ptr there owns the object, this pointer does not.
TlxMemIniFile* SharedTranslationIni = nullptr;

namespace lx_file {

// Paths of these kinds contain indexes in square brackets, which the file's keys hold as '-' and
// '+'.
bool HasBracketKeys(TStringsType kind) { return kind == stCollections || kind == stListView_TreeView_Items; }

String ReplaceAll(String text, const String& from, const String& to) {
  // An empty search text matches at each position, so the loop would not end.
  if (from.empty()) return text;
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  for (size_t at = text.find(from); at != String::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Undoes BracketsToKey: "Items-0+" becomes "Items[0]". Each '-' and '+' is changed, so it suits
// only the kinds that HasBracketKeys accepts.
String KeyToBrackets(String path) {
  std::replace(path.begin(), path.end(), u'-', u'[');
  std::replace(path.begin(), path.end(), u'+', u']');
  return path;
}

TBytes ReadFrom(TStream& stream, int64_t position) {
  stream.SetPosition(position);
  // A position past the end gives an empty result; without the lower bound the negative difference
  // would turn into a huge size.
  TBytes bytes(static_cast<size_t>(std::max<int64_t>(stream.Size() - position, 0)));
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

std::unique_ptr<TlxMemIniFile> ParseBytes(const TBytes& bytes) {
  size_t bomLength = 0;
  const TTextEncoding encoding = DetectBom(bytes.data(), bytes.size(), bomLength);
  auto ini = std::make_unique<TlxMemIniFile>(String());
  TStringList lines;
  // 8-bit files hold each language in its own code page: read byte for byte.
  lines.SetText(encoding == teAnsi ? SystemAnsiToString(AnsiString(bytes.begin(), bytes.end()))
                                   : DecodeText(bytes.data() + bomLength, bytes.size() - bomLength, encoding));
  ini->SetStrings(lines);
  // Applies only when no byte-order mark named the encoding. The option's name and value are plain
  // ASCII, so they read correctly in the first pass, and the same bytes are then decoded again as
  // UTF-8.
  if (encoding == teAnsi && ini->ReadBool(kOptions, u"IsUTF8File", false)) {
    lines.SetText(DecodeText(bytes.data(), bytes.size(), teUtf8));
    ini->SetStrings(lines);
  }
  return ini;
}

// Example with n = 2, "One~!@#Two" and delimiter "~!@#": the delimiter is found at 3, start
// becomes 7 and the result is "Two". For n = 3 no further delimiter is found and the result is
// empty. An empty delimiter makes the whole value column 1.
String FileColumn(const String& value, int n, const String& delimiter) {
  size_t start = 0;
  for (int k = 1; k < n; ++k) {
    const size_t at = delimiter.empty() ? String::npos : value.find(delimiter, start);
    if (at == String::npos) return String();
    start = at + delimiter.size();
  }
  const size_t end = delimiter.empty() ? String::npos : value.find(delimiter, start);
  return value.substr(start, end == String::npos ? String::npos : end - start);
}

}  // namespace lx_file

namespace {

using namespace lx_file;

// The spelling has to stay, since it must match the section in files that carry it. SaveToStream
// erases that section; names are read from kLanguageNames.
const char16_t* const kMisspeltLanguageNames = u"Language names - for intenal use only!";

// Indexed by TStringsType, so the order must follow the enum. The texts are part of the file
// format: with a changed name the section of an existing file would no longer be found.
constexpr std::array<const char16_t*, kStringsTypeCount> kSectionNames = {
    u"Captions", u"Hints", u"DisplayLabels", u"Fonts",       u"Multilines", u"Dialogs",
    u"Strings",  u"Other", u"Locales",       u"Collections", u"CharSets",   u"ListView_TreeView_Items"};

// CharSets first: an 8-bit file's columns decode by the character sets the file itself declares.
constexpr std::array<TStringsType, kStringsTypeCount> kLoadOrder = {
    stCharSets,     stCaptions, stHints,        stDisplayLabels, stFonts,       stMultiLines,
    stDlgsCaptions, stStrings,  stOtherStrings, stLocales,       stCollections, stListView_TreeView_Items};

// Turns "Items[0]" into "Items-0+" for the file. KeyToBrackets reverses it.
String BracketsToKey(String path) {
  std::replace(path.begin(), path.end(), u'[', u'-');
  std::replace(path.begin(), path.end(), u']', u'+');
  return path;
}

bool StartsWithIgnoringCase(const String& text, const String& prefix) {
  return text.size() >= prefix.size() && SameIdent(text.substr(0, prefix.size()), prefix);
}

// The shared parse while one is set, else a parse of the whole stream held in owned.
TlxMemIniFile& ParsedFile(TStream* stream, std::unique_ptr<TlxMemIniFile>& owned) {
  if (SharedTranslationIni) return *SharedTranslationIni;
  // Reads from the start wherever the stream stands, so several kinds can be loaded from one
  // stream in turn. The caller's owned keeps the returned reference valid.
  owned = ParseBytes(ReadFrom(*stream, 0));
  return *owned;
}

// Replaces the whole content of the stream. The text is converted before the stream is touched, so
// a refused conversion leaves the old content intact.
void WriteText(TStream& stream, TStringList& lines, bool utf8) {
  // The blank first line is added only when there is none, so repeated saves do not pile up empty
  // lines.
  if (lines.Count() == 0 || !lines.Strings(0).empty()) lines.Insert(0, String());
  // The mark lets ParseBytes recognise UTF-8 without looking at the options.
  TBytes bytes = utf8 ? Bom(teUtf8) : TBytes();
  if (utf8) {
    const TBytes text = EncodeText(lines.Text(), teUtf8);
    bytes.insert(bytes.end(), text.begin(), text.end());
  } else {
    // Every 8-bit value is here as its bytes read byte for byte; any other text (read from a UTF-8
    // file) that the code page lacks is refused.
    const AnsiString text = StringToSystemAnsi(lines.Text());
    // Converting back shows any loss: a character the code page lacks returns as something else
    // and the texts differ.
    if (SystemAnsiToString(text) != lines.Text())
      throw EConvertError(u"Cannot write the translation file as 8-bit text: its code page lacks a character of it");
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  // Emptied first, because a shorter text would otherwise leave the tail of the old one behind it.
  stream.SetSize(0);
  stream.SetPosition(0);
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace

String TranslationSectionName(TStringsType kind) { return kSectionNames[kind]; }

void TlxCustomLang::ReadFileLanguages(TlxMemIniFile& ini) {
  // A file without this section leaves the component's language names as they are.
  if (ini.SectionExists(kLanguageNames)) {
    FLangNames->Clear();
    for (int n = 1;; ++n) {
      const String name = ini.ReadString(kLanguageNames, u"Language_" + IntToStr(n), String());
      // The numbering must have no gaps: with Language_1 and Language_3 only the first is read.
      if (name.empty()) break;
      FLangNames->Add(name);
    }
  }
  // At least one language is assumed, even when no name is known.
  FNumLang = std::max(FLangNames->Count(), 1);
  // Takes over the file's storage form. LoadFromStream reads this field next to choose how to
  // decode, and later saves follow it.
  FStoreAsUTF8 = ini.ReadBool(kOptions, u"IsUTF8File", false);
  FFixedLanguages->Clear();
  // Keys count from 1 and the list from 0: Language_Fixed2 marks the name at index 1.
  for (int n = 1; n <= FLangNames->Count(); ++n)
    if (ini.ReadBool(kOptions, u"Language_Fixed" + IntToStr(n), false))
      FFixedLanguages->Add(FLangNames->Strings(n - 1));
}

void TlxCustomLang::WriteFileLanguages(TlxMemIniFile& ini) const {
  // Erased first, so that a shorter list leaves no old Language_n keys behind.
  ini.EraseSection(kLanguageNames);
  for (int n = 1; n <= FNumLang; ++n) {
    // Numbers beyond the names get a substitute, since a gap would end the reading in
    // ReadFileLanguages. With FNumLang 3 and two names, the third is written as "Language 3".
    const String name = n <= FLangNames->Count() ? FLangNames->Strings(n - 1) : u"Language " + IntToStr(n);
    ini.WriteString(kLanguageNames, u"Language_" + IntToStr(n), name);
  }
}

// The entry a file key and value stand for; empty when the key is not this window's or the
// translation is missing.
String TlxCustomLang::EntryFromKey(const String& key, String value, TStringsType kind, const String& delimiter,
                                   bool utf8) {
  // The delimiter is put behind the path at once, so the text already has the form of an entry and
  // the columns are only appended.
  String text = key + Delim();
  if (HasBracketKeys(kind)) text = KeyToBrackets(text);
  const String byName = Name() + u".";
  const String byClass = Owner()->ClassName() + u".";
  String owner;
  if (StartsWithIgnoringCase(text, byName)) owner = Name();
  else if (StartsWithIgnoringCase(text, byClass)) owner = Owner()->ClassName();
  else return String();
  // Drops the owner and its dot: for class TForm1, "TForm1.Button1.Caption" loses 7 characters and
  // leaves "Button1.Caption".
  text.erase(0, owner.size() + 1);
  // The inner call takes the path without its columns, the outer one the part before the first
  // dot, so for "Button1.Caption" the list is searched for "Button1".
  if (FDoNotList->IndexOf(EntryPath(EntryPath(text, Delim()), u'.')) >= 0) return String();
  if (value == kMissing) return String();
  if (!utf8) {
    // Decoding works on a full entry, path first, because each column has its own character set.
    // The key stands in as the path and is cut off again below.
    const String decoded = DecodeEntryCharsets(key + Delim() + ReplaceAll(value, delimiter, String(1, Delim())), false);
    // The lower of the two lengths keeps substr from throwing if the decoded text is shorter than
    // the key.
    text += decoded.substr(std::min(decoded.size(), key.size() + 1));
  } else {
    // A value without a delimiter is entered twice: "OK" fills the first two columns.
    if (value.find(delimiter) == String::npos) text += value + Delim();
    text += ReplaceAll(value, delimiter, String(1, Delim()));
  }
  text = UnescapeLineBreaks(text);
  // Entries end with a delimiter, so the last column is closed like the others.
  if (text.empty() || text.back() != Delim()) text += Delim();
  return text;
}

// Tells entries of the window itself from those of its components. The delimiter in the comparison
// makes the whole path match, so "TForm1" does not accept "TForm10" or "TForm1.Caption".
bool TlxCustomLang::IsOwnEntry(const String& entry) const {
  return Owner() && (StartsWithIgnoringCase(entry, Owner()->ClassName() + Delim()) ||
                     StartsWithIgnoringCase(entry, Name() + Delim()));
}

// Returns the number of keys in the kind's section, skipped ones included, or -1 without a list or
// owner or after an exception. With canRewrite the list is emptied before the file is parsed;
// otherwise the new entries join the old ones.
int32_t TlxCustomLang::LoadFromStream(TStringsType kind, TStream* stream, bool canRewrite) {
  TStringList* list = GetPropListByType(kind);
  if (!list || !Owner()) return -1;
  if (canRewrite) list->Clear();
  try {
    std::unique_ptr<TlxMemIniFile> owned;
    TlxMemIniFile& ini = ParsedFile(stream, owned);
    const String delimiter = ini.ReadString(kOptions, u"DELIMITER", kDefaultDelimiter);
    // Has to come before the keys: it sets the languages and the UTF-8 flag that decide how values
    // are decoded.
    ReadFileLanguages(ini);
    UpdateCurrentCharset();  // the columns decode by the window's character sets as they are
    const bool utf8 = FStoreAsUTF8;
    TStringList keys;
    // Sorting makes dupIgnore effective, so a key that occurs twice in the section yields one
    // entry.
    keys.SetSorted(true);
    keys.SetDuplicates(dupIgnore);
    ini.ReadSection(kSectionNames[kind], keys);
    for (int i = 0; i < keys.Count(); ++i) {
      const String value = ini.ReadString(kSectionNames[kind], keys.Strings(i), kMissing);
      const String entry = EntryFromKey(keys.Strings(i), value, kind, delimiter, utf8);
      if (entry.empty()) continue;
      // The window's own entries go to the front, where applying looks for them.
      if (IsOwnEntry(entry)) list->Insert(0, entry);
      else list->Add(entry);
    }
    // Callers that load several kinds set FDontChange and do this work themselves afterwards, so
    // the language is not applied after each kind.
    if (!FDontChange) {
      DelOldNames(list, kind);
      if (kind == stStrings) UpdateStrCollections();
      ChangeLanguage();
    }
    return keys.Count();
  } catch (const Exception&) {
    return -1;
  }
}

// Merges one kind into the text already in the stream: other sections, and keys the list does not
// have, are kept. Returns the number of entries, or -1 without a list or owner.
int32_t TlxCustomLang::SaveToStream(TStringsType kind, TStream& stream, const String& delimiter) {
  TStringList* list = GetPropListByType(kind);
  if (!list || !Owner()) return -1;
  // Reads from the current position, not from the start, so the caller has to place the stream
  // before the call.
  std::unique_ptr<TlxMemIniFile> ini = ParseBytes(ReadFrom(stream, stream.Position()));
  ini->WriteString(kOptions, u"DELIMITER", delimiter);
  ini->WriteString(kOptions, u"IsUTF8File", FStoreAsUTF8 ? u"1" : u"0");
  WriteFileLanguages(*ini);
  ini->EraseSection(kMisspeltLanguageNames);
  // The 8-bit encoding below depends on the character sets, so they are brought up to date first.
  UpdateCurrentCharset();
  const String ownerClass = Owner()->ClassName();
  for (int i = 0; i < list->Count(); ++i) {
    const String entry = list->Strings(i);
    // For an 8-bit file each column is encoded in its own character set and the bytes are widened
    // to characters, which WriteText turns back into the same bytes.
    const String columns = FStoreAsUTF8 ? entry : SystemAnsiToString(EncodeEntryCharsets(entry));
    String path = EntryPath(columns, Delim());
    // Skips the path and its delimiter; an entry without columns gives an empty value.
    String value = columns.size() > path.size() ? columns.substr(path.size() + 1) : String();
    if (HasBracketKeys(kind)) path = BracketsToKey(path);
    // Mirrors EntryFromKey, which restores the delimiters first and the line breaks after them.
    value = EscapeLineBreaks(ReplaceAll(value, String(1, Delim()), delimiter));
    ini->WriteString(kSectionNames[kind], ownerClass + u"." + path, value);
  }
  TStringList lines;
  ini->GetStrings(lines);
  RemoveNameKeys(lines, kSectionNames[kind]);
  WriteText(stream, lines, FStoreAsUTF8);
  return list->Count();
}

// Keys of older files named the window instead of its class; the class form replaces them.
void TlxCustomLang::RemoveNameKeys(TStringList& lines, const String& section) const {
  const String header = u"[" + section + u"]";
  const String prefix = Name() + u".";
  bool inSection = false;
  // The index does not advance in the loop head, since after a deletion the next line already
  // stands at i.
  for (int i = 0; i < lines.Count();) {
    const String line = lines.Strings(i);
    // Each section heading decides anew, so equal prefixes in other sections are left alone.
    if (line.starts_with(u"[")) inSection = SameIdent(line, header);
    if (inSection && line.starts_with(prefix)) {
      lines.Delete(i);
      continue;
    }
    ++i;
  }
}

void TlxCustomLang::LoadAllFromStream(TStream* stream, bool canRewrite, bool dontChangeLang) {
  FDontChange = true;
  // Lifts the hold on changes even if a kind throws.
  TScopeExit allowChange([this] { FDontChange = false; });
  std::unique_ptr<TlxMemIniFile> created;
  // A parse that is already shared is used as it is and stays shared afterwards; only one created
  // here is withdrawn.
  if (!SharedTranslationIni) {
    created = ParseBytes(ReadFrom(*stream, 0));
    SharedTranslationIni = created.get();
  }
  {
    // The parsed file is shared only while this stream's kinds are read.
    TScopeExit forget([&created] {
      if (created) SharedTranslationIni = nullptr;
    });
    for (TStringsType kind : kLoadOrder) {
      if (LoadFromStream(kind, stream, canRewrite) > 0 && GetPropListByType(kind))
        DelOldNames(GetPropListByType(kind), kind);
    }
    // Stands inside the block so that it still reads from the shared parse.
    LoadExtendedFromStream(stream, canRewrite);
  }
  UpdateStrCollections();
  // With dontChangeLang the lists are loaded but applying them is left to the caller.
  if (!dontChangeLang) ChangeLanguage();
}

// Builds the text in memory: each SaveToStream call parses what the earlier ones wrote and adds
// its own section. The target stream is written once, at the end.
void TlxCustomLang::SaveAllToStream(TStream& stream, const String& delimiter) {
  TMemoryStream work;
  for (int k = 0; k < kStringsTypeCount; ++k) {
    // SaveToStream reads from the current position, and the previous write left it at the end.
    work.SetPosition(0);
    SaveToStream(static_cast<TStringsType>(k), work, delimiter);
  }
  SaveExtendedToStream(work, delimiter);
  work.SetPosition(0);
  // A count of 0 copies the whole source.
  stream.CopyFrom(work, 0);
}

void TlxCustomLang::LoadExtendedFromStream(TStream* stream, bool canRewrite) {
  if (canRewrite) FExtendedTranslations->Clear();
  if (!Owner()) return;
  std::unique_ptr<TlxMemIniFile> owned;
  TlxMemIniFile& ini = ParsedFile(stream, owned);
  const bool utf8 = ini.ReadBool(kOptions, u"IsUTF8File", false);
  const String delimiter = ini.ReadString(kOptions, u"Delimiter", kDefaultDelimiter);
  const String prefix = Owner()->ClassName() + u".";
  TStringList keys;
  ini.ReadSection(kExtended, keys);
  for (int i = 0; i < keys.Count(); ++i) {
    const String key = keys.Strings(i);
    // Keys with the type suffix accompany an item and hold no translation. The class prefix is
    // matched exactly here, including case.
    if (!key.starts_with(prefix) || key.ends_with(kTypeKindSuffix)) continue;
    const String identifier = key.substr(prefix.size());
    // Without canRewrite an item may already exist; its values are then replaced and its type is
    // kept.
    TlxExtendedItem* item = FExtendedTranslations->Find(identifier);
    const bool added = !item;
    if (added) {
      item = FExtendedTranslations->Add();
      item->SetIdentifier(identifier);
    }
    String values = ReplaceAll(ini.ReadString(kExtended, key, String()), delimiter, String(1, Delim()));
    if (!utf8) {
      // The values have no path, so a space and a delimiter stand in for one and keep the columns
      // at their usual places. The two characters are removed afterwards.
      const String decoded = DecodeEntryCharsets(String(u" ") + Delim() + values, false);
      values = decoded.size() >= 2 ? decoded.substr(2) : String();
    }
    item->SetValues(UnescapeLineBreaks(values));
    // The type is found from the window by path; the type key in the file is not consulted.
    if (added) item->SetPropertyType(GetPropTypeByPath(identifier));
  }
}

void TlxCustomLang::SaveExtendedToStream(TStream& stream, const String& delimiter) {
  if (!Owner()) return;
  std::unique_ptr<TlxMemIniFile> ini = ParseBytes(ReadFrom(stream, 0));
  // Deleted before the other spelling is written, so the new value survives even where keys match
  // regardless of case.
  ini->DeleteKey(kOptions, u"DELIMITER");
  ini->WriteString(kOptions, u"Delimiter", delimiter);
  WriteFileLanguages(*ini);
  // The flag already in the text wins over the component's setting, so this section is encoded
  // like those written before it.
  const bool utf8 = ini->ReadBool(kOptions, u"IsUTF8File", FStoreAsUTF8);
  const String prefix = Owner()->ClassName() + u".";
  for (int i = 0; i < FExtendedTranslations->Count(); ++i) {
    const TlxExtendedItem* item = FExtendedTranslations->GetItems(i);
    String values = item->Values();
    if (!utf8) {
      const String encoded = SystemAnsiToString(EncodeEntryCharsets(String(u" ") + Delim() + values));
      values = encoded.size() >= 2 ? encoded.substr(2) : String();
    }
    values = EscapeLineBreaks(ReplaceAll(values, String(1, Delim()), delimiter));
    ini->WriteString(kExtended, prefix + item->Identifier(), values);
    ini->WriteString(kExtended, prefix + item->Identifier() + kTypeKindSuffix,
                     GetEnumName(TypeInfoOf<TTypeKind>(), item->PropertyType()));
  }
  TStringList lines;
  ini->GetStrings(lines);
  WriteText(stream, lines, utf8);
}

// The file's entries win, and entries whose path the file lacks are taken back from the previous
// list. A kind without a list counts as merged.
bool TlxCustomLang::MergeFromStream(TStringsType kind, TStream* stream) {
  TStringList* list = GetPropListByType(kind);
  if (!list) return true;
  TStringList previous;
  previous.Assign(*list);
  const bool dontChange = FDontChange;
  try {
    FDontChange = true;
    LoadFromStream(kind, stream, true);
    // The earlier value is restored, not false, because MergeAllFromStreamDNC calls this with the
    // flag set. FinishListChange below then does nothing.
    FDontChange = dontChange;
    AppendMissingEntries(*list, previous);
  } catch (const Exception&) {
    list->Assign(previous);
    FDontChange = dontChange;
    return false;
  }
  FinishListChange(list, kind);
  return true;
}

bool TlxCustomLang::MergeAllFromStreamDNC(TStream* stream) {
  FDontChange = true;
  for (TStringsType kind : kLoadOrder) {
    // Stops at the first kind that fails; kinds merged before it keep their new entries.
    if (!MergeFromStream(kind, stream)) {
      FDontChange = false;
      return false;
    }
    if (GetPropListByType(kind)) DelOldNames(GetPropListByType(kind), kind);
  }
  UpdateStrCollections();
  FDontChange = false;
  return true;
}

bool TlxCustomLang::MergeAllFromStream(TStream* stream) {
  MergeAllFromStreamDNC(stream);
  ChangeLanguage();
  return true;
}
