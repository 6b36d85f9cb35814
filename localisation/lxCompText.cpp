// Entries, delimited words, escapes and the fixed tables of the translation component.
#include "localisation/lxComp.h"

#include <algorithm>

#include "platform/rtl/CodePages.h"

namespace {

// Only a to z are folded, so accented and non-Latin letters compare by their exact code and the
// result doesn't change with the system's locale.
WideChar FoldAscii(WideChar c) { return (c >= u'a' && c <= u'z') ? WideChar(c - 32) : c; }

// A set is searched as a string of characters, so each character in it is a delimiter by itself; a
// set of two characters is not one two-character separator.
bool IsIn(WideChar c, TDelimiterSet delims) { return delims.find(c) != TDelimiterSet::npos; }

// Gives the digit's value from 0 to 15, or -1 for any other character. Zero is a valid digit, so
// callers must test for >= 0 rather than for a non-zero result.
int HexDigit(WideChar c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool IsOctal(WideChar c) { return c >= u'0' && c <= u'7'; }

// Returns the character that a one-letter escape stands for, or 0 when the letter is not one. Zero
// can serve as the "no" answer because no escape listed here yields it; \0 is left to the octal
// branch of DecodeEscape.
WideChar SimpleEscape(WideChar c) {
  switch (c) {
    case u'"':
    case u'\'':
    case u'?':
    case u'\\': return c;
    case u'a': return 7;
    case u'b': return 8;
    case u'f': return 12;
    case u'n': return 10;
    case u'r': return 13;
    case u't': return 9;
    case u'v': return 11;
    default: return 0;
  }
}

// Decodes the escape whose letter stands at text[i]; returns the index after it.
size_t DecodeEscape(const String& text, size_t i, String& out) {
  const WideChar c = text[i];
  if (WideChar simple = SimpleEscape(c)) {
    out += simple;
    return i + 1;
  }
  // The first digit is already in hand, so the loop takes at most two more, three in all. \101
  // gives 1, then 8, then 65, the letter A; a fourth digit would stay as ordinary text.
  if (IsOctal(c)) {
    int value = c - u'0';
    size_t next = i + 1;
    for (int digits = 0; digits < 2 && next < text.size() && IsOctal(text[next]); ++digits)
      value = value * 8 + (text[next++] - u'0');
    out += WideChar(value);
    return next;
  }
  // At least one hex digit must follow the x, otherwise the sequence falls through and is kept as
  // written. The loop stops after two digits, unlike C++ itself, which reads as many as there are:
  // \x41B becomes A followed by a plain B.
  if (c == u'x' && i + 1 < text.size() && HexDigit(text[i + 1]) >= 0) {
    int value = 0;
    size_t next = i + 1;
    for (int digits = 0; digits < 2 && next < text.size() && HexDigit(text[next]) >= 0; ++digits)
      value = value * 16 + HexDigit(text[next++]);
    out += WideChar(value);
    return next;
  }
  // An unknown escape keeps its backslash, so text such as \q passes through unchanged instead of
  // losing a character.
  out += u'\\';
  out += c;
  return i + 1;
}

// A delimiter ends a field rather than separating two, so a closing delimiter adds no empty field:
// with | as the delimiter, "a|b|" and "a|b" both give a and b, while "a||" gives a and an empty
// field. An empty entry gives no fields at all.
std::vector<String> SplitFields(const String& entry, WideChar delim) {
  std::vector<String> fields;
  size_t start = 0;
  for (size_t at = entry.find(delim); at != String::npos; at = entry.find(delim, start)) {
    fields.push_back(entry.substr(start, at - start));
    start = at + 1;
  }
  // Keeps a last field that has no closing delimiter.
  if (start < entry.size()) fields.push_back(entry.substr(start));
  return fields;
}

}  // namespace

// Fields count from 0, and field 0 is the part that EntryPath returns. A negative n, or an n
// beyond the last field, gives an empty string, so the caller can't tell a missing field from an
// empty one.
String GetDelimitedField(const String& entry, int n, WideChar delim) {
  if (n < 0) return String();
  size_t start = 0;
  for (int k = 0; k < n; ++k) {
    const size_t at = entry.find(delim, start);
    if (at == String::npos) return String();
    start = at + 1;
  }
  const size_t end = entry.find(delim, start);
  // A field counts only when a delimiter closes it. In "a|b|" field 1 is b, but in "a|b" it is
  // empty, although SplitFields would keep that b. MergeEntry closes each field it writes, so its
  // results can be read here.
  return end == String::npos ? String() : entry.substr(start, end - start);
}

// Without a delimiter, find returns npos and substr then takes the whole entry.
String EntryPath(const String& entry, WideChar delim) { return entry.substr(0, entry.find(delim)); }

String EscapeLineBreaks(const String& text) {
  String out = text;
  for (WideChar& c : out) {
    if (c == u'\r') c = kEscapedCR;
    else if (c == u'\n') c = kEscapedLF;
  }
  return out;
}

String UnescapeLineBreaks(const String& text) {
  String out = text;
  for (WideChar& c : out) {
    if (c == kEscapedCR) c = u'\r';
    else if (c == kEscapedLF) c = u'\n';
  }
  return out;
}

String DecodeCppEscapes(const String& text) {
  String out;
  // The source length is enough: an escape takes up at least two characters and writes at most
  // two.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // A backslash at the very end has no letter after it and is copied as it is. This test also
    // gives DecodeEscape the valid index it needs, since it reads text[i] unchecked.
    if (text[i] == u'\\' && i + 1 < text.size()) {
      i = DecodeEscape(text, i + 1, out);
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Orders by character code after folding to upper case, and a prefix comes before the longer name.
// Folding upwards affects the order of characters that lie between the two cases: "a_" sorts after
// "ab", because the underscore is 95 and B is 66. Sorting and searching the same list must both
// use this order.
int CompareIdent(const String& a, const String& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const WideChar x = FoldAscii(a[i]), y = FoldAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Folding never changes a length, so names of different sizes are ruled out before any character
// is compared.
bool SameIdent(const String& a, const String& b) { return a.size() == b.size() && CompareIdent(a, b) == 0; }

int CountDelimiters(const String& s, TDelimiterSet delims) {
  int count = 0;
  for (WideChar c : s)
    if (IsIn(c, delims)) ++count;
  return count;
}

// Finds where word n starts, counting both words and positions from 1. Adjacent delimiters enclose
// an empty word, which is counted too: in "ab,,cd" with a comma as delimiter, words 1, 2 and 3
// start at 1, 4 and 5. One leading delimiter is skipped without making an empty first word.
int DelimitedWordPosition(int n, const String& s, TDelimiterSet delims) {
  const int length = static_cast<int>(s.size());
  int pos = 1, count = 0;
  while (pos <= length && count < n) {
    // Steps over exactly one delimiter. Skipping a whole run here would drop empty words and shift
    // the numbers of those after them.
    if (IsIn(s[pos - 1], delims)) ++pos;
    if (pos <= length) ++count;
    if (count == n) return pos;
    while (pos <= length && !IsIn(s[pos - 1], delims)) ++pos;
  }
  return length;
}

// Takes the text from the word's start up to the next delimiter or the end of the string. For
// "ab,,cd", word 2 starts on a delimiter and comes out empty, and word 3 runs from 5 up to 7,
// giving cd.
String ExtractDelimitedWord(int n, const String& s, TDelimiterSet delims) {
  const int pos = DelimitedWordPosition(n, s, delims);
  if (pos == 0 || pos == static_cast<int>(s.size())) return String();
  int end = pos;
  while (end <= static_cast<int>(s.size()) && !IsIn(s[end - 1], delims)) ++end;
  // Positions count from 1 and substr from 0, hence the minus one; end already stands one past the
  // word.
  return s.substr(pos - 1, end - pos);
}

// Lays the added entry over the existing one, field by field. With | as delimiter, "P|OK|Cancel|"
// merged with "x|Oui||Nein|" gives "P|Oui|Cancel|Nein|": Oui replaces OK, the empty field leaves
// Cancel alone, and Nein is appended.
String MergeEntry(const String& existing, const String& added, WideChar delim) {
  std::vector<String> fields = SplitFields(existing, delim);
  const std::vector<String> newFields = SplitFields(added, delim);
  // Starts at 1 so that the existing entry keeps its own path. Only when the existing entry is
  // empty does field 0 come from the added one, through the loop below.
  for (size_t i = 1; i < fields.size(); ++i)
    if (i < newFields.size() && !newFields[i].empty()) fields[i] = newFields[i];
  const size_t existingCount = fields.size();
  // Fields past the existing ones are appended even when empty, because dropping one would move
  // the later fields to other indexes.
  for (size_t i = existingCount; i < newFields.size(); ++i) fields.push_back(newFields[i]);
  String out;
  for (const String& field : fields) out += field + delim;
  return out;
}

// ---- tables ----

const std::array<const char16_t*, kStringsTypeCount> kKindPropNames = {
    u"Caption", u"Hint",  u"DisplayLabel", u"Font",        u"TStrings", u"Dialog",
    u"Strings", u"Other", u"Locales",      u"Collections", u"CharSet",  u"ListView_TreeView_Items"};

const std::array<const char16_t*, 15> kLocaleLabels = {
    u"Currency String",  u"Thousand Separator", u"Decimal Separator", u"Date Separator",  u"Short Date Format",
    u"Long Date Format", u"Time Separator",     u"Time AM String",    u"Time PM String",  u"Short Time Format",
    u"Long Time Format", u"Short Month Names",  u"Long Month Names",  u"Short Day Names", u"Long Day Names"};

// The first 15 entries must stay in step with kLibraryTexts in DialogCaptionDefault, which
// replaces them by index. The size is written out, so removing a string without lowering it still
// compiles and leaves a null pointer at the end.
const std::array<const char16_t*, 86> kDialogCaptions = {u"Warning",
                                                         u"Error",
                                                         u"Information",
                                                         u"Confirm",
                                                         u"&Yes",
                                                         u"&No",
                                                         u"OK",
                                                         u"Cancel",
                                                         u"&Abort",
                                                         u"&Retry",
                                                         u"&Ignore",
                                                         u"&All",
                                                         u"N&o To All",
                                                         u"Y&es To All",
                                                         u"&Help",
                                                         u"&Open",
                                                         u"Look &in:",
                                                         u"File &name:",
                                                         u"Files of &type:",
                                                         u"&Read-only",
                                                         u"&Save",
                                                         u"&Drives:",
                                                         u"Save &in:",
                                                         u"Save as &type:",
                                                         u"&Basic colors:",
                                                         u"&Custom colors:",
                                                         u"&Define Custom Colors >>",
                                                         u"Color",
                                                         u"|S&olid",
                                                         u"Hu&e:",
                                                         u"&Sat:",
                                                         u"&Lum:",
                                                         u"&Red:",
                                                         u"&Green:",
                                                         u"Bl&ue:",
                                                         u"&Add to Custom Colors",
                                                         u"&Font:",
                                                         u"Font st&yle:",
                                                         u"Si&ze:",
                                                         u"&Color:",
                                                         u"&Apply",
                                                         u"Effects",
                                                         u"Stri&keout",
                                                         u"&Underline",
                                                         u"Sample",
                                                         u"Sc&ript:",
                                                         u"Printer",
                                                         u"&Name:",
                                                         u"&Properties",
                                                         u"Status:",
                                                         u"Type:",
                                                         u"Where:",
                                                         u"Comment:",
                                                         u"Paper",
                                                         u"&Source:",
                                                         u"Orientation",
                                                         u"P&ortrait",
                                                         u"L&andscape",
                                                         u"Print to f&ile",
                                                         u"Print",
                                                         u"Pa&ges",
                                                         u"&Selection",
                                                         u"&from:",
                                                         u"&to:",
                                                         u"Copies",
                                                         u"Number of &copies:",
                                                         u"C&ollate",
                                                         u"Fi&nd what:",
                                                         u"Match &whole words only",
                                                         u"Match &case",
                                                         u"Direction",
                                                         u"&Up",
                                                         u"&Down",
                                                         u"&Find Next",
                                                         u"&Replace",
                                                         u"Replace &All",
                                                         u"Re&place with:",
                                                         u"Picture:",
                                                         u"Preview",
                                                         u"New Folder",
                                                         u"Folder:",
                                                         u"(None)",
                                                         u"Close",
                                                         u"Network",
                                                         u"Print Setup",
                                                         u"Find"};

// Indexes 0 to 14 take the library's wording and later ones fall back on kDialogCaptions. Index 13
// gives "Yes to &All" rather than the table's "Y&es To All", and index 15 gives "&Open". The index
// must not be negative; one past the table makes at() throw.
String DialogCaptionDefault(int index) {
  // The class library's own texts for the message-dialog captions and buttons.
  static const char16_t* const kLibraryTexts[] = {u"Warning", u"Error", u"Information", u"Confirm",     u"&Yes",
                                                  u"&No",     u"OK",    u"Cancel",      u"&Abort",      u"&Retry",
                                                  u"&Ignore", u"&All",  u"N&o to All",  u"Yes to &All", u"&Help"};
  constexpr int kLibraryCount = static_cast<int>(std::size(kLibraryTexts));
  return index < kLibraryCount ? kLibraryTexts[index] : kDialogCaptions.at(index);
}

const std::array<TCharsetRow, 19> kCharsetTable = {{
    {u"ANSI_CHARSET", 0},      {u"DEFAULT_CHARSET", 1},    {u"SYMBOL_CHARSET", 2},
    {u"MAC_CHARSET", 77},      {u"SHIFTJIS_CHARSET", 128}, {u"HANGEUL_CHARSET", 129},
    {u"JOHAB_CHARSET", 130},   {u"GB2312_CHARSET", 134},   {u"CHINESEBIG5_CHARSET", 136},
    {u"GREEK_CHARSET", 161},   {u"TURKISH_CHARSET", 162},  {u"VIETNAMESE_CHARSET", 163},
    {u"HEBREW_CHARSET", 177},  {u"ARABIC_CHARSET", 178},   {u"BALTIC_CHARSET", 186},
    {u"RUSSIAN_CHARSET", 204}, {u"THAI_CHARSET", 222},     {u"EASTEUROPE_CHARSET", 238},
    {u"OEM_CHARSET", 255},
}};

// The list is built once: the translation reader asks for every kind on every line.
String StringsTypeName(TStringsType kind) {
  static const std::vector<String> names = TEnumNames<TStringsType>::Names();
  // The enumerator's value is the index, so the names must be in the order of the values; at()
  // throws for a value outside the list.
  return names.at(kind);
}

// Charsets without a row get CP_ACP, the system's own code page. Of those in kCharsetTable these
// are the default, symbol and OEM charsets.
uint32_t CodePageOfCharset(uint8_t charset) {
  struct TCharsetCodePage {
    uint8_t charset;
    uint32_t codePage;
  };
  static constexpr TCharsetCodePage kRows[] = {
      {0, 1252},   {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950}, {161, 1253},
      {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}};
  for (const TCharsetCodePage& row : kRows)
    if (row.charset == charset) return row.codePage;
  return CP_ACP;
}

namespace {
// On these code pages one byte is one character, which lets the two functions below convert piece
// by piece. On a multi-byte page that would tear characters apart, so they hand over the whole
// text there.
bool IsSingleByteCodePage(uint32_t codePage) { return codePage == 874 || (codePage >= 1250 && codePage <= 1258); }
// Picks out the characters that SystemAnsiToString makes from bytes 0x80 to 0x9F that have no
// character in the code page.
bool IsUndefinedByteChar(WideChar c) { return c >= 0x80 && c <= 0x9F && !FitsCodePage(String(1, c)); }
}  // namespace

// Converts byte by byte so that a byte without a character is kept under its own number instead of
// being lost as a question mark. StringToSystemAnsi turns such a character in the range 0x80 to
// 0x9F back into the same byte.
String SystemAnsiToString(const AnsiString& bytes) {
  if (!IsSingleByteCodePage(SystemAnsiCodePage())) return AnsiToString(bytes);
  String text;
  text.reserve(bytes.size());
  for (char byte : bytes) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the ASCII test below
    // without this cast.
    const auto code = static_cast<uint8_t>(byte);
    const String decoded = code < 0x80 ? String(1, WideChar(code)) : AnsiToString(AnsiString(1, byte));
    // A question mark that didn't come from a question-mark byte means the conversion failed. Byte
    // 0x81, if it decodes to "?", becomes the character 0x81.
    text += decoded == u"?" && code != '?' ? String(1, WideChar(code)) : decoded;
  }
  return text;
}

AnsiString StringToSystemAnsi(const String& text) {
  if (!IsSingleByteCodePage(SystemAnsiCodePage())) return StringToAnsi(text);
  AnsiString bytes;
  bytes.reserve(text.size());
  // The undefined characters must be caught before the general conversion, which has no byte for
  // them in the code page.
  for (WideChar c : text) {
    if (c < 0x80) bytes += static_cast<char>(c);
    else if (IsUndefinedByteChar(c)) bytes += static_cast<char>(c);
    else bytes += StringToAnsi(String(1, c));
  }
  return bytes;
}
