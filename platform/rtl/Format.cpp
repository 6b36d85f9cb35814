/*
 * Expands a format string with % specifiers and typed arguments into text. Run copies plain
 * characters and hands each specifier to Specifier, which parses it, takes the next argument,
 * converts it by its type letter and pads it to the width. Parsing and conversion share two
 * cursors, one in the format and one in the arguments, so the order in which they are read
 * matters. A malformed specifier, a missing argument or one of the wrong type raises
 * EConvertError.
 */
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cstdint>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/SysUtils.h"

namespace {

// In Width and Precision, -1 means not given, which differs from an explicit 0: "%.0f" shows no
// decimals, "%f" shows two.
struct TSpec {
  bool LeftAlign = false;
  int Width = -1;
  int Precision = -1;
  WideChar Type = 0;
};

// Serves for one Run: the cursors and FOut are not reset. It keeps references to the format and
// the settings, so both must outlive it.
class TFormatter {
 public:
  TFormatter(const String& format, std::span<const TVarRec> args, const TFormatSettings& settings)
      : FFormat(format), FArgs(args), FSettings(settings) {}

  String Run() {
    while (FPos < FFormat.size()) {
      const WideChar c = FFormat[FPos++];
      if (c != u'%') {
        FOut += c;
      } else if (FPos < FFormat.size() && FFormat[FPos] == u'%') {
        FOut += u'%';
        ++FPos;
      } else {
        Specifier();
      }
    }
    return FOut;
  }

 private:
  [[noreturn]] void Fail(const char16_t* pattern) const {
    String text = pattern;
    // Puts the format in by plain replacement, since calling Format here could fail again. The
    // pattern must contain "%s", or replace throws out_of_range.
    throw EConvertError(text.replace(text.find(u"%s"), 2, FFormat));
  }

  const TVarRec& NextArg() {
    if (FArgIndex >= FArgs.size()) Fail(SArgumentMissing);
    return FArgs[FArgIndex++];
  }

  // A decimal number or "*"; -1 when neither is there.
  int Number() {
    if (FPos < FFormat.size() && FFormat[FPos] == u'*') {
      ++FPos;
      // The star uses up an argument before the value does: "%*d" with 5 and 42 gives 42 padded to
      // five characters.
      const TVarRec& arg = NextArg();
      if (arg.Type() != vtInteger) Fail(SInvalidFormat);
      return static_cast<int>(arg.Integer());
    }
    int value = -1;
    while (FPos < FFormat.size() && FFormat[FPos] >= u'0' && FFormat[FPos] <= u'9') {
      value = (value < 0 ? 0 : value) * 10 + (FFormat[FPos++] - u'0');
      // Tested after each digit, so a long run of digits fails well before the int can overflow.
      if (value > 100000) Fail(SInvalidFormat);
    }
    return value;
  }

  TSpec ParseSpec() {
    TSpec spec;
    // The first number is an argument index if a colon follows and the width otherwise. "%1:-8.3s"
    // reads index 1, left alignment, width 8, precision 3 and type S.
    int number = Number();
    if (number >= 0 && FPos < FFormat.size() && FFormat[FPos] == u':') {
      // Moves the shared cursor for good: "%1:s %s" takes argument 1 and then argument 2.
      FArgIndex = static_cast<size_t>(number);
      ++FPos;
      number = -1;
    }
    if (number < 0 && FPos < FFormat.size() && FFormat[FPos] == u'-') {
      spec.LeftAlign = true;
      ++FPos;
    }
    // A number not used as an index was already the width; otherwise the width is still to be
    // read, after any minus.
    spec.Width = number >= 0 ? number : Number();
    if (FPos < FFormat.size() && FFormat[FPos] == u'.') {
      ++FPos;
      spec.Precision = Number();
    }
    // The format ended inside a specifier, as with a lone % at its end.
    if (FPos >= FFormat.size()) Fail(SInvalidFormat);
    spec.Type = FFormat[FPos++];
    if (spec.Type >= u'a' && spec.Type <= u'z') spec.Type -= 0x20;
    return spec;
  }

  void Specifier() {
    const TSpec spec = ParseSpec();
    const TVarRec& arg = NextArg();
    String text = Convert(spec, arg);
    // The width is a minimum: longer text is not cut, and the -1 of a missing width adds nothing.
    if (spec.Width > static_cast<int>(text.size())) {
      const String padding(spec.Width - text.size(), u' ');
      text = spec.LeftAlign ? text + padding : padding + text;
    }
    FOut += text;
  }

