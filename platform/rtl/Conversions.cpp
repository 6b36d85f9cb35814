/*
 * Turns integers and floating-point numbers into text and back, and rounds doubles to 64-bit
 * integers. Integer parsing runs through one template, ParseInteger, which lets ParseMagnitude
 * read sign, prefix and digits and then fits the magnitude to the signed type. Float parsing
 * rewrites the text into the form std::from_chars accepts. The Try functions report failure by
 * returning false; the StrTo functions build on them and either throw EConvertError or return the
 * fallback.
 */
#include "platform/rtl/Conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Widens char by char, so it is right for ASCII text only.
String Ascii(const std::string& text) { return String(text.begin(), text.end()); }

// Replaces the first %s only. The pattern must contain one, since replace throws std::out_of_range
// at npos.
String FillPercentS(const char16_t* pattern, const String& value) {
  String text = pattern;
  return text.replace(text.find(u"%s"), 2, value);
}

String HexDigits(uint64_t value, int digits) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  String text;
  // The loop body runs at least once, so zero gives "0". Digits come out lowest first and go in at
  // the front; 0x1F with 4 digits is padded to "001F". Longer values are not cut.
  do {
    text.insert(text.begin(), kHex[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), u'0');
  return text;
}

// Control characters such as tab count as blanks too.
bool IsBlank(WideChar c) { return c <= u' '; }

// Parses sign, base prefix and digits; the magnitude must not exceed `limit`.
std::optional<uint64_t> ParseMagnitude(const String& text, size_t& pos, bool& negative, bool& hex, uint64_t limit) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  negative = pos < text.size() && text[pos] == u'-';
  if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) ++pos;
  hex = false;
  if (pos < text.size() && text[pos] == u'$') {
    hex = true;
    ++pos;
  } else if (pos + 1 < text.size() && text[pos] == u'0' && (text[pos + 1] | 0x20) == u'x') {
    hex = true;
    pos += 2;
  }
  const unsigned base = hex ? 16 : 10;
  uint64_t value = 0;
  // Remembers where the digits begin, so that text with no digits after the sign or prefix, such
  // as "-" or "$", is refused.
  const size_t first = pos;
  for (; pos < text.size(); ++pos) {
    const WideChar c = text[pos];
    unsigned digit;
    // Setting bit 0x20 folds upper-case letters to lower case. Anything else, including a trailing
    // blank, fails the whole text.
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (hex && (c | 0x20) >= u'a' && (c | 0x20) <= u'f') digit = (c | 0x20) - u'a' + 10;
    else return std::nullopt;
    // Tests before multiplying, so value cannot overflow. With a limit of 4294967295 and value
    // 429496729, a next digit 5 passes, but 6 gives (limit - 6) / 10 = 429496728 and is refused.
    if (value > (limit - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  if (pos == first) return std::nullopt;
  return value;
}

// Hex text may give the full bit pattern of the type (as "$FFFFFFFF" is -1).
template <class Int>
bool ParseInteger(const String& text, Int& result) {
  using Unsigned = std::make_unsigned_t<Int>;
  constexpr uint64_t kMax = std::numeric_limits<Int>::max();
  size_t pos = 0;
  bool negative = false, hex = false;
  // The limit is the unsigned maximum so that hex text can fill every bit; decimal text is
  // narrowed further below. The result is left untouched on failure.
  const auto magnitude = ParseMagnitude(text, pos, negative, hex, std::numeric_limits<Unsigned>::max());
  if (!magnitude) return false;
  if (hex) {
    const Unsigned bits = static_cast<Unsigned>(*magnitude);
    // The sign negates the bit pattern, so "-$1" gives -1.
    result = static_cast<Int>(negative ? Unsigned(0) - bits : bits);
    return true;
  }
  // The negative range reaches one further: for 32 bits "-2147483648" is accepted and "2147483648"
  // is not.
  if (*magnitude > kMax + (negative ? 1 : 0)) return false;
  // Negating as unsigned avoids signed overflow at the lowest value.
  result = negative ? static_cast<Int>(Unsigned(0) - static_cast<Unsigned>(*magnitude)) : static_cast<Int>(*magnitude);
  return true;
}

// A whole double as int64; what does not fit raises EInvalidOp.
int64_t ToInt64(double whole) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  // Written as a negated range test so that NaN, which fails every comparison, is refused too. The
  // upper bound is excluded because 2^63 itself does not fit, while -2^63 does.
  if (!(whole >= -kLimit && whole < kLimit)) throw EInvalidOp(SInvalidOp);
  return static_cast<int64_t>(whole);
}

}  // namespace

