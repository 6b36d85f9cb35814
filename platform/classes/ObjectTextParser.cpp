// Text form -> binary component stream.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/classes/Filer.h"
#include "platform/classes/NestingGuard.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"

namespace {

char16_t FoldAscii(char16_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

bool IsIdentStart(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char16_t c) { return IsDigit(c) || (FoldAscii(c) >= 'A' && FoldAscii(c) <= 'F'); }
int HexValue(char16_t c) { return IsDigit(c) ? c - '0' : FoldAscii(c) - 'A' + 10; }

String IntText(int64_t value) {
  std::string digits = std::to_string(value);
  return String(digits.begin(), digits.end());
}

// A recursive-descent parser with one token of lookahead. Next() scans a token into FKind and its
// value fields; each Parse method starts with the first token of its construct current and leaves
// the token after it current. Output goes to FWriter as parsing proceeds, so an error leaves
// whatever was already written in the stream.
class TTextParser {
 public:
  TTextParser(const String& text, TWriter& writer) : FText(text), FWriter(writer) {}

  void Convert() {
    // Loads the first token, which ParseObject expects to find current.
    Next();
    FWriter.WriteSignature();
    ParseObject();
    if (FKind != tEnd) Error(u"End of text expected");
  }

 private:
  enum TTokenKind { tEnd, tSymbol, tIdent, tString, tInteger, tFloat };

  String TooDeep() const { return u"Nesting too deep on line " + IntText(FTokenLine); }

  [[noreturn]] void Error(const String& message) const {
    throw EParserError(message + u" on line " + IntText(FTokenLine));
  }

  // Yields a null character past the end, so scanning loops stop there without a bounds check of
  // their own. Code that must tell the end from a null in the text compares FPos with the size.
  char16_t Peek(size_t ahead = 0) const { return FPos + ahead < FText.size() ? FText[FPos + ahead] : u'\0'; }

  void SkipBlanks() {
    while (FPos < FText.size() && FText[FPos] <= u' ') {
      // Only LF counts a line, so CR LF counts once.
      if (FText[FPos] == u'\n') ++FLine;
      ++FPos;
    }
  }

  void Next() {
    SkipBlanks();
    // Taken after the blanks, so an error names the line the token starts on, not the one where
    // the previous token ended.
    FTokenLine = FLine;
    char16_t c = Peek();
    if (FPos >= FText.size()) {
      FKind = tEnd;
    } else if (IsIdentStart(c)) {
      ScanIdent();
    } else if (c == u'\'' || c == u'#') {
      // A quote or a '#' may open a string, as a value can begin with a control character. Below,
      // a minus belongs to a number only when a digit or '$' follows; otherwise it becomes a
      // symbol.
      ScanString();
    } else if (IsDigit(c) || c == u'$' || (c == u'-' && (IsDigit(Peek(1)) || Peek(1) == u'$'))) {
      ScanNumber();
    } else {
      FKind = tSymbol;
      FSymbol = c;
      ++FPos;
    }
  }

  void ScanIdent() {
    size_t start = FPos;
    // Dotted names ("Font.Size", "Window.Button") are one token.
    while (IsIdentStart(Peek()) || IsDigit(Peek()) || (Peek() == u'.' && IsIdentStart(Peek(1)))) ++FPos;
    FKind = tIdent;
    FToken = FText.substr(start, FPos - start);
  }

  // Quoted pieces and character codes that touch form one token: 'a'#13'b' gives three characters.
  // A blank between them ends the token, and ParseString then needs a '+' to go on.
  void ScanString() {
    FKind = tString;
    FToken.clear();
    for (;;) {
      if (Peek() == u'\'') {
        ++FPos;
        for (;;) {
          if (FPos >= FText.size() || Peek() == u'\r' || Peek() == u'\n') Error(u"Unterminated string");
          if (Peek() == u'\'') {
            // A doubled quote stands for one: the first is skipped and the second appended, so
            // 'it''s' yields it's. A single quote ends the piece.
            if (Peek(1) != u'\'') break;
            ++FPos;
          }
          FToken += FText[FPos++];
        }
        ++FPos;
      } else if (Peek() == u'#') {
        ++FPos;
        FToken += ScanCharCode();
      } else {
        return;
      }
    }
  }

  // Reads the digits after '#', decimal or, after '$', hexadecimal: #65 and #$41 both give A. The
  // value is one UTF-16 unit, so a character above U+FFFF takes two codes.
  char16_t ScanCharCode() {
    bool hex = Peek() == u'$';
    if (hex) ++FPos;
    size_t start = FPos;
    uint32_t code = 0;
    while (hex ? IsHexDigit(Peek()) : IsDigit(Peek())) {
      code = code * (hex ? 16 : 10) + static_cast<uint32_t>(hex ? HexValue(Peek()) : Peek() - '0');
      // Checked at each digit, so code stays small enough that the next multiplication cannot
      // wrap, however long the digits run.
      if (code > 0xFFFF) Error(u"Invalid character code");
      ++FPos;
    }
    if (FPos == start) Error(u"Invalid character code");
    return static_cast<char16_t>(code);
  }

  void ScanNumber() {
    size_t start = FPos;
    if (Peek() == u'-') ++FPos;
    if (Peek() == u'$') return ScanHexNumber(start);
    while (IsDigit(Peek())) ++FPos;
    bool isFloat = false;
    // The point is taken only with a digit after it, and the exponent below only with a digit
    // after its letter and optional sign. In "2e" the letter is therefore left over and reported
    // as an invalid number at the end.
    if (Peek() == u'.' && IsDigit(Peek(1))) {
      isFloat = true;
      ++FPos;
      while (IsDigit(Peek())) ++FPos;
    }
    if (FoldAscii(Peek()) == u'E' && (IsDigit(Peek(1)) || ((Peek(1) == u'-' || Peek(1) == u'+') && IsDigit(Peek(2))))) {
      isFloat = true;
      FPos += 2;
      while (IsDigit(Peek())) ++FPos;
    }
    // The token is cut before the suffix, so the conversion sees digits alone: "1.5s" leaves 1.5
    // in FToken and S in FSuffix.
    FToken = FText.substr(start, FPos - start);
    std::string digits(FToken.begin(), FToken.end());
    FSuffix = 0;
    char16_t suffix = FoldAscii(Peek());
    if (suffix == u'S' || suffix == u'C' || suffix == u'D') {
      // A suffix makes the number a float even without a point, so "5c" reaches WriteFloat as
      // currency.
      isFloat = true;
      FSuffix = suffix;
      ++FPos;
    }
    // The conversions set errno on a range error but do not clear it on success, so an old ERANGE
    // would reject a good number.
    errno = 0;
    if (isFloat) {
      FKind = tFloat;
      FFloat = std::strtod(digits.c_str(), nullptr);
    } else {
      FKind = tInteger;
      FInteger = std::strtoll(digits.c_str(), nullptr, 10);
    }
    if (errno == ERANGE) Error(u"Number out of range: " + FToken);
    if (IsIdentStart(Peek())) Error(u"Invalid number: " + FToken);
  }

  // Called with FPos on the '$' and start on the minus, if there is one. $FFFFFFFFFFFFFFFF gives
  // -1 and -$10 gives -16.
  void ScanHexNumber(size_t start) {
    bool negative = FText[start] == u'-';
    ++FPos;
    uint64_t value = 0;
    size_t digits = 0;
    while (IsHexDigit(Peek())) {
      // Sixteen digits fill 64 bits; another would shift the top ones out. Leading zeros count
      // towards the limit.
      if (++digits > 16) Error(u"Number out of range");
      value = value << 4 | static_cast<uint64_t>(HexValue(Peek()));
      ++FPos;
    }
    if (digits == 0) Error(u"Number expected");
    // Sixteen digits wrap to a negative number, as the class library reads them; a minus
    // before a number beyond the positive range has no 64-bit value.
    if (negative && value > static_cast<uint64_t>(INT64_MAX))
      Error(u"Number out of range: " + FText.substr(start, FPos - start));
    FKind = tInteger;
    FInteger = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
  }

  bool IsSymbol(char16_t symbol) const { return FKind == tSymbol && FSymbol == symbol; }
  bool IsKeyword(const char16_t* word) const { return FKind == tIdent && SameText(FToken, word); }
  bool AtObject() const { return IsKeyword(u"object") || IsKeyword(u"inherited") || IsKeyword(u"inline"); }

  void Expect(char16_t symbol) {
    if (!IsSymbol(symbol)) Error(u"'" + String(1, symbol) + u"' expected");
    Next();
  }

  String ExpectIdent() {
    if (FKind != tIdent) Error(u"Identifier expected");
    // Copied before Next(), which may overwrite FToken.
    String ident = FToken;
    Next();
    return ident;
  }

  // Writes flags, class, name, the property list and the child list, in that order. The child
  // position, when given in brackets, goes into the prefix, so the whole header is parsed before
  // anything is written.
  void ParseObject() {
    TNestingGuard<EParserError> nesting(FDepth, TooDeep());
    if (!AtObject()) Error(u"'object' expected");
    TFilerFlags flags;
    if (IsKeyword(u"inherited")) flags.Include(ffInherited);
    if (IsKeyword(u"inline")) flags.Include(ffInline);
    Next();
    String name;
    // The first identifier is the name only if a colon follows. "object Button1: TButton" has
    // both; "object TButton" has a class and an empty name.
    String className = ExpectIdent();
    if (IsSymbol(u':')) {
      Next();
      name = className;
      className = ExpectIdent();
    }
    int64_t childPos = 0;
    if (IsSymbol(u'[')) {
      Next();
      if (FKind != tInteger) Error(u"Number expected");
      childPos = FInteger;
      flags.Include(ffChildPos);
      Next();
      Expect(u']');
    }
    FWriter.WritePrefix(flags, childPos);
    FWriter.WriteStr(className);
    FWriter.WriteStr(name);
    while (FKind == tIdent && !AtObject() && !IsKeyword(u"end")) ParseProperty();
    // Closes the properties; the second list end below closes the children. Properties must all
    // come before the first child, as one found after it fails with "'end' expected".
    FWriter.WriteListEnd();
    while (AtObject()) ParseObject();
    if (!IsKeyword(u"end")) Error(u"'end' expected");
    Next();
    FWriter.WriteListEnd();
  }

  void ParseProperty() {
    FWriter.WriteStr(ExpectIdent());
    Expect(u'=');
    ParseValue();
  }

  void ParseValue() {
    switch (FKind) {
      case tInteger: FWriter.WriteInteger(FInteger); return Next();
      case tFloat: WriteFloat(); return Next();
      case tString: return ParseString();
      case tIdent: FWriter.WriteIdent(FToken); return Next();
      case tSymbol:
        if (FSymbol == u'[') return ParseSet();
        if (FSymbol == u'(') return ParseList();
        if (FSymbol == u'{') return ParseBinary();
        if (FSymbol == u'<') return ParseCollection();
        // Symbols that open no value share the error with the end of the text.
        [[fallthrough]];
      default: Error(u"Invalid property value");
    }
  }

  void WriteFloat() {
    switch (FSuffix) {
      case u'S': return FWriter.WriteSingle(static_cast<float>(FFloat));
      // Currency is stored as a whole number of ten-thousandths: 1.5c becomes 15000. Rounding
      // matters because the double may lie just below the exact product, where truncation would
      // lose a unit.
      case u'C': return FWriter.WriteCurrency(static_cast<int64_t>(std::llround(FFloat * 10000)));
      case u'D': return FWriter.WriteDate(FFloat);
      default: return FWriter.WriteFloat(FFloat);
    }
  }

  void ParseString() {
    String value = FToken;
    Next();
    // A '+' joins strings across blanks and line ends, so a long value can be split over several
    // lines and is still written as one string.
    while (IsSymbol(u'+')) {
      Next();
      if (FKind != tString) Error(u"String expected");
      value += FToken;
      Next();
    }
    FWriter.WriteString(value);  // the tag the run-time writer picks, so both agree
  }

  void ParseSet() {
    Next();
    FWriter.WriteValue(vaSet);
    while (!IsSymbol(u']')) {
      FWriter.WriteStr(ExpectIdent());
      if (!IsSymbol(u']')) Expect(u',');
    }
    // An empty string ends the set. No element can be mistaken for it, as an identifier token has
    // at least one character.
    FWriter.WriteStr(String());
    Next();
  }

  void ParseList() {
    TNestingGuard<EParserError> nesting(FDepth, TooDeep());
    Next();
    FWriter.WriteListBegin();
    while (!IsSymbol(u')')) {
      // Reports the missing parenthesis; otherwise ParseValue would fail at the end of the text
      // with a less useful message.
      if (FKind == tEnd) Error(u"')' expected");
      ParseValue();
    }
    FWriter.WriteListEnd();
    Next();
  }

  // Reads characters directly, as the scanner would split hex digits into numbers and identifiers.
  // The brace is already consumed, so FPos stands on what follows it. Blanks are allowed anywhere,
  // even between the two digits of a byte: {0A F F} gives 10 and 255.
  void ParseBinary() {
    TBytes bytes;
    // Holds the first digit of a byte until its second arrives; -1 means none is waiting, since 0
    // is a valid digit.
    int high = -1;
    for (;;) {
      SkipBlanks();
      FTokenLine = FLine;
      char16_t c = Peek();
      if (c == u'}') break;
      if (!IsHexDigit(c)) Error(FPos >= FText.size() ? u"'}' expected" : u"Invalid binary value");
      if (high < 0) {
        high = HexValue(c);
      } else {
        bytes.push_back(static_cast<Byte>(high << 4 | HexValue(c)));
        high = -1;
      }
      ++FPos;
    }
    // A digit still waiting means an odd number of digits.
    if (high >= 0) Error(u"Invalid binary value");
    ++FPos;
    FWriter.WriteBinary(bytes);
    Next();
  }

  void ParseCollection() {
    TNestingGuard<EParserError> nesting(FDepth, TooDeep());
    Next();
    FWriter.WriteValue(vaCollection);
    while (IsKeyword(u"item")) {
      Next();
      if (IsSymbol(u'[')) {
        Next();
        if (FKind != tInteger) Error(u"Number expected");
        // The optional index precedes the item's list, so a reader tells it from an item without
        // one by the next tag.
        FWriter.WriteInteger(FInteger);
        Next();
        Expect(u']');
      }
      FWriter.WriteListBegin();
      while (FKind == tIdent && !IsKeyword(u"end")) ParseProperty();
      if (!IsKeyword(u"end")) Error(u"'end' expected");
      Next();
      FWriter.WriteListEnd();
    }
    Expect(u'>');
    FWriter.WriteListEnd();
  }

  // Held by reference: the text and the writer must outlive the parser.
  const String& FText;
  TWriter& FWriter;
  size_t FPos = 0;
  int FLine = 1;
  int FTokenLine = 1;
  // Shared by objects, lists and collections, so kMaxStreamNesting bounds their combined depth.
  int FDepth = 0;
  TTokenKind FKind = tEnd;
  char16_t FSymbol = 0;
  char16_t FSuffix = 0;
  String FToken;
  int64_t FInteger = 0;
  double FFloat = 0;
};

}  // namespace

void ObjectTextToBinary(TStream& input, TStream& output) {
  std::string bytes(static_cast<size_t>(input.Size() - input.Position()), '\0');
  input.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  // The byte-order mark goes before decoding, so it cannot reach the parser as a character ahead
  // of 'object'.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  String text = Utf8ToString(bytes);
  TWriter writer(output);
  TTextParser(text, writer).Convert();
}

TBytes ObjectTextToBinary(const String& text) {
  TMemoryStream output;
  TWriter writer(output);
  TTextParser(text, writer).Convert();
  return output.Bytes();
}