  String Convert(const TSpec& spec, const TVarRec& arg) {
    switch (spec.Type) {
      case u'D': return Decimal(spec, arg);
      case u'U': return Unsigned(spec, arg);
      case u'X': return Hex(spec, arg);
      case u'E':
      case u'F':
      case u'G':
      case u'N':
      case u'M': return Float(spec, arg);
      case u'P': return Pointer(arg);
      case u'S': return Text(spec, arg);
      default: Fail(SInvalidFormat);
    }
  }

  void RequireInteger(const TVarRec& arg) const {
    if (arg.Type() != vtInteger && arg.Type() != vtInt64) Fail(SInvalidFormat);
  }

  // Precision is the least number of digits and does not count the sign, which Decimal adds
  // afterwards: -42 with "%.5d" gives "-00042".
  static String ZeroPad(String digits, int precision) {
    if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), u'0');
    return digits;
  }

  String Decimal(const TSpec& spec, const TVarRec& arg) const {
    RequireInteger(arg);
    const int64_t value = arg.Integer();
    String digits = IntToStr(value);
    // Strips the minus from the text instead of negating the value, which would overflow for the
    // lowest int64_t.
    if (value < 0) digits.erase(0, 1);
    return (value < 0 ? u"-" : u"") + ZeroPad(digits, spec.Precision);
  }

  // A negative 32-bit argument stands for its 32-bit pattern.
  static uint64_t Bits(const TVarRec& arg) {
    // Without the 32-bit cast the sign would spread over 64 bits. A vtInteger of -1 prints with
    // "%u" as 4294967295, a vtInt64 of -1 as 18446744073709551615.
    return arg.Type() == vtInteger ? static_cast<uint32_t>(arg.Integer()) : static_cast<uint64_t>(arg.Integer());
  }

  String Unsigned(const TSpec& spec, const TVarRec& arg) const {
    RequireInteger(arg);
    const std::string digits = std::to_string(Bits(arg));
    return ZeroPad(String(digits.begin(), digits.end()), spec.Precision);
  }

  String Hex(const TSpec& spec, const TVarRec& arg) const {
    RequireInteger(arg);
    return IntToHex(static_cast<int64_t>(Bits(arg)), spec.Precision);
  }

  String Float(const TSpec& spec, const TVarRec& arg) const {
    // Integers are not converted, so "%f" with an integer argument fails.
    if (arg.Type() != vtExtended) Fail(SInvalidFormat);
    const double value = arg.Float();
    const int precision = spec.Precision;
    switch (spec.Type) {
      case u'E': return ScientificText(value, precision < 0 ? 15 : std::min(precision, 18), 3, FSettings);
      case u'F': return FixedText(value, precision < 0 ? 2 : std::min(precision, 18), false, FSettings);
      // Here 0 counts as not given, because general notation needs at least one digit.
      case u'G': return GeneralText(value, precision <= 0 ? 15 : std::min(precision, 15), FSettings);
      case u'N': return FixedText(value, precision < 0 ? 2 : std::min(precision, 18), true, FSettings);
      default: return Money(value, precision);
    }
  }

  String Money(double value, int precision) const {
    const int decimals = precision < 0 ? FSettings.CurrencyDecimals : std::min(precision, 18);
    String text = FixedText(value, decimals, true, FSettings);
    // Moves the minus in front of the currency string: with "$", a comma and two decimals, -1234.5
    // gives "-$1,234.50".
    const bool negative = !text.empty() && text[0] == u'-';
    if (negative) text.erase(0, 1);
    return (negative ? u"-" : u"") + FSettings.CurrencyString + text;
  }

  String Pointer(const TVarRec& arg) const {
    if (arg.Type() != vtPointer) Fail(SInvalidFormat);
    return IntToHex(static_cast<int64_t>(reinterpret_cast<uintptr_t>(arg.Pointer())), 16);
  }

  String Text(const TSpec& spec, const TVarRec& arg) const {
    if (arg.Type() != vtUnicodeString) Fail(SInvalidFormat);
    const String& text = arg.Text();
    // For text the precision is a maximum length: "Hello" with "%.3s" gives "Hel".
    if (spec.Precision >= 0 && spec.Precision < static_cast<int>(text.size())) return text.substr(0, spec.Precision);
    return text;
  }

  const String& FFormat;
  std::span<const TVarRec> FArgs;
  const TFormatSettings& FSettings;
  size_t FPos = 0;
  size_t FArgIndex = 0;
  String FOut;
};

}  // namespace

String Format(const String& format, std::span<const TVarRec> args, const TFormatSettings& settings) {
  return TFormatter(format, args, settings).Run();
}

String Format(const String& format, std::initializer_list<TVarRec> args, const TFormatSettings& settings) {
  // The span points into the list's own array, which lives until this call has returned.
  return Format(format, std::span<const TVarRec>(args.begin(), args.size()), settings);
}
