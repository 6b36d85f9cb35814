// FormatDateTime: the class library's date and time specifiers.
#include <algorithm>
#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/StrUtils.h"

namespace {

// The moment split once by FormatDateTime; nested writers share these fields by reference, so the
// parts of one result agree.
struct TParts {
  uint16_t Year, Month, Day, Hour, Minute, Second, MSec;
  int WeekDay;  // 0 = Sunday
};

// Pads with leading zeros up to digits and never cuts: Number(7, 2) gives "07", Number(123, 1)
// gives "123".
String Number(int value, size_t digits) {
  const std::string text = std::to_string(value);
  String out(text.begin(), text.end());
  if (out.size() < digits) out.insert(0, digits - out.size(), u'0');
  return out;
}

bool IsQuote(WideChar c) { return c == u'"' || c == u'\''; }

// The format shows a 12-hour clock when it names a morning/afternoon marker.
bool UsesTwelveHours(const String& format) {
  // Folding the case first lets "am/pm" and "AM/PM" both select the 12-hour clock.
  const String upper = UpperCase(format);
  return upper.find(u"AM/PM") != String::npos || upper.find(u"A/P") != String::npos ||
         upper.find(u"AMPM") != String::npos;
}

// Walks a format once, taking a run of the same letter as one token, and gathers the text in FOut.
// A writer serves one format: a format named inside another gets a writer of its own.
class TDateWriter {
 public:
  TDateWriter(const TParts& parts, TDateTime value, const TFormatSettings& settings)
      : FParts(parts), FValue(value), FSettings(settings) {}

  String Write(const String& format, int depth) {
    // Settled before the scan, because an hour is usually written before the marker that changes
    // it is reached.
    const bool twelve = UsesTwelveHours(format);
    bool afterHour = false;
    size_t pos = 0;
    while (pos < format.size()) {
      const WideChar c = format[pos];
      if (IsQuote(c)) {
        const size_t close = format.find(c, pos + 1);
        // A quote left open takes the rest of the format as literal text; pos then lands past the
        // end and the loop stops.
        const size_t end = close == String::npos ? format.size() : close;
        FOut.append(format, pos + 1, end - pos - 1);
        pos = end + 1;
        continue;
      }
      const WideChar upper = (c >= u'a' && c <= u'z') ? c - 0x20 : c;
      size_t run = 1;
      // Setting bit 0x20 ignores case, so "Mm" is one run of two. The letter test keeps other
      // characters at a run of one.
      while (pos + run < format.size() && ((format[pos + run] | 0x20) == (c | 0x20)) && upper >= u'A' && upper <= u'Z')
        ++run;
      // Marker moves pos itself when it matches. An "a" that starts no marker goes on to Token,
      // which copies it as text.
      if (upper == u'A' && Marker(format, pos)) {
        afterHour = false;
        continue;
      }
      afterHour = Token(upper, run, twelve, afterHour, depth, c);
      pos += (upper >= u'A' && upper <= u'Z') ? run : 1;
    }
    return FOut;
  }

 private:
  // Returns whether the token was an hour (so a following "m" means minutes).
  bool Token(WideChar upper, size_t run, bool twelve, bool afterHour, int depth, WideChar raw) {
    switch (upper) {
      // One or two letters give the year within its century, so 2024 becomes "24"; longer runs
      // give "2024".
      case u'Y': FOut += run <= 2 ? Number(FParts.Year % 100, 2) : Number(FParts.Year, 4); break;
      case u'M': Month(run, afterHour); break;
      case u'D': Day(run, depth); break;
      // Returning true makes the "mm" of "hh:mm" mean minutes: 9:05 gives "09:05".
      case u'H': FOut += Number(Hour(twelve), std::min<size_t>(run, 2)); return true;
      case u'N': FOut += Number(FParts.Minute, std::min<size_t>(run, 2)); break;
      case u'S': FOut += Number(FParts.Second, std::min<size_t>(run, 2)); break;
      // Three or more letters pad 7 ms to "007"; shorter runs write "7".
      case u'Z': FOut += Number(FParts.MSec, run >= 3 ? 3 : 1); break;
      case u'T': Nested(run == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, depth); break;
      case u'C': Whole(depth); break;
      // Separators hand afterHour on unchanged; otherwise the colon in "h:m" would turn the
      // minutes into a month.
      case u'/': FOut += FSettings.DateSeparator; return afterHour;
      case u':': FOut += FSettings.TimeSeparator; return afterHour;
      default:
        if (upper >= u'A' && upper <= u'Z') FOut.append(run, raw);
        else FOut += raw;
        return afterHour;
    }
    return false;
  }

