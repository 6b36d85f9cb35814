/*
 * Tables of format strings and arguments are run through the formatter and compared with the
 * expected text. The error table uses the same row type, with the exception's message in place of
 * the result. One further test passes its own separators instead of relying on the defaults.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

struct FormatCase {
  String format;
  std::vector<TVarRec> args;
  String expected;
};

TEST(Format, FormatsEverySpecifier) {
  // Halves round away from zero: 2.5 gives 3 and -0.125 gives -0.13. An integer's precision is a
  // least number of digits, sign not counted, so -7 at .3 is -007. An index also moves the place
  // for what follows: after %0:s a plain %s takes argument 1. Each star takes an argument ahead of
  // the value, so 4, 2, 7 is width 4, precision 2, value 7.
  const FormatCase cases[] = {
      {u"%d of %s", {3, String(u"x")}, u"3 of x"},
      {u"%5d|%-5d|", {42, 42}, u"   42|42   |"},
      {u"%2.2d:%2.2d:%2.2d", {1, 2, 30}, u"01:02:30"},
      {u"%.3d", {-7}, u"-007"},
      {u"%d", {int64_t(-9000000000)}, u"-9000000000"},
      {u"%u", {-1}, u"4294967295"},
      {u"%x %X %.4x", {255, 255, 10}, u"FF FF 000A"},
      {u"%x", {-1}, u"FFFFFFFF"},
      {u"%f|%.1f|%.0f", {2.0, 45.25, 2.5}, u"2.00|45.3|3"},
      {u"%.2f", {-0.125}, u"-0.13"},
      {u"%n", {1234567.891}, u"1,234,567.89"},
      {u"%e", {1.5}, u"1.50000000000000E+000"},
      {u"%.3e", {-12345.0}, u"-1.23E+004"},
      {u"%g|%g|%g", {0.5, 1e20, 123.0}, u"0.5|1E20|123"},
      {u"%m", {-3.5}, u"-$3.50"},
      {u"%s|%.2s|%6s|%-6s|",
       {String(u"abc"), String(u"abc"), String(u"abc"), String(u"abc")},
       u"abc|ab|   abc|abc   |"},
      {u"%s", {u'Z'}, u"Z"},
      {u"%1:s %0:s %s", {String(u"a"), String(u"b")}, u"b a b"},
      {u"%*d|%-*.*d|", {4, 7, 4, 2, 7}, u"   7|07  |"},
      {u"100%% %s", {String(u"done")}, u"100% done"},
      {u"%p", {static_cast<const void*>(nullptr)}, u"0000000000000000"},
      {u"no args", {}, u"no args"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << StringToUtf8(c.format);
}

TEST(Format, UsesTheGivenSettings) {
  TFormatSettings settings;
  settings.DecimalSeparator = u',';
  settings.ThousandSeparator = u' ';
  EXPECT_EQ(Format(u"%.2f %n", {1.5, 12345.0}, settings), u"1,50 12 345,00");
}

// Integers and floats do not stand in for each other: %f refuses 5 and %d refuses 2.5. Running out
// of arguments has a message of its own, also for an index past the end.
TEST(Format, BadFormatOrArgumentRaisesConvertError) {
  const FormatCase cases[] = {
      {u"%d", {String(u"x")}, u"Format '%d' invalid or incompatible with argument"},
      {u"%s", {5}, u"Format '%s' invalid or incompatible with argument"},
      {u"%f", {5}, u"Format '%f' invalid or incompatible with argument"},
      {u"%d", {2.5}, u"Format '%d' invalid or incompatible with argument"},
      {u"%q", {5}, u"Format '%q' invalid or incompatible with argument"},
      {u"abc %", {5}, u"Format 'abc %' invalid or incompatible with argument"},
      {u"%d %d", {5}, u"No argument for format '%d %d'"},
      {u"%3:d", {5}, u"No argument for format '%3:d'"},
  };
  for (const FormatCase& c : cases) {
    try {
      Format(c.format, c.args);
      // Reached only when nothing was thrown; the failure is recorded and the remaining rows still
      // run.
      ADD_FAILURE() << StringToUtf8(c.format);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.expected);
    }
  }
}

}  // namespace
