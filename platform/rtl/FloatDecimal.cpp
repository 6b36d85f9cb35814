/*
 * Turns doubles into decimal digits and lays those out as fixed, scientific or general text. Each
 * text function first deals with NaN and the infinities, then gets a TFloatDecimal from ToDecimal,
 * and builds the text from its digits and exponent. Rounding works on the decimal digits, not on
 * the binary value. The helpers that change a TFloatDecimal end by stripping zeros, which keeps
 * zero in a single form.
 */
#include "platform/rtl/FloatDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

String Ascii(const std::string& text) { return String(text.begin(), text.end()); }

void StripTrailingZeros(TFloatDecimal& decimal) {
  while (!decimal.Digits.empty() && decimal.Digits.back() == '0') decimal.Digits.pop_back();
  // Zero has no digits, exponent 0 and no sign. So -0.001 rounded to two decimals prints as
  // "0.00", without a minus.
  if (decimal.Digits.empty()) {
    decimal.Exponent = 0;
    decimal.Negative = false;
  }
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void RoundAt(TFloatDecimal& decimal, int keep) {
  if (keep >= static_cast<int>(decimal.Digits.size())) return;
  // The value is below a tenth of the last place kept, so it rounds to zero: 0.004 with one
  // decimal has exponent -2 and keep -1.
  if (keep < 0) {
    decimal.Digits.clear();
    StripTrailingZeros(decimal);
    return;
  }
  const bool up = decimal.Digits[keep] >= '5';
  decimal.Digits.resize(keep);
  if (up) {
    while (!decimal.Digits.empty() && decimal.Digits.back() == '9') decimal.Digits.pop_back();
    // The carry ran through every digit kept: 0.996 to two decimals drops both nines and becomes
    // "1" with exponent 1, which is 1.00. With keep 0 the same branch turns 0.6 into 1.
    if (decimal.Digits.empty()) {
      decimal.Digits = "1";
      ++decimal.Exponent;
    } else {
      ++decimal.Digits.back();
    }
  }
  StripTrailingZeros(decimal);
}

String SignPrefix(const TFloatDecimal& decimal) { return decimal.Negative ? u"-" : u""; }

String ExponentText(int exponent, int minDigits, bool plusSign) {
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  const char* sign = exponent < 0 ? "-" : (plusSign ? "+" : "");
  return u"E" + Ascii(sign + digits);
}

String GroupThousands(const std::string& digits, WideChar separator) {
  String text;
  const size_t count = digits.size();
  for (size_t k = 0; k < count; ++k) {
    text += static_cast<WideChar>(digits[k]);
    const size_t left = count - 1 - k;
    // A separator follows a digit when a multiple of three digits remains: "1234567" gets one
    // after the 1 and one after the 4.
    if (left > 0 && left % 3 == 0) text += separator;
  }
  return text;
}

}  // namespace

bool SpecialFloatText(double value, String& text) {
  if (std::isnan(value)) text = u"NAN";
  else if (std::isinf(value)) text = value < 0 ? u"-INF" : u"INF";
  else return false;
  return true;
}

TFloatDecimal ToDecimal(double value, int precision) {
  TFloatDecimal decimal;
  // Infinities and NaN come back as zero here, so callers have to test SpecialFloatText first.
  if (value == 0 || !std::isfinite(value)) return decimal;
  char buffer[64];
  // One digit stands before the point, so precision - 1 after it makes precision significant
  // digits. At 15 digits, 1.005, stored slightly below that, becomes exactly "1005", and two
  // decimals then give 1.01.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, precision - 1);
  const std::string text(buffer, result.ptr);
  const size_t e = text.find('e');
  decimal.Negative = value < 0;
  // With a single significant digit there is no point in the text ("1e+02"), and the e is at index
  // 1.
  decimal.Digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : "");
  // One is added because the digits start after the point here: "1.234e+02" becomes "1234" with
  // exponent 3, that is 0.1234 * 10^3.
  decimal.Exponent = std::atoi(text.c_str() + e + 1) + 1;
  StripTrailingZeros(decimal);
  return decimal;
}

