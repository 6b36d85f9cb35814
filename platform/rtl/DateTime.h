#pragma once
// TDateTime as an OLE date: days since 30 December 1899, the time of day as the fraction.
#include <cstdint>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlTypes.h"

using TDateTime = double;

inline constexpr double MSecsPerDay = 86400000.0;
inline constexpr TDateTime UnixDateDelta = 25569;  // 1 January 1970

bool IsLeapYear(uint16_t year);
uint16_t DaysInAMonth(uint16_t year, uint16_t month);

// EncodeDate/EncodeTime raise EConvertError on an invalid date or time.
TDateTime EncodeDate(uint16_t year, uint16_t month, uint16_t day);
TDateTime EncodeTime(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec);
bool TryEncodeDate(uint16_t year, uint16_t month, uint16_t day, TDateTime& date);
bool TryEncodeTime(uint16_t hour, uint16_t minute, uint16_t second, uint16_t msec, TDateTime& time);
void DecodeDate(TDateTime value, uint16_t& year, uint16_t& month, uint16_t& day);
void DecodeTime(TDateTime value, uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& msec);
// 1 is Sunday, 7 is Saturday.
int DayOfWeek(TDateTime value);

// Local time.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Seconds since 1970 in UTC <-> TDateTime (no time zone applied).
TDateTime UnixToDateTime(int64_t seconds);
int64_t DateTimeToUnix(TDateTime value);

// Specifiers: c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
// t tt am/pm a/p ampm / : and quoted literals; "m" right after an hour means minutes.
String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& settings = FormatSettings);
String DateToStr(TDateTime value, const TFormatSettings& settings = FormatSettings);
String TimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings);
String DateTimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings);
