/*
 * Pins down how numbers become text and text becomes numbers: rounding, format patterns,
 * separators, accepted spellings and error messages. The tests are independent tables of inputs
 * and expected results. Separators come from a settings object passed to the call, or from the
 * defaults, which use a decimal point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

TEST(Conversions, RoundIsHalfToEven) {
  const std::pair<double, int64_t> cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {2.51, 3},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(Round(value), expected) << value;
  EXPECT_EQ(Trunc(-2.7), -2);
  // NaN, infinity and values beyond the 64-bit range, which ends near 9.22e18, have no integer
  // result and must throw.
  for (double bad : {double(NAN), double(INFINITY), 1e19, -1e19}) {
    EXPECT_THROW(Round(bad), EInvalidOp) << bad;
    EXPECT_THROW(Trunc(bad), EInvalidOp) << bad;
  }
}

// Halves go away from zero here, unlike in Round: 45.25 gives 45.3, where half to even would give
// 45.2. The case 0.285 is stored slightly below its decimal value and must still give 0.29.
TEST(Conversions, FormatFloatRoundsHalfAwayFromZero) {
  const struct {
    const char16_t* format;
    double value;
    const char16_t* expected;
  } cases[] = {
      {u"0.0", 45.25, u"45.3"},
      {u"#,##0.00", 4482.625, u"4,482.63"},
      {u"#,##0.00\" MB\"", 1234567.5, u"1,234,567.50 MB"},
      {u"###0.00\" MB\"", 1234567.5, u"1234567.50 MB"},
      {u"#,##0.00\" GB\"", 0.004, u"0.00 GB"},
      {u"###0.00\" min\"", 74.999, u"75.00 min"},
      {u"0.0", -0.25, u"-0.3"},
      {u"0.0", -0.04, u"0.0"},
      {u"0.00", 0.285, u"0.29"},
      {u"#,##0", 999999.5, u"1,000,000"},
      {u"000", 7, u"007"},
      {u"#.##", 0.5, u".5"},
      {u"0.##", 2.0, u"2"},
      {u"0.0#", 2.125, u"2.13"},
      {u"'x'0", 5, u"x5"},
      {u"0;(0);\"zero\"", -12, u"(12)"},
      {u"0;(0);\"zero\"", 0.2, u"zero"},
      {u"", 1.5, u"1.5"},
  };
  // Sections split by semicolons serve positive, negative and zero values. The section follows the
  // rounded value: 0.2 rounds to 0 under "0" and so prints "zero".
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << StringToUtf8(c.format) << " " << c.value;
}

TEST(Conversions, FormatFloatUsesSettingsSeparators) {
  TFormatSettings settings;
  settings.DecimalSeparator = u',';
  settings.ThousandSeparator = u'.';
  EXPECT_EQ(FormatFloat(u"#,##0.00", 4482.625, settings), u"4.482,63");
}

TEST(Conversions, FloatToStrAndBack) {
  const std::pair<double, const char16_t*> cases[] = {
      {0, u"0"},
      {1.5, u"1.5"},
      {-0.1, u"-0.1"},
      {1e14, u"100000000000000"},
      {1e15, u"1E15"},
      {0.0001, u"0.0001"},
      {0.00001, u"1E-5"},
      {1.0 / 3, u"0.333333333333333"},
      {123456.789, u"123456.789"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(FloatToStr(value), text) << value;
    // The text keeps 15 significant digits, so 1/3 does not come back exactly and a relative
    // tolerance is needed. For 0 the tolerance is 0, so it must match exactly.
    EXPECT_NEAR(StrToFloat(text), value, std::fabs(value) * 1e-14);
  }
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), u"INF");
}

TEST(Conversions, StrToFloatAcceptsOnlyNumbers) {
  TFormatSettings comma;
  comma.DecimalSeparator = u',';
  EXPECT_DOUBLE_EQ(StrToFloat(u"  -2,5e2 ", comma), -250);
  for (const char16_t* bad : {u"", u"1.2.3", u"abc", u"1,5", u"1e", u"nan", u"0x10"})
    EXPECT_FALSE(std::isfinite(StrToFloatDef(bad, NAN))) << StringToUtf8(bad);
  try {
    StrToFloat(u"x1");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'x1' is not a valid floating point value");
  }
}

TEST(Conversions, StrToIntParsesDecimalAndHex) {
  // Hexadecimal may fill all 32 bits, so $FFFFFFFF reads as -1, while decimal 2147483648 is
  // refused as too large. Leading spaces are accepted, trailing ones are not.
  const std::pair<const char16_t*, int32_t> good[] = {
      {u"0", 0},
      {u"-17", -17},
      {u"+5", 5},
      {u"  12", 12},
      {u"$FF", 255},
      {u"0x1f", 31},
      {u"-$10", -16},
      {u"$FFFFFFFF", -1},
      {u"2147483647", 2147483647},
      {u"-2147483648", std::numeric_limits<int32_t>::min()},
  };
  for (const auto& [text, value] : good) EXPECT_EQ(StrToInt(text), value) << StringToUtf8(text);
  for (const char16_t* bad : {u"", u"-", u"12 ", u"1a", u"2147483648", u"$", u"0x", u"$100000000", u"1.0"})
    EXPECT_EQ(StrToIntDef(bad, -99), -99) << StringToUtf8(bad);
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(StrToInt64Def(u"9223372036854775808", 1), 1);
  try {
    StrToInt(u"12x");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'12x' is not a valid integer value");
  }
}

TEST(Conversions, IntToStrAndHex) {
  EXPECT_EQ(IntToStr(-42), u"-42");
  EXPECT_EQ(IntToHex(255, 4), u"00FF");
  // The digit count is a minimum: -1 fills the width of its type, 8 digits for 32 bits and 16 for
  // 64, although 2 were asked for.
  EXPECT_EQ(IntToHex(-1, 2), u"FFFFFFFF");
  EXPECT_EQ(IntToHex(int64_t(-1), 2), u"FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(uint32_t(0xABCDEF01), 4), u"ABCDEF01");
  EXPECT_EQ(IntToHex(size_t(255), 1), u"FF");
}

}  // namespace
