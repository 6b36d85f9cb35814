// Number and size text.
#include <clocale>
#include <cstdlib>

#include "crashreport/foundation/kovStrings.h"

namespace {

// Turns integers and byte counts into text. Digits are first built as narrow text and widened for
// the W forms. Decimal text is then padded by PadTextA or PadTextW, while hexadecimal text goes
// through PadHex, which decides where the "$" stands relative to the fill. ByteSizeToTextW builds
// on the decimal routines: it scales a count to hundredths of a unit and inserts the locale's
// separator, which is read on first use and then kept.
template <class S>
S Widen(const AnsiString& ascii) {
  return S(ascii.begin(), ascii.end());
}

// Digits from the least significant up, using the remainder's magnitude so
// the most negative value works.
AnsiString DecimalDigits(int64_t value) {
  if (value == 0) return "0";
  char buffer[20];
  int pos = 20;
  // The remainder of a negative value is negative or zero, so its magnitude is the digit: -45
  // stores '5', then '4', and the sign is put in front afterwards. At most 19 digits are needed,
  // which the buffer holds.
  for (int64_t rest = value; rest != 0; rest /= 10) buffer[--pos] = char('0' + std::llabs(rest % 10));
  AnsiString digits(buffer + pos, buffer + 20);
  return value < 0 ? "-" + digits : digits;
}

AnsiString UnsignedDigits(uint64_t value) {
  if (value == 0) return "0";
  AnsiString digits;
  for (; value != 0; value /= 10) digits.insert(digits.begin(), char('0' + value % 10));
  return digits;
}

AnsiString HexDigits(uint64_t value) {
  static const char kHex[] = "0123456789abcdef";
  if (value == 0) return "0";
  AnsiString digits;
  for (; value != 0; value >>= 4) digits.insert(digits.begin(), kHex[value & 15]);
  return digits;
}

bool IsHexDigitChar(uint32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

template <class S>
S PadHex(const AnsiString& digits, int32_t minLen, typename S::value_type fill) {
  const S d = Widen<S>(digits);
  const uint32_t fillCode = uint32_t(std::make_unsigned_t<typename S::value_type>(fill));
  // A fill that is no hexadecimal digit goes before the "$", a digit fill behind it: 255 with
  // length 4 gives "  $ff" for a blank and "$00ff" for '0'. The "$" is not counted in minLen.
  if (minLen >= 0 && !IsHexDigitChar(fillCode)) {
    const int64_t missing = int64_t(minLen) - int64_t(d.size());
    return S(size_t(missing > 0 ? missing : 0), fill) + S(1, '$') + d;
  }
  S padded = d;
  const int64_t missing = std::llabs(int64_t(minLen)) - int64_t(d.size());
  if (missing > 0) {
    const S pad(size_t(missing), fill);
    padded = minLen < 0 ? d + pad : pad + d;
  }
  return S(1, '$') + padded;
}

}  // namespace

AnsiString FmtDecIntA(int32_t v, int32_t m, char f) { return PadTextA(DecimalDigits(v), m, f); }
String FmtDecIntW(int32_t v, int32_t m, char16_t f) { return PadTextW(Widen<String>(DecimalDigits(v)), m, f); }
AnsiString FmtDecCardA(uint32_t v, int32_t m, char f) { return PadTextA(UnsignedDigits(v), m, f); }
String FmtDecCardW(uint32_t v, int32_t m, char16_t f) { return PadTextW(Widen<String>(UnsignedDigits(v)), m, f); }
AnsiString FmtDecInt64A(int64_t v, int32_t m, char f) { return PadTextA(DecimalDigits(v), m, f); }
String FmtDecInt64W(int64_t v, int32_t m, char16_t f) { return PadTextW(Widen<String>(DecimalDigits(v)), m, f); }
AnsiString FmtHexIntA(uint32_t v, int32_t m, char f) { return PadHex<AnsiString>(HexDigits(v), m, f); }
String FmtHexIntW(uint32_t v, int32_t m, char16_t f) { return PadHex<String>(HexDigits(v), m, f); }
AnsiString FmtHexCardA(uint32_t v, int32_t m, char f) { return FmtHexIntA(v, m, f); }
String FmtHexCardW(uint32_t v, int32_t m, char16_t f) { return FmtHexIntW(v, m, f); }
AnsiString FmtHexInt64A(uint64_t v, int32_t m, char f) { return PadHex<AnsiString>(HexDigits(v), m, f); }

char16_t LocaleDecimalCharW() {
  static const char16_t separator = [] {
    const std::lconv* conv = std::localeconv();
    const bool known = conv && conv->decimal_point && conv->decimal_point[0] != 0;
    return known ? char16_t(uint8_t(conv->decimal_point[0])) : u',';
  }();
  return separator;
}

String ByteSizeToTextW(int64_t count) {
  // Negating in unsigned arithmetic gives the magnitude of the most negative value without signed
  // overflow. The sign does not appear in the text.
  const uint64_t n = count < 0 ? 0 - uint64_t(count) : uint64_t(count);
  if (n < 1024) return FmtDecInt64W(int64_t(n)) + u" Bytes";
  uint64_t hundredths;
  const char16_t* unit;
  if (n < 1048576) {
    hundredths = n * 100 / 1024;
    unit = u" KB";
  } else if (n < 1073741824) {
    hundredths = (n / 1024) * 100 / 1024;
    unit = u" MB";
  } else {
    // Dividing before multiplying by 100 keeps the product within 64 bits for the largest counts.
    // Fractions are cut off, not rounded.
    hundredths = ((n / 1024) / 1024) * 100 / 1024;
    unit = u" GB";
  }
  String digits = FmtDecInt64W(int64_t(hundredths), 3, u'0');
  // The hundredths are at least 100 here, so a digit stands before the separator: 1536 bytes give
  // 150 and, with a point, "1.50 KB".
  digits.insert(digits.size() - 2, 1, LocaleDecimalCharW());
  return digits + unit;
}
