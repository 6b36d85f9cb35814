#pragma once
// Number <-> text conversions and rounding.
#include <cstdint>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlTypes.h"

String IntToStr(int64_t value);
// At least `digits` upper-case hex digits; a negative 32-bit value shows its 32-bit pattern.
String IntToHex(int32_t value, int digits);
String IntToHex(int64_t value, int digits);
String IntToHex(uint32_t value, int digits);
String IntToHex(uint64_t value, int digits);

// Decimal, or hexadecimal after "$" or "0x"; an optional sign and leading blanks.
// StrToInt raises EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(const String& text);
int64_t StrToInt64(const String& text);
int32_t StrToIntDef(const String& text, int32_t fallback);
int64_t StrToInt64Def(const String& text, int64_t fallback);
bool TryStrToInt(const String& text, int32_t& value);
bool TryStrToInt64(const String& text, int64_t& value);

// Rounds half to even (banker's rounding). NaN, infinities and values beyond 64 bits
// raise EInvalidOp "Invalid floating point operation".
int64_t Round(double value);
int64_t Trunc(double value);

// 15 significant digits, fixed notation unless the exponent is large or small.
String FloatToStr(double value, const TFormatSettings& settings = FormatSettings);
// Leading and trailing blanks allowed; the decimal separator comes from settings.
// StrToFloat raises EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const String& text, const TFormatSettings& settings = FormatSettings);
double StrToFloatDef(const String& text, double fallback, const TFormatSettings& settings = FormatSettings);
bool TryStrToFloat(const String& text, double& value, const TFormatSettings& settings = FormatSettings);

// Picture formats: "0" and "#" digit places, "." and "," separators, quoted literals,
// up to three ";"-separated sections (positive; negative; zero). Rounds half away from zero.
String FormatFloat(const String& format, double value, const TFormatSettings& settings = FormatSettings);