// Exponent counts the digits before the point, so the sum is the number to keep: 123.456 with two
// decimals keeps 5 digits and becomes 123.46.
void RoundToDecimals(TFloatDecimal& decimal, int decimals) { RoundAt(decimal, decimal.Exponent + decimals); }

void RoundToSignificant(TFloatDecimal& decimal, int digits) { RoundAt(decimal, digits); }

std::string IntegerDigits(const TFloatDecimal& decimal) {
  if (decimal.Exponent <= 0) return {};
  std::string digits = decimal.Digits.substr(0, decimal.Exponent);
  // Puts back zeros that were stripped: 1200 is held as "12" with exponent 4.
  digits.resize(decimal.Exponent, '0');
  return digits;
}

std::string FractionDigits(const TFloatDecimal& decimal, int count) {
  std::string digits;
  for (int j = 0; j < count; ++j) {
    // A negative index is a zero between the point and the first digit: 0.05 is "5" with exponent
    // -1, so two digits read indexes -1 and 0 and give "05".
    const int index = decimal.Exponent + j;
    const bool present = index >= 0 && index < static_cast<int>(decimal.Digits.size());
    digits += present ? decimal.Digits[index] : '0';
  }
  return digits;
}

String FixedText(double value, int decimals, bool thousands, const TFormatSettings& settings) {
  String special;
  if (SpecialFloatText(value, special)) return special;
  TFloatDecimal decimal = ToDecimal(value);
  RoundToDecimals(decimal, decimals);
  std::string whole = IntegerDigits(decimal);
  if (whole.empty()) whole = "0";
  String text = SignPrefix(decimal) + (thousands ? GroupThousands(whole, settings.ThousandSeparator) : Ascii(whole));
  if (decimals > 0) text += settings.DecimalSeparator + Ascii(FractionDigits(decimal, decimals));
  return text;
}

String ScientificText(double value, int precision, int expDigits, const TFormatSettings& settings) {
  String special;
  if (SpecialFloatText(value, special)) return special;
  TFloatDecimal decimal = ToDecimal(value);
  RoundToSignificant(decimal, precision);
  std::string digits = decimal.Digits.empty() ? "0" : decimal.Digits;
  // Restores stripped zeros, so that exactly precision digits are shown.
  digits.resize(precision, '0');
  String text = SignPrefix(decimal) + static_cast<WideChar>(digits[0]);
  if (precision > 1) text += settings.DecimalSeparator + Ascii(digits.substr(1));
  // The text has one digit before the point where TFloatDecimal has none. 1234.5 with precision 3
  // and three exponent digits gives "1.23E+003".
  const int exponent = decimal.IsZero() ? 0 : decimal.Exponent - 1;
  return text + ExponentText(exponent, expDigits, true);
}

String GeneralText(double value, int precision, const TFormatSettings& settings) {
  String special;
  if (SpecialFloatText(value, special)) return special;
  TFloatDecimal decimal = ToDecimal(value, precision);
  if (decimal.IsZero()) return u"0";
  const String sign = SignPrefix(decimal);
  // Fixed notation holds down to 0.0001, whose exponent is -3; 0.00001 has -4 and becomes "1E-5".
  // At the upper end it holds while the whole part fits in precision digits.
  if (decimal.Exponent > precision || decimal.Exponent < -3) {
    String text = sign + static_cast<WideChar>(decimal.Digits[0]);
    if (decimal.Digits.size() > 1) text += settings.DecimalSeparator + Ascii(decimal.Digits.substr(1));
    return text + ExponentText(decimal.Exponent - 1, 0, false);
  }
  std::string whole = IntegerDigits(decimal);
  if (whole.empty()) whole = "0";
  // Digits left after the point. It is zero or less for whole numbers, and larger than the digit
  // count for small ones: 0.0001 gives 1 + 3 = 4.
  const int fraction = static_cast<int>(decimal.Digits.size()) - decimal.Exponent;
  String text = sign + Ascii(whole);
  if (fraction > 0) text += settings.DecimalSeparator + Ascii(FractionDigits(decimal, fraction));
  return text;
}
