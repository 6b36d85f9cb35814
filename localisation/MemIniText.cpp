// The in-memory INI file's bytes, read and written by one rule: the file's own "IsUTF8File" says
// UTF-8 or 8-bit text, and a file that says neither goes by its byte-order mark. An 8-bit
// translation file holds each language column in the code page of that language's character set:
// a column that reads as it was read is written back as the bytes it was, a text written since
// goes into its column's code page, and a text that code page cannot hold is refused.
#include <vector>

#include "localisation/MemIni.h"
#include "localisation/lxComp.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace {

const char16_t* const kIniOptions = u"OPTIONS";
const char16_t* const kIniUtf8Flag = u"IsUTF8File";

bool IsUtf16(TTextEncoding encoding) { return encoding == teUtf16LE || encoding == teUtf16BE; }

// The pieces of a value between its delimiters; the text after the last one is a piece too.
std::vector<String> Columns(const String& value, const String& delimiter) {
  std::vector<String> columns;
  size_t start = 0;
  for (size_t at = delimiter.empty() ? String::npos : value.find(delimiter); at != String::npos;
       at = value.find(delimiter, start)) {
    columns.push_back(value.substr(start, at - start));
    start = at + delimiter.size();
  }
  columns.push_back(value.substr(start));
  return columns;
}

// Text in the system ANSI code page, false when the bytes would not read back as the text. Text
// read from an 8-bit file always does: each of its bytes stands for one character.
bool SystemAnsiBytes(const String& text, AnsiString& bytes) {
  bytes = StringToSystemAnsi(text);
  return SystemAnsiToString(bytes) == text;
}

bool CodePageBytes(const String& text, uint32_t codePage, AnsiString& bytes) {
  if (codePage == CP_ACP) return SystemAnsiBytes(text, bytes);
  bytes = StringToAnsi(text, codePage);
  return AnsiToString(bytes, codePage) == text;
}

uint32_t CodePageOfCharsetName(const String& name) {
  for (const TCharsetRow& row : kCharsetTable)
    if (name == row.Name) return CodePageOfCharset(row.Charset);
  return CP_ACP;
}

// The code pages of a file's language columns: a key "Window.path" takes the character sets the
// window declares for its languages (CharSets, key "Window.Window"); any other key, and a
// language the window declares nothing for, the system ANSI code page.
class TColumnCodePages {
 public:
  explicit TColumnCodePages(TlxMemIniFile& ini)
      : FIni(ini), FDelimiter(ini.ReadString(kIniOptions, u"DELIMITER", u"~!@#")) {}

  const String& Delimiter() const { return FDelimiter; }

  uint32_t Of(const String& key, size_t column) {
    const size_t dot = key.find(u'.');
    if (dot == String::npos) return CP_ACP;
    const String window = key.substr(0, dot);
    const std::vector<String> charsets =
        Columns(FIni.ReadString(u"CharSets", window + u"." + window, String()), FDelimiter);
    return column < charsets.size() ? CodePageOfCharsetName(charsets[column]) : CP_ACP;
  }

 private:
  TlxMemIniFile& FIni;
  const String FDelimiter;
};

// A column read byte for byte as system ANSI text, read again in its own code page.
String InCodePage(const String& asRead, uint32_t codePage) {
  if (codePage == CP_ACP || codePage == SystemAnsiCodePage()) return asRead;
  return AnsiToString(StringToSystemAnsi(asRead), codePage);
}

// A value's text, the columns that still read as read taken in their own code pages.
String ValueText(const String& key, const TMemIniValue& value, TColumnCodePages& codePages) {
  const std::vector<String> columns = Columns(value.Value, codePages.Delimiter());
  const std::vector<String> asRead = Columns(value.AsRead, codePages.Delimiter());
  String text;
  for (size_t i = 0; i < columns.size(); ++i) {
    const bool kept = i < asRead.size() && columns[i] == asRead[i];
    text += (i ? codePages.Delimiter() : String()) + (kept ? InCodePage(columns[i], codePages.Of(key, i)) : columns[i]);
  }
  return text;
}