  // On the 12-hour clock 0 and 12 both give 12, and 13 gives 1.
  int Hour(bool twelve) const {
    if (!twelve) return FParts.Hour;
    const int hour = FParts.Hour % 12;
    return hour == 0 ? 12 : hour;
  }

  // The name tables start at 0 while months count from 1, hence the subtraction. After an hour
  // only runs of one or two mean minutes; "mmm" is still a month name.
  void Month(size_t run, bool afterHour) {
    if (afterHour && run <= 2) FOut += Number(FParts.Minute, run);
    else if (run <= 2) FOut += Number(FParts.Month, run);
    else if (run == 3) FOut += FSettings.ShortMonthNames[FParts.Month - 1];
    else FOut += FSettings.LongMonthNames[FParts.Month - 1];
  }

  // Runs of one to four describe the day itself; five stand for the whole short date format, six
  // or more for the long one.
  void Day(size_t run, int depth) {
    if (run <= 2) FOut += Number(FParts.Day, run);
    else if (run == 3) FOut += FSettings.ShortDayNames[FParts.WeekDay];
    else if (run == 4) FOut += FSettings.LongDayNames[FParts.WeekDay];
    else Nested(run == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, depth);
  }

  void Whole(int depth) {
    Nested(FSettings.ShortDateFormat, depth);
    // The fraction of the value is its time of day, so a value at exactly midnight shows the date
    // alone.
    if (FValue != std::floor(FValue)) {
      FOut += u' ';
      Nested(FSettings.LongTimeFormat, depth);
    }
  }

  // The depth limit ends the recursion when a settings format names itself, such as a short date
  // format holding "ddddd". The caller's format runs at depth 0, nested ones at 1 and 2, and
  // anything deeper adds nothing. The 12-hour choice is made anew from the nested format.
  void Nested(const String& format, int depth) {
    if (depth >= 2) return;
    FOut += TDateWriter(FParts, FValue, FSettings).Write(format, depth + 1);
  }

  // "AM/PM", "A/P" and "AMPM" at pos; advances pos past the marker when one is there.
  bool Marker(const String& format, size_t& pos) {
    const bool pm = FParts.Hour >= 12;
    const String rest = format.substr(pos, 5);
    if (UpperCase(rest) == u"AM/PM") {
      // The half is cut from the format itself, so its letter case is kept: "am/pm" at 15:00 gives
      // "pm".
      FOut += pm ? rest.substr(3, 2) : rest.substr(0, 2);
      pos += 5;
    } else if (UpperCase(rest.substr(0, 3)) == u"A/P") {
      FOut += pm ? rest[2] : rest[0];
      pos += 3;
    } else if (UpperCase(rest.substr(0, 4)) == u"AMPM") {
      FOut += pm ? FSettings.TimePMString : FSettings.TimeAMString;
      pos += 4;
    } else {
      return false;
    }
    return true;
  }

  // Parts and settings are borrowed and must outlive the writer.
  const TParts& FParts;
  TDateTime FValue;
  const TFormatSettings& FSettings;
  String FOut;
};

}  // namespace

String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& settings) {
  TParts parts{};
  DecodeDate(value, parts.Year, parts.Month, parts.Day);
  DecodeTime(value, parts.Hour, parts.Minute, parts.Second, parts.MSec);
  // DayOfWeek counts from 1 = Sunday, while the day name arrays start at 0.
  parts.WeekDay = DayOfWeek(value) - 1;
  return TDateWriter(parts, value, settings).Write(format.empty() ? u"c" : format, 0);
}
