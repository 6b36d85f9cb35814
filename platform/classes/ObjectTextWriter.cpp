// Binary component stream -> text form.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "platform/classes/Filer.h"
#include "platform/classes/NestingGuard.h"
#include "platform/classes/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"

namespace {

// Widens byte by byte, which is right for ASCII only.
String Ascii(const std::string& text) { return String(text.begin(), text.end()); }

String IntText(int64_t value) { return Ascii(std::to_string(value)); }

// The shortest text that reads back as the same value, always with a '.' or exponent.
String FloatText(double value, bool single) {
  char buffer[40];
  // Tries more digits until the value survives the round trip: 0.1 stops at 15, while 0.1 + 0.2
  // needs all 17. A NaN equals nothing, so it runs through every precision and still prints as
  // nan.
  for (int precision = single ? 6 : 15; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    double back = std::strtod(buffer, nullptr);
    if (single ? static_cast<float>(back) == static_cast<float>(value) : back == value) break;
  }
  std::string text = buffer;
  // Without the ".0", a float of 1 would be read back as an integer.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";  // "n": inf, nan
  return Ascii(text);
}

String CurrencyText(int64_t scaled) {
  // Negating as unsigned also works for the lowest int64_t, whose magnitude has no signed form.
  // The sign is printed apart because a whole part of zero cannot carry it: -5 gives -0.0005.
  uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%s%" PRIu64 ".%04" PRIu64, scaled < 0 ? "-" : "", magnitude / 10000,
                magnitude % 10000);
  return Ascii(buffer);
}

// 'text' with quotes doubled; control and non-ASCII characters as #nnn.
String QuotedText(const String& value) {
  if (value.empty()) return u"''";
  String text;
  bool quoted = false;
  for (char16_t c : value) {
    bool plain = c >= 0x20 && c < 0x7F;
    // A quote is written at each change between plain and coded characters, so a, CR, LF, b
    // becomes 'a'#13#10'b'. A digit after a code is quoted too, as in #13'5', and cannot run into
    // the code.
    if (plain != quoted) {
      text += u'\'';
      quoted = plain;
    }
    if (!plain) text += u"#" + IntText(c);
    else if (c == u'\'') text += u"''";
    else text += c;
  }
  if (quoted) text += u'\'';
  return text;
}

// Walks the stream recursively, choosing each step by the tag that comes next, and gathers the
// text in FText. The stream overload of ObjectBinaryToText writes only once Convert has returned,
// so a fault while reading leaves its output untouched.
class TTextWriter {
 public:
  explicit TTextWriter(TStream& input) : FReader(input) {}

  String Convert() {
    FReader.ReadSignature();
    WriteObject(0);
    return FText;
  }

 private:
  void Line(int indent, const String& text) {
    FText.append(static_cast<size_t>(indent) * 2, u' ');
    FText += text;
    FText += u"\r\n";
  }

  void WriteObject(int indent) {
    TNestingGuard<EReadError> nesting(FDepth, kTooDeep);
    TFilerFlags flags;
    int64_t childPos = 0;
    FReader.ReadPrefix(flags, childPos);
    String head = flags.Contains(ffInherited) ? u"inherited " : flags.Contains(ffInline) ? u"inline " : u"object ";
    // The stream holds the class before the name; the text shows them the other way round and
    // omits an empty name with its colon.
    String className = FReader.ReadStr();
    String name = FReader.ReadStr();
    if (!name.empty()) head += name + u": ";
    head += className;
    if (flags.Contains(ffChildPos)) head += u" [" + IntText(childPos) + u"]";
    Line(indent, head);
    while (!FReader.EndOfList()) WriteProperty(indent + 1);
    // Ends the property list; the child objects follow as a second list with its own end.
    FReader.ReadListEnd();
    while (!FReader.EndOfList()) WriteObject(indent + 1);
    FReader.ReadListEnd();
    Line(indent, u"end");
  }

  void WriteProperty(int indent) {
    String name = FReader.ReadStr();
    FText.append(static_cast<size_t>(indent) * 2, u' ');
    FText += name + u" = ";
    WriteValue(indent);
    FText += u"\r\n";
  }

