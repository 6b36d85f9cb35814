// Error texts, code-page and UTF-8 conversion, identifiers and paths.
#include <algorithm>
#include <array>
#include <utility>

#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTypes.h"
#include "platform/rtl/Unicode.h"

namespace {

// Windows-1252 0x80..0x9F; the five unassigned codes map to themselves.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Codes outside 0x80 to 0x9F have the same number in Unicode: 0xE9 gives U+00E9, while 0x80 is
// looked up and gives U+20AC.
char16_t Cp1252ToChar(uint8_t b) { return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b; }

// The messages the library itself asks for; the system's table stands behind them.
const std::pair<uint32_t, const char16_t*> kErrorTexts[] = {
    {0, u"The operation completed successfully."},
    {2, u"The system cannot find the file specified."},
    {3, u"The system cannot find the path specified."},
    {5, u"Access is denied."},
    {6, u"The handle is invalid."},
    {8, u"Not enough memory resources are available to process this command."},
    {87, u"The parameter is incorrect."},
    {487, u"Attempt to access invalid address."},
    {998, u"Invalid access to memory location."},
};

// Pairs an NT status with an error code; a status added here needs its error code in kErrorTexts
// to get a message.
const std::pair<uint32_t, uint32_t> kNtStatusToError[] = {
    {0xC0000005, 998}, {0xC0000008, 6}, {0xC000000D, 87}, {0xC0000017, 8},
    {0xC0000022, 5},   {0xC0000034, 2}, {0xC000003A, 3},
};

uint32_t NtStatusToError(uint32_t code) {
  for (const auto& [status, error] : kNtStatusToError)
    if (status == code) return error;
  return code;
}

// NT status codes are first translated into error codes.
String LookupErrorText(uint32_t code) {
  // An unlisted status passes through unchanged and ends as "Error $" with its digits, while
  // 0xC0000005 becomes 998 and gets that entry's text.
  const uint32_t error = code > 0x3FFFFFFF ? NtStatusToError(code) : code;
  for (const auto& [known, text] : kErrorTexts)
    if (known == error) return text;
  return u"Error " + FmtHexCardW(error);
}

// Encodes one UTF-16 unit at a time into one to three bytes, so the reserved size is the upper
// bound. U+20AC gives E2 82 AC.
AnsiString OwnUtf8Encoder(const String& text) {
  AnsiString out;
  out.reserve(text.size() * 3);
  for (char16_t c : text) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The bounds test comes first, so the decoder may ask about positions past the end when a sequence
// is cut off there.
bool IsContinuation(const AnsiString& s, size_t i) { return i < s.size() && (uint8_t(s[i]) & 0xC0) == 0x80; }

// Every byte that starts no complete sequence stands for the character of the same code.
String OwnUtf8Decoder(const AnsiString& utf8) {
  String out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const uint8_t b0 = uint8_t(utf8[i]);
    if (b0 >= 0x80 && IsContinuation(utf8, i + 1)) {
      const uint8_t b1 = uint8_t(utf8[i + 1]);
      // Bit 0x20 of the lead byte tells the two-byte form from the longer one. C3 A9 gives (3 <<
      // 6) | 0x29, which is U+00E9.
      if ((b0 & 0x20) == 0) {
        out += char16_t(((b0 & 0x1F) << 6) | (b1 & 0x3F));
        ++i;
        continue;
      }
      if (IsContinuation(utf8, i + 2)) {
        const uint8_t b2 = uint8_t(utf8[i + 2]);
        out += char16_t(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
        i += 2;
        continue;
      }
    }
    // Plain ASCII lands here, and so does a lead byte without its continuation bytes. One byte is
    // consumed, so the next is judged by itself: E9 followed by 'a' gives U+00E9 and then 'a'.
    out += char16_t(b0);
  }
  return out;
}

// Characters above 255 pass in any position, while 128 to 255 reach the tests below and fail.
// Digits and dots are refused in first place, so "a1" is a name and "1a" is not.
bool IsIdentChar(char16_t c, bool first, bool dots) {
  if (c > 255) return true;
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_') return true;
  if (first) return false;
  return (c >= u'0' && c <= u'9') || (dots && c == u'.');
}

}  // namespace

String SystemErrorTextW(uint32_t code) {
  // On the 9x family the text makes a round trip through Windows-1252, so both forms agree.
  // SystemErrorTextA must keep taking its text from LookupErrorText, or the two would call each
  // other without end.
  if (IsWin9xFamily()) return Ansi1252ToWide(SystemErrorTextA(code));
  return LookupErrorText(code);
}

AnsiString SystemErrorTextA(uint32_t code) { return WideToAnsi1252(LookupErrorText(code)); }

// Null gives an empty text. The high byte is dropped, so U+20AC becomes 0xAC.
AnsiString LowBytesToAnsi(const char16_t* text) {
  AnsiString out;
  for (; text && *text; ++text) out += char(*text & 0xFF);
  return out;
}

AnsiString WideToAnsi1252(const String& text) {
  AnsiString out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
      out += char(c);
      continue;
    }
    // The position in the table gives the byte: U+20AC is found at 0 and becomes 0x80, U+0178 at
    // 31 becomes 0x9F.
    const auto it = std::find(kCp1252High.begin(), kCp1252High.end(), c);
    out += it == kCp1252High.end() ? '?' : char(0x80 + (it - kCp1252High.begin()));
  }
  return out;
}

String Ansi1252ToWide(const AnsiString& text) {
  String out;
  out.reserve(text.size());
  for (char c : text) out += Cp1252ToChar(uint8_t(c));
  return out;
}

AnsiString WideStrToUtf8(const String& text) {
  if (text.empty()) return AnsiString();
  return IsWin9xFamily() ? OwnUtf8Encoder(text) : StringToUtf8(text);
}

String Utf8ToWideStr(const AnsiString& utf8) {
  if (utf8.empty()) return String();
  return IsWin9xFamily() ? OwnUtf8Decoder(utf8) : Utf8ToString(utf8);
}

bool IsIdentNameW(const String& text, bool dotsAllowed) {
  if (text.empty()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (!IsIdentChar(text[i], i == 0, dotsAllowed)) return false;
  return true;
}

// Splits at the same backslash as FolderPartW, so folder plus name give the path back. A path
// ending in a backslash has an empty name.
String FileNamePartW(const String& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == String::npos ? path : path.substr(slash + 1);
}

String FolderPartW(const String& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == String::npos ? String() : path.substr(0, slash + 1);
}

// The dot is part of the result and the last one counts: "a.tar.gz" gives ".gz". Pass a bare name,
// since a dot in a folder counts too: "C:\a.b\c" gives ".b\c".
String FileExtPartW(const String& name) {
  const size_t dot = name.rfind(u'.');
  return dot == String::npos ? String() : name.substr(dot);
}

// A network path keeps server and share, so "\\srv\share\dir" gives "\\srv\share\"; a drive path
// keeps its letter, so "C:dir" gives "C:\". Other paths come back unchanged.
String DriveRootW(const String& path) {
  if (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\') {
    const size_t first = path.find(u'\\', 2);
    if (first == String::npos) return path + u"\\";
    const size_t second = path.find(u'\\', first + 1);
    return (second == String::npos ? path : path.substr(0, second)) + u"\\";
  }
  if (path.size() >= 2 && path[1] == u':') return path.substr(0, 1) + u":\\";
  return path;
}