String IntToStr(int64_t value) { return Ascii(std::to_string(value)); }

// The cast to 32 bits comes first; widening -1 directly would give sixteen F digits instead of
// eight.
String IntToHex(int32_t value, int digits) { return HexDigits(static_cast<uint32_t>(value), digits); }

String IntToHex(int64_t value, int digits) { return HexDigits(static_cast<uint64_t>(value), digits); }

String IntToHex(uint32_t value, int digits) { return HexDigits(value, digits); }

String IntToHex(uint64_t value, int digits) { return HexDigits(value, digits); }

bool TryStrToInt(const String& text, int32_t& value) { return ParseInteger(text, value); }

bool TryStrToInt64(const String& text, int64_t& value) { return ParseInteger(text, value); }

int32_t StrToInt(const String& text) {
  int32_t value;
  if (!TryStrToInt(text, value)) throw EConvertError(FillPercentS(SInvalidInteger, text));
  return value;
}

int64_t StrToInt64(const String& text) {
  int64_t value;
  if (!TryStrToInt64(text, value)) throw EConvertError(FillPercentS(SInvalidInteger, text));
  return value;
}

int32_t StrToIntDef(const String& text, int32_t fallback) {
  int32_t value;
  return TryStrToInt(text, value) ? value : fallback;
}

int64_t StrToInt64Def(const String& text, int64_t fallback) {
  int64_t value;
  return TryStrToInt64(text, value) ? value : fallback;
}

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4.
int64_t Round(double value) { return ToInt64(std::nearbyint(value)); }

// Drops the fraction towards zero, so -2.7 gives -2.
int64_t Trunc(double value) { return ToInt64(std::trunc(value)); }

String FloatToStr(double value, const TFormatSettings& settings) { return GeneralText(value, 15, settings); }

bool TryStrToFloat(const String& text, double& value, const TFormatSettings& settings) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  std::string ascii;
  for (size_t i = first; i < last; ++i) {
    const WideChar c = text[i];
    // The separator is tested first and becomes the point from_chars expects. With a comma as
    // separator, a point in the text is refused; so are words such as "inf" and "nan".
    if (c == settings.DecimalSeparator) ascii += '.';
    else if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || (c | 0x20) == u'e') ascii += char(c);
    else return false;
  }
  const char* begin = ascii.c_str();
  // from_chars accepts a leading minus but no plus.
  if (!ascii.empty() && ascii[0] == '+') ++begin;
  const char* end = ascii.c_str() + ascii.size();
  const auto result = std::from_chars(begin, end, value);
  // The whole text must be used up: "1-2" stops at the second sign and fails, though value already
  // holds 1. Empty text and values out of range, such as "1e999", fail through ec.
  return result.ec == std::errc() && result.ptr == end;
}

double StrToFloat(const String& text, const TFormatSettings& settings) {
  double value;
  if (!TryStrToFloat(text, value, settings)) throw EConvertError(FillPercentS(SInvalidFloat, text));
  return value;
}

double StrToFloatDef(const String& text, double fallback, const TFormatSettings& settings) {
  double value;
  return TryStrToFloat(text, value, settings) ? value : fallback;
}
