/*
 * Checks date values that count days from 1899-12-30, with the time of day as the fraction.
 * Encoding and decoding are tested first, including limits and rounding, and the later tests build
 * their inputs with EncodeDate and EncodeTime. Formatting is checked with the default settings and
 * with changed ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ctime>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

TEST(DateTime, EncodesOleDates) {
  const struct {
    uint16_t year, month, day;
    double serial;
  } cases[] = {
      {1899, 12, 30, 0},    {1899, 12, 29, -1},    {1900, 1, 1, 2},    {1970, 1, 1, 25569},
      {2000, 2, 29, 36585}, {2026, 12, 12, 46368}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial) << c.year << "-" << c.month;
    uint16_t y, m, d;
    DecodeDate(c.serial, y, m, d);
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(d, c.day);
  }
}

TEST(DateTime, RejectsInvalidDatesAndTimes) {
  // 1900 is no leap year, being divisible by 100 but not by 400, whereas 29 February 2000 is
  // accepted above.
  const uint16_t badDates[][3] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1}, {2024, 4, 31}, {0, 1, 1}, {2024, 1, 0}};
  for (const auto& d : badDates) EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError);
  EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(1, 0, 0, 1000), EConvertError);
}

TEST(DateTime, TimeRoundsToMillisecondsAcrossMidnight) {
  uint16_t h, n, s, ms, y, m, d;
  DecodeTime(EncodeTime(13, 45, 30, 250), h, n, s, ms);
  EXPECT_EQ((std::array<int, 4>{h, n, s, ms}), (std::array<int, 4>{13, 45, 30, 250}));
  // This is about 9 microseconds before midnight, so rounding to milliseconds reaches the next
  // day. DecodeDate and DecodeTime must round alike, or the result would be midnight at the start
  // of 31 December.
  const TDateTime almostMidnight = EncodeDate(2024, 12, 31) + 0.9999999999;
  DecodeDate(almostMidnight, y, m, d);
  DecodeTime(almostMidnight, h, n, s, ms);
  EXPECT_EQ((std::array<int, 7>{y, m, d, h, n, s, ms}), (std::array<int, 7>{2025, 1, 1, 0, 0, 0, 0}));
  DecodeTime(-1.25, h, n, s, ms);  // before 1899-12-30 the fraction still counts forward
  EXPECT_EQ(h, 6);
}

TEST(DateTime, DayOfWeekAndUnixTime) {
  // Days are numbered from Sunday as 1 to Saturday as 7, also for dates before day 0.
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 12)), 7);  // a Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);
  EXPECT_EQ(DateTimeToUnix(EncodeDate(2001, 9, 9) + EncodeTime(1, 46, 40, 0)), 1000000000);
  EXPECT_EQ(UnixToDateTime(86400), 25570);
}

TEST(DateTime, FormatDateTime) {
  const TDateTime value = EncodeDate(2026, 3, 7) + EncodeTime(14, 5, 9, 42);
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"dd.mm.yyyy hh:mm:ss", u"07.03.2026 14:05:09"},
      {u"yyyy-mm-dd", u"2026-03-07"},
      {u"hh:nn:ss", u"14:05:09"},
      {u"d/m/yy", u"7.3.26"},
      {u"ddd dddd mmm mmmm", u"Sat Saturday Mar March"},
      {u"h:nn am/pm", u"2:05 pm"},
      {u"hh:nn AMPM", u"02:05 PM"},
      {u"h a/p", u"2 p"},
      {u"s.zzz z", u"9.042 42"},
      {u"\"at\" t 'x' tt", u"at 14:05 x 14:05:09"},
      {u"ddddd", u"07.03.2026"},
      {u"c", u"07.03.2026 14:05:09"},
  };
  // The letters mm mean minutes after an hour and the month elsewhere, so the first case prints 03
  // and then 05. A slash stands for the date separator, a point by default.
  for (const auto& [format, expected] : cases)
    EXPECT_EQ(FormatDateTime(format, value), expected) << StringToUtf8(format);
  EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 3, 7)), u"07.03.2026");
}

TEST(DateTime, FormatDateTimeFollowsSettings) {
  TFormatSettings settings;
  settings.DateSeparator = u'/';
  settings.ShortDateFormat = u"m/d/yyyy";
  // The names are indexed from 0, so this one is January's; ddddd expands to the short date format
  // set above.
  settings.LongMonthNames[0] = u"leden";
  const TDateTime value = EncodeDate(2026, 1, 5);
  EXPECT_EQ(FormatDateTime(u"ddddd mmmm", value, settings), u"1/5/2026 leden");
}

TEST(DateTime, NowIsCurrent) {
  const double fromClock = UnixToDateTime(std::time(nullptr));
  EXPECT_LT(std::fabs(Now() - fromClock), 1.0);  // within a day, whatever the time zone
}

}  // namespace