// A value's bytes, column by column; false when a column's code page cannot hold its text.
bool ValueBytes(const String& key, const TMemIniValue& value, TColumnCodePages& codePages, AnsiString& bytes) {
  if (value.Value == value.AsRead) return SystemAnsiBytes(value.Value, bytes);
  const std::vector<String> columns = Columns(value.Value, codePages.Delimiter());
  const std::vector<String> asRead = Columns(value.AsRead, codePages.Delimiter());
  const AnsiString delimiter = StringToSystemAnsi(codePages.Delimiter());
  bytes.clear();
  for (size_t i = 0; i < columns.size(); ++i) {
    AnsiString column;
    const bool kept = i < asRead.size() && columns[i] == asRead[i];
    if (!(kept ? SystemAnsiBytes(columns[i], column) : CodePageBytes(columns[i], codePages.Of(key, i), column)))
      return false;
    bytes += (i ? delimiter : AnsiString()) + column;
  }
  return true;
}

}  // namespace

void TlxMemIniFile::ReadText(const TBytes& bytes) {
  size_t markLength = 0;
  FReadEncoding = DetectBom(bytes.data(), bytes.size(), markLength);
  FReadMark = Bom(FReadEncoding);
  const Byte* text = bytes.data() + markLength;
  const size_t size = bytes.size() - markLength;
  if (IsUtf16(FReadEncoding)) {
    ParseText(DecodeText(text, size, FReadEncoding));
    return;
  }
  // Byte for byte: an 8-bit file's columns are in code pages of their own.
  ParseText(SystemAnsiToString(AnsiString(text, text + size)));
  const bool utf8 =
      ValueExists(kIniOptions, kIniUtf8Flag) ? ReadBool(kIniOptions, kIniUtf8Flag, false) : FReadEncoding == teUtf8;
  FReadEncoding = utf8 ? teUtf8 : teAnsi;
  if (utf8) {
    ParseText(DecodeText(text, size, teUtf8));
    return;
  }
  for (const TSection& section : FSections) section.Entry->KeepAsRead();
}

// The mark the file was read with while it keeps its encoding; a file UTF-8 only now gets one,
// as the translation files' writer gives it.
TBytes TlxMemIniFile::MarkFor(TTextEncoding encoding) const {
  return encoding == FReadEncoding ? FReadMark : Bom(encoding);
}

TBytes TlxMemIniFile::FileBytes() {
  const bool flagged = ValueExists(kIniOptions, kIniUtf8Flag);
  TTextEncoding encoding = FReadEncoding;
  if (!IsUtf16(encoding) && flagged) encoding = ReadBool(kIniOptions, kIniUtf8Flag, false) ? teUtf8 : teAnsi;
  TBytes bytes = MarkFor(encoding);
  if (encoding == teAnsi) {
    AnsiString text;
    String refusedKey;
    if (EightBitText(text, refusedKey)) {
      bytes.insert(bytes.end(), text.begin(), text.end());
      return bytes;
    }
    // A file that says it is 8-bit stays so; one that says nothing takes such text as UTF-8.
    if (flagged)
      throw EConvertError(Format(u"Cannot write the value of %s to \"%s\": its code page lacks a character of it",
                                 {refusedKey, FFileName}));
    encoding = teUtf8;
    bytes = MarkFor(encoding);
  }
  const TBytes text = EncodeText(ColumnsText(), encoding);
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// The file's text, an 8-bit file's columns each read in its own code page.
String TlxMemIniFile::ColumnsText() {
  TColumnCodePages codePages(*this);
  TStringList lines;
  ForEachLine([&](const String& line, const String* key, const TMemIniValue* value) {
    lines.Add(key ? *key + u"=" + ValueText(*key, *value, codePages) : line);
  });
  return lines.Text();
}

String TlxMemIniFile::ColumnText(const String& key, size_t column, const String& asRead) {
  TColumnCodePages codePages(*this);
  return InCodePage(asRead, codePages.Of(key, column));
}

bool TlxMemIniFile::EightBitText(AnsiString& text, String& refusedKey) {
  TColumnCodePages codePages(*this);
  bool written = true;
  text.clear();
  ForEachLine([&](const String& line, const String* key, const TMemIniValue* value) {
    if (!written) return;
    AnsiString keyBytes, valueBytes;
    if (!key) written = SystemAnsiBytes(line, keyBytes);
    else written = SystemAnsiBytes(*key, keyBytes) && ValueBytes(*key, *value, codePages, valueBytes);
    if (!written) refusedKey = key ? *key : line;
    text += key ? keyBytes + "=" + valueBytes : keyBytes;
    text += "\r\n";
  });
  return written;
}