  // Writes one value after "Name = " or on a line of its own; no line end after it.
  void WriteValue(int indent) {
    // NextValue only looks at the tag; the Read call in each branch consumes it with the value.
    switch (FReader.NextValue()) {
      case vaList: return WriteList(indent);
      case vaInt8:
      case vaInt16:
      case vaInt32:
      // The stored width is not shown: the same number gives the same text from any of the four
      // tags.
      case vaInt64: FText += IntText(FReader.ReadInteger()); return;
      case vaExtended:
      case vaDouble: FText += FloatText(FReader.ReadFloat(), false); return;
      // The suffixes s, d and c tell the parser which kind to write back. Extended and double
      // carry none and look alike in the text.
      case vaSingle: FText += FloatText(FReader.ReadFloat(), true) + u"s"; return;
      case vaDate: FText += FloatText(FReader.ReadFloat(), false) + u"d"; return;
      case vaCurrency: FText += CurrencyText(FReader.ReadCurrency()) + u"c"; return;
      case vaString:
      case vaLString:
      case vaWString:
      case vaUTF8String: FText += QuotedText(FReader.ReadString()); return;
      case vaIdent:
      case vaFalse:
      case vaTrue:
      case vaNil:
      case vaNull: FText += FReader.ReadIdent(); return;
      case vaBinary: return WriteBinary(indent);
      case vaSet: return WriteSet();
      case vaCollection: return WriteCollection(indent);
    }
  }

  void WriteList(int indent) {
    TNestingGuard<EReadError> nesting(FDepth, kTooDeep);
    FReader.ReadListBegin();
    FText += u"(";
    while (!FReader.EndOfList()) {
      // Each value starts its own line and the parenthesis follows the last one directly, so an
      // empty list is "()".
      FText += u"\r\n";
      FText.append(static_cast<size_t>(indent + 1) * 2, u' ');
      WriteValue(indent + 1);
    }
    FReader.ReadListEnd();
    FText += u")";
  }

  void WriteBinary(int indent) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    TBytes bytes = FReader.ReadBinary();
    FText += u"{";
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Breaks before every 32 bytes, or 64 digits; empty data gives "{}".
      if (i % 32 == 0) {
        FText += u"\r\n";
        FText.append(static_cast<size_t>(indent + 1) * 2, u' ');
      }
      FText += kHex[bytes[i] >> 4];
      FText += kHex[bytes[i] & 15];
    }
    FText += u"}";
  }

  void WriteSet() {
    // Takes the set's tag, which WriteValue has only looked at; the element names follow it up to
    // an empty string.
    FReader.ReadValue();
    FText += u"[";
    bool first = true;
    for (String element = FReader.ReadStr(); !element.empty(); element = FReader.ReadStr()) {
      if (!first) FText += u", ";
      FText += element;
      first = false;
    }
    FText += u"]";
  }

  void WriteCollection(int indent) {
    TNestingGuard<EReadError> nesting(FDepth, kTooDeep);
    FReader.ReadValue();
    FText += u"<";
    while (!FReader.EndOfList()) {
      FText += u"\r\n";
      String head = u"item";
      TValueType tag = FReader.NextValue();
      // An integer here is the item's index; without one the next tag already opens the item's
      // list.
      if (tag == vaInt8 || tag == vaInt16 || tag == vaInt32) head += u" [" + IntText(FReader.ReadInteger()) + u"]";
      Line(indent + 1, head);
      FReader.ReadListBegin();
      while (!FReader.EndOfList()) WriteProperty(indent + 2);
      FReader.ReadListEnd();
      FText.append(static_cast<size_t>(indent + 1) * 2, u' ');
      // No line end here: the next item or the closing '>' decides what follows.
      FText += u"end";
    }
    FReader.ReadListEnd();
    FText += u">";
  }

  static constexpr const char16_t* kTooDeep = u"Invalid stream format: nesting too deep";

  TReader FReader;
  String FText;
  int FDepth = 0;
};

}  // namespace

void ObjectBinaryToText(TStream& input, TStream& output) {
  std::string text = StringToUtf8(TTextWriter(input).Convert());
  output.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
}

String ObjectBinaryToText(const TBytes& binary) {
  TMemoryStream input(binary);
  return TTextWriter(input).Convert();
}
