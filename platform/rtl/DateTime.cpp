/*
 * Converts between calendar fields, Unix seconds and the day-count double TDateTime. Encoding
 * checks the fields, counts days with DaysFromCivil and shifts them from the 1970 epoch by
 * UnixDateDelta; decoding goes back through Split and CivilFromDays. Split rounds to whole
 * milliseconds first, so the date, time and weekday functions agree on which day a value belongs
 * to. The Try functions return false on bad fields, and EncodeDate and EncodeTime turn that into
 * exceptions.
 */
#include "platform/rtl/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/SysUtils.h"

namespace {

// An integer twin of MSecsPerDay, so that division and remainder in Split are exact.
constexpr int64_t kMSecsPerDay = 86400000;

// Days since 1970-01-01 for a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  year -= month <= 2;
  // An era is 400 years, or 146097 days. The adjustment makes the division round down for negative
  // years.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  // March counts as month 0, and (153 * m + 2) / 5 gives the days before month m. For 1 January, m
  // is 10 and the result is 306.
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 1 March of year 0 to 1 January 1970. For that date, era 4
  // and doe 135080 give 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the year: doe 135080
  // becomes 134991, which is year 369 of the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  // Months 10 and 11 of the March year are January and February, which is why the next line adds a
  // year for them.
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2);
}

// The value rounded to milliseconds, split into whole days and the time of day.
void Split(TDateTime value, int64_t& days, int64_t& msecOfDay) {
  // Rounding before the split lets a time just short of midnight carry into the next day instead
  // of showing 24 hours.
  const int64_t total = std::llround(value * MSecsPerDay);
  days = total / kMSecsPerDay;
  // The fraction counts forward from midnight even when the value is negative: -1.25 gives day -1
  // and 21600000 ms, which is 06:00 on 29 December 1899.
  msecOfDay = std::abs(total) % kMSecsPerDay;
}

}  // namespace

bool IsLeapYear(uint16_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month must be 1 to 12, as it indexes the table unchecked.
uint16_t DaysInAMonth(uint16_t year, uint16_t month) {
  static constexpr uint16_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime& date) {
  // The month is tested before DaysInAMonth uses it as an index. On failure date is left
  // untouched.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) return false;
  date = static_cast<double>(DaysFromCivil(year, month, day)) + UnixDateDelta;
  return true;
}

bool TryEncodeTime(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec, TDateTime& time) {
  if (hour >= 24 || minute >= 60 || second >= 60 || msec >= 1000) return false;
  // The 1000.0 moves the sum to double before the division: 18:00 is 64800000 ms, which gives
  // 0.75.
  time = (((hour * 60 + minute) * 60 + second) * 1000.0 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day) {
  TDateTime date;
  if (!TryEncodeDate(year, month, day, date)) throw EConvertError(SDateEncodeError);
  return date;
}

TDateTime EncodeTime(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec) {
  TDateTime time;
  if (!TryEncodeTime(hour, minute, second, msec, time)) throw EConvertError(STimeEncodeError);
  return time;
}

void DecodeDate(TDateTime value, uint16_t& year, uint16_t& month, uint16_t& day) {
  int64_t days, msec;
  Split(value, days, msec);
  int64_t fullYear;
  unsigned m, d;
  // Shifts the day count to the 1970 epoch CivilFromDays works in, so 25569 becomes day 0.
  CivilFromDays(days - static_cast<int64_t>(UnixDateDelta), fullYear, m, d);
  year = static_cast<uint16_t>(fullYear);
  month = static_cast<uint16_t>(m);
  day = static_cast<uint16_t>(d);
}

void DecodeTime(TDateTime value, uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& msec) {
  int64_t days, ms;
  Split(value, days, ms);
  msec = static_cast<uint16_t>(ms % 1000);
  second = static_cast<uint16_t>(ms / 1000 % 60);
  minute = static_cast<uint16_t>(ms / 60000 % 60);
  // Needs no remainder, because Split keeps ms below one day and the hour therefore at most 23.
  hour = static_cast<uint16_t>(ms / 3600000);
}

// The inner remainder can be negative before 1899, so 7 is added and the remainder taken again.
// Day 0 gives 7, Saturday, and day -1 gives 6, Friday.
int DayOfWeek(TDateTime value) {
  int64_t days, msec;
  Split(value, days, msec);
  // 30 December 1899 was a Saturday.
  return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now();
  // Seconds and milliseconds both come from this one reading, so they cannot belong to different
  // moments.
  const int64_t msec = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(msec / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0. A leap second, reported as 60, is held at 59
  // because EncodeTime would throw on it.
  return EncodeDate(static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                    static_cast<uint16_t>(local.tm_mday)) +
         EncodeTime(static_cast<uint16_t>(local.tm_hour), static_cast<uint16_t>(local.tm_min),
                    static_cast<uint16_t>(std::min(local.tm_sec, 59)), static_cast<uint16_t>(msec % 1000));
}

TDateTime Date() { return std::floor(Now()); }

TDateTime Time() {
  // The clock is read once, so the time and the day subtracted from it match even around midnight.
  const TDateTime now = Now();
  return now - std::floor(now);
}

TDateTime UnixToDateTime(int64_t seconds) { return seconds / 86400.0 + UnixDateDelta; }

// A second is an inexact fraction of a day, so the product is rounded rather than cut; otherwise a
// value could come back one second low.
int64_t DateTimeToUnix(TDateTime value) { return std::llround((value - UnixDateDelta) * 86400.0); }

String DateToStr(TDateTime value, const TFormatSettings& settings) { return FormatDateTime(u"ddddd", value, settings); }

String TimeToStr(TDateTime value, const TFormatSettings& settings) { return FormatDateTime(u"tt", value, settings); }

String DateTimeToStr(TDateTime value, const TFormatSettings& settings) { return FormatDateTime(u"c", value, settings); }
