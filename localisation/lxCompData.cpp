// "TranslationData": the byte block that carries every list of the component in the window
// resource, and the conversions of older 8-bit data.
#include <algorithm>

#include "localisation/lxComp.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

const String kUnicodeSuffix = u"_Unicode";
const String kLineBreak = u"\r\n";

// Rewinds first, so the whole stream is read wherever its position stood. A size of zero or less
// gives an empty result, and the buffer is cut to the count Read returns, so a short read leaves
// no padding zeros that would pass for text.
TBytes ReadAll(TStream& stream) {
  stream.SetPosition(0);
  const int64_t size = stream.Size();
  TBytes bytes(static_cast<size_t>(std::max<int64_t>(size, 0)));
  if (!bytes.empty()) bytes.resize(stream.Read(bytes.data(), static_cast<int32_t>(size)));
  return bytes;
}

// Low byte first, with no byte order mark: "A" (0x0041) goes out as 41 00. ReadTranslationData
// relies on that zero second byte to recognise this form.
void WriteUtf16(TStream& stream, const String& text) {
  TBytes bytes;
  bytes.reserve(text.size() * 2);
  for (WideChar c : text) {
    bytes.push_back(static_cast<Byte>(c & 0xFF));
    bytes.push_back(static_cast<Byte>(c >> 8));
  }
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

String DecodeUtf16(const TBytes& bytes) {
  String text;
  text.reserve(bytes.size() / 2);
  // The bound i + 1 drops an odd last byte instead of reading past the end.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += static_cast<WideChar>(bytes[i] | (bytes[i + 1] << 8));
  return text;
}

// Lines end at CR LF, a lone CR or a lone LF. A NUL is kept: a stored value may hold one,
// and the entries after it are still data.
std::vector<String> SplitLines(const String& text) {
  std::vector<String> lines;
  String line;
  for (size_t i = 0; i < text.size(); ++i) {
    const WideChar c = text[i];
    if (c != u'\r' && c != u'\n') {
      line += c;
      continue;
    }
    lines.push_back(std::move(line));
    // A moved-from string has no guaranteed content, so it must be emptied before the next line is
    // collected.
    line.clear();
    // CR LF counts as one break. Without this skip "a\r\nb" would give "a", "", "b", and the empty
    // line would become an entry.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The kind a header line names; -1 when the line is no header.
int HeaderKind(const String& line, bool& unicode) {
  // The whole line must match a name, with or without the suffix, ignoring case. The unicode flag
  // is set only on a match, so a caller must not read it after -1.
  for (int kind = 0; kind < kStringsTypeCount; ++kind) {
    const String name = StringsTypeName(TStringsType(kind));
    if (AnsiSameText(line, name)) {
      unicode = false;
      return kind;
    }
    if (AnsiSameText(line, name + kUnicodeSuffix)) {
      unicode = true;
      return kind;
    }
  }
  return -1;
}

// Field n counts from 0 and must be closed by a delimiter. With "|" as the delimiter, "a|b|c"
// gives "b" for n = 1 but an empty result for n = 2.
AnsiString ByteField(const AnsiString& entry, int n, char delim) {
  size_t start = 0;
  for (int k = 0; k < n; ++k) {
    const size_t at = entry.find(delim, start);
    if (at == AnsiString::npos) return AnsiString();
    start = at + 1;
  }
  const size_t end = entry.find(delim, start);
  return end == AnsiString::npos ? AnsiString() : entry.substr(start, end - start);
}

String DecodeBytes(const AnsiString& bytes, bool utf8, uint8_t charset) {
  if (bytes.empty()) return String();
  try {
    return utf8 ? Utf8ToString(bytes) : AnsiToString(bytes, CodePageOfCharset(charset));
  } catch (const Exception&) {
    // A field that cannot be converted becomes empty, so one bad text does not stop the rest of
    // the entry from loading.
    return String();
  }
}

// A text its language's code page lacks a letter of is refused, never written with a "?" for it.
AnsiString EncodeText(const String& text, bool utf8, uint8_t charset, const String& path) {
  if (utf8) return StringToUtf8(text);
  const uint32_t codePage = CodePageOfCharset(charset);
  if (!FitsCodePage(text, codePage))
    throw EConvertError(
        Format(u"Cannot write the text of %s: its language's code page lacks a character of it", {path}));
  return StringToAnsi(text, codePage);
}

}  // namespace

void TlxCustomLang::ClearTranslations() {
  ForEachList([](TStringsType, TStringList* list) { list->Clear(); });
  FExtendedTranslations->Clear();
  if (!IsDesigning()) UpdateStrCollections();
}

void TlxCustomLang::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  bool hasData = true;
  if (auto* ancestor = dynamic_cast<TlxCustomLang*>(filer.Ancestor())) {
    // With an ancestor of this class, the block is written only if inherited data is not in use
    // and some list differs from its counterpart. One difference is enough to write all the lists,
    // because WriteTranslationData has no partial form.
    hasData = false;
    if (!FUseInheritedData)
      for (int kind = 0; kind < kStringsTypeCount; ++kind) {
        TStringList* mine = GetPropListByType(TStringsType(kind));
        TStringList* theirs = ancestor->GetPropListByType(TStringsType(kind));
        if (mine && theirs && mine->Text() != theirs->Text()) hasData = true;
      }
  }
  filer.DefineBinaryProperty(
      u"TranslationData", [this](TStream& stream) { ReadTranslationData(stream); },
      [this](TStream& stream) { WriteTranslationData(stream); }, hasData);
}

void TlxCustomLang::WriteTranslationData(TStream& stream) {
  ForEachList([&stream](TStringsType kind, TStringList* list) {
    WriteUtf16(stream, StringsTypeName(kind) + kUnicodeSuffix + kLineBreak);
    String entries;
    // Escaping keeps an entry on one line; a raw CR or LF inside it would be split into two
    // entries by SplitLines. An empty list still gets its header, which lets a reader clear that
    // list.
    for (int i = 0; i < list->Count(); ++i) entries += EscapeLineBreaks(list->Strings(i)) + kLineBreak;
    WriteUtf16(stream, entries);
  });
}

// Consumes lines up to the next header or the end and leaves index there for the caller's loop.
// With a null list the lines are still consumed, so an unsupported section is skipped whole.
void TlxCustomLang::ReadSection(TStringList* list, const std::vector<String>& lines, size_t& index, bool mergeMode) {
  const String ownerPrefix = Owner() ? Owner()->ClassName() + Delim() : String();
  bool unicode = false;
  for (; index < lines.size() && HeaderKind(lines[index], unicode) < 0; ++index) {
    if (!list) continue;
    const String entry = UnescapeLineBreaks(lines[index]);
    if (mergeMode) {
      const String path = EntryPath(entry, Delim());
      int found = -1;
      for (int i = 0; i < list->Count() && found < 0; ++i)
        if (SameIdent(EntryPath(list->Strings(i), Delim()), path)) found = i;
      if (found >= 0) {
        // An entry whose path is already listed is merged where it stands, keeping its position;
        // only unmatched ones go on to be inserted.
        list->SetStrings(found, MergeEntry(list->Strings(found), entry, Delim()));
        continue;
      }
    }
    // Entries starting with the owner's class name go to the front, each before the last, so two
    // of them read as A, B end up as B, A.
    if (!ownerPrefix.empty() && entry.starts_with(ownerPrefix)) list->Insert(0, entry);
    else list->Add(entry);
  }
}

void TlxCustomLang::ReadTranslationData(TStream& stream) {
  const TBytes bytes = ReadAll(stream);
  // The encoding test below needs bytes[1]; a shorter block leaves the lists as they were.
  if (bytes.size() < 2) return;
  String text;
  if (bytes[1] == 0) text = DecodeUtf16(bytes);
  else if (FStoreAsUTF8) text = Utf8ToString(std::string(bytes.begin(), bytes.end()));
  else text = SystemAnsiToString(AnsiString(bytes.begin(), bytes.end()));
  const std::vector<String> lines = SplitLines(text);
  const bool mergeMode = FIsInheritedOwner && !FLXBLoading;
  // For an inherited owner at run time, outside FLXBLoading, the lists are kept and merged into.
  // In the designer an inherited owner's lists are cleared first, so merging only joins entries
  // repeated within the block. Lists without a header in the block are not cleared in either case.
  const bool emptyFirst = IsDesigning() || !FIsInheritedOwner || FLXBLoading;
  bool newStyle = false;
  size_t index = 0;
  bool unicode = false;
  while (index < lines.size() && HeaderKind(lines[index], unicode) < 0) ++index;
  while (index < lines.size()) {
    const int kind = HeaderKind(lines[index++], unicode);
    newStyle = newStyle || unicode;
    // Even a header on the last line opens its (empty) section.
    TStringList* list = GetPropListByName(StringsTypeName(TStringsType(kind)).substr(2));
    if (list && emptyFirst) list->Clear();
    ReadSection(list, lines, index, mergeMode);
  }
  // Must follow the reading of the sections and precede the decoding, which takes each language's
  // charset from FCSArray.
  UpdateCurrentCharset();
  // A single header with the Unicode suffix marks the whole block as already decoded. Decoding
  // such text again would push it through the system code page and lose letters.
  if (!newStyle && !FStoreAsUTF8) {
    ForEachList([this](TStringsType kind, TStringList* list) {
      if (kind != stFonts && kind != stCharSets) DecodeListCharsets(*list);
    });
    for (int i = 0; i < FExtendedTranslations->Count(); ++i) {
      TlxExtendedItem* item = FExtendedTranslations->GetItems(i);
      // Extended values carry no path, so a one-character dummy path and a delimiter are put in
      // front and the same two characters are cut off afterwards: "a|b|" is passed as " |a|b|".
      const String decoded = DecodeEntryCharsets(String(u" ") + Delim() + item->Values(), false);
      item->SetValues(decoded.size() >= 2 ? decoded.substr(2) : String());
    }
  }
  if (!IsLoading()) UpdateStrCollections();
}

// Older text was first read through the system code page, so converting it back recovers the
// stored bytes, which are then decoded field by field with each language's own charset.
String TlxCustomLang::DecodeEntryCharsets(const String& entry, bool withoutPath) {
  AnsiString bytes = StringToSystemAnsi(entry);
  std::erase(bytes, '\0');
  if (static_cast<int>(FCSArray.size()) < FNumLang) UpdateCurrentCharset();
  const char delim = static_cast<char>(FLangDelim);
  auto charsetOf = [this](int lang) {
    return lang >= 1 && lang <= static_cast<int>(FCSArray.size()) ? FCSArray[lang - 1] : uint8_t{1};
  };
  String out;
  if (!withoutPath) out = SystemAnsiToString(ByteField(bytes, 0, delim)) + Delim();
  for (int lang = 1; lang <= FNumLang; ++lang) {
    // Without a path, language 1 sits in field 0; with one, the path takes field 0 and language 1
    // moves to field 1.
    const int field = withoutPath ? lang - 1 : lang;
    // The result has exactly FNumLang texts, each closed by a delimiter. For three languages
    // "p|a|b|" becomes "p|a|b||", and surplus fields are dropped.
    out += DecodeBytes(ByteField(bytes, field, delim), FStoreAsUTF8, charsetOf(lang)) + Delim();
  }
  return out;
}

void TlxCustomLang::DecodeListCharsets(TStringList& list) {
  for (int i = 0; i < list.Count(); ++i) list.SetStrings(i, DecodeEntryCharsets(list.Strings(i), false));
}

// The reverse of DecodeEntryCharsets for an entry with a path. EncodeText throws on the first text
// that does not fit its code page, so no partly encoded entry is returned; the path is passed
// along only to name the entry in that error.
AnsiString TlxCustomLang::EncodeEntryCharsets(const String& entry) {
  if (static_cast<int>(FCSArray.size()) < FNumLang) UpdateCurrentCharset();
  const char delim = static_cast<char>(FLangDelim);
  const String path = EntryPath(entry, Delim());
  AnsiString out = StringToAnsi(path) + delim;
  for (int lang = 1; lang <= FNumLang; ++lang) {
    const uint8_t charset = lang <= static_cast<int>(FCSArray.size()) ? FCSArray[lang - 1] : 1;
    out += EncodeText(GetDelimitedField(entry, lang, Delim()), FStoreAsUTF8, charset, path) + delim;
  }
  return out;
}
