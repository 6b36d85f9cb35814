#pragma once
// Private to the run-time library: a double as decimal digits, rounded the way the
// class library rounds text (half away from zero on 15 significant digits).
#include <string>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlTypes.h"

struct TFloatDecimal {
  bool Negative = false;
  int Exponent = 0;    // the value is 0.<Digits> * 10^Exponent
  std::string Digits;  // no trailing zeros; empty for zero
  bool IsZero() const { return Digits.empty(); }
};

// NaN and the infinities as the class library writes them; false for finite values.
bool SpecialFloatText(double value, String& text);
TFloatDecimal ToDecimal(double value, int precision = 15);
void RoundToDecimals(TFloatDecimal& decimal, int decimals);
void RoundToSignificant(TFloatDecimal& decimal, int digits);
// The digits before the point ("" when there are none) and exactly count digits after it.
std::string IntegerDigits(const TFloatDecimal& decimal);
std::string FractionDigits(const TFloatDecimal& decimal, int count);
// Fixed notation with `decimals` digits after the point, optionally with thousand separators.
String FixedText(double value, int decimals, bool thousands, const TFormatSettings& settings);
// "d.ddddE+ddd": precision significant digits, the exponent at least expDigits long.
String ScientificText(double value, int precision, int expDigits, const TFormatSettings& settings);
// Shortest of fixed and scientific notation, without trailing zeros.
String GeneralText(double value, int precision, const TFormatSettings& settings);
