// FormatFloat: picture formats with digit places, separators, literals and sections.
#include <cmath>
#include <vector>

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FloatDecimal.h"

namespace {

// What one section of a picture asks for.
struct TPicture {
  String Text;
  // Counts both "0" and "#" before the point; a number with more digits still shows them all.
  int IntegerPlaces = 0;
  // The places from the first "0" up to the point, filled with zeros when the number is shorter.
  int MinIntegerDigits = 0;
  // Also the number of decimals the value is rounded to.
  int FractionPlaces = 0;
  // The places up to the last "0" after the point; zeros beyond them are dropped.
  int MinFractionDigits = 0;
  bool Thousands = false;
};

bool IsQuote(WideChar c) { return c == u'"' || c == u'\''; }

// Splits at ";" outside quoted literals.
std::vector<String> SplitSections(const String& format) {
  // Starts with one section, so even a format without ";" has a sections[0].
  std::vector<String> sections(1);
  WideChar quote = 0;
  for (WideChar c : format) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == u';') {
      // Two separators in a row leave an empty section, which FormatFloat skips in favour of the
      // one chosen before.
      sections.emplace_back();
      continue;
    }
    // Quotes stay in the section, because ParsePicture and Write each need them to tell literals
    // from places.
    sections.back() += c;
  }
  return sections;
}

// Counts places without writing anything. "#,##0.0#" gives 4 integer places with at least 1 digit,
// 2 fraction places with at least 1 digit, and thousands separators.
TPicture ParsePicture(const String& text) {
  TPicture picture;
  picture.Text = text;
  bool afterPoint = false;
  int firstZero = -1;
  WideChar quote = 0;
  for (WideChar c : text) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == u'.') {
      afterPoint = true;
    } else if (c == u',') {
      picture.Thousands = true;
    } else if (c == u'0' || c == u'#') {
      if (afterPoint) {
        ++picture.FractionPlaces;
        if (c == u'0') picture.MinFractionDigits = picture.FractionPlaces;
      } else {
        if (c == u'0' && firstZero < 0) firstZero = picture.IntegerPlaces;
        ++picture.IntegerPlaces;
      }
    }
  }
  // A "#" after the first "0" counts as required too: "0##" asks for three digits.
  if (firstZero >= 0) picture.MinIntegerDigits = picture.IntegerPlaces - firstZero;
  return picture;
}

// Lays the rounded digits into the picture's places and literals.
class TPictureWriter {
 public:
  TPictureWriter(const TPicture& picture, const TFloatDecimal& decimal, const TFormatSettings& settings)
      : FPicture(picture), FSettings(settings) {
    // Both digit strings are final before Write starts, since the integer places are filled
    // according to the total digit count.
    FWhole = IntegerDigits(decimal);
    if (static_cast<int>(FWhole.size()) < picture.MinIntegerDigits)
      FWhole.insert(0, picture.MinIntegerDigits - FWhole.size(), '0');
    FFraction = FractionDigits(decimal, picture.FractionPlaces);
    // Zeros go from the right until the required digits are left: with "0.0#" the fraction digits
    // "50" become "5".
    while (static_cast<int>(FFraction.size()) > picture.MinFractionDigits && FFraction.back() == '0')
      FFraction.pop_back();
  }

  String Write() {
    WideChar quote = 0;
    bool pointSeen = false;
    for (WideChar c : FPicture.Text) {
      if (quote != 0) {
        if (c == quote) quote = 0;
        else FOut += c;
      } else if (IsQuote(c)) {
        quote = c;
      } else if (c == u'0' || c == u'#') {
        // The same characters mean integer places before the point and fraction places after it.
        pointSeen ? FractionPlace() : IntegerPlace();
      } else if (c == u'.') {
        if (!pointSeen) Point();
        pointSeen = true;
      } else if (c != u',') {
        FOut += c;
      }
    }
    return FOut;
  }

 private:
  void Digit(size_t k) {
    FOut += static_cast<WideChar>(FWhole[k]);
    // Digits still to come decide the grouping: in 1234567 separators follow the 1 (six left) and
    // the 4 (three left).
    const size_t left = FWhole.size() - 1 - k;
    if (FPicture.Thousands && left > 0 && left % 3 == 0) FOut += FSettings.ThousandSeparator;
  }

  void IntegerPlace() {
    // Positive when the number has more digits than places, negative when it has fewer. For 1234
    // in "#0" it is 2: the first place writes "12" and then "3", the second "4". For 12 in "####"
    // it is -2, so the first two places write nothing.
    const int extra = static_cast<int>(FWhole.size()) - FPicture.IntegerPlaces;
    if (FIntegerIndex == 0)
      for (int k = 0; k < extra; ++k) Digit(k);
    const int k = extra + FIntegerIndex++;
    if (k >= 0) Digit(k);
  }

  void Point() {
    // With no integer place, as in ".00", nothing has written the whole digits yet, so they go out
    // here.
    if (FPicture.IntegerPlaces == 0)
      for (size_t k = 0; k < FWhole.size(); ++k) Digit(k);
    // With no fraction digits left the separator goes too: 5 in "0.##" gives "5".
    if (!FFraction.empty()) FOut += FSettings.DecimalSeparator;
  }

  void FractionPlace() {
    if (FFractionIndex < FFraction.size()) FOut += static_cast<WideChar>(FFraction[FFractionIndex]);
    ++FFractionIndex;
  }

  const TPicture& FPicture;
  const TFormatSettings& FSettings;
  std::string FWhole;
  std::string FFraction;
  int FIntegerIndex = 0;
  size_t FFractionIndex = 0;
  String FOut;
};

}  // namespace

String FormatFloat(const String& format, double value, const TFormatSettings& settings) {
  String special;
  // Values that have a text of their own bypass the picture altogether.
  if (SpecialFloatText(value, special)) return special;
  if (format.empty()) return FloatToStr(value, settings);
  const std::vector<String> sections = SplitSections(format);
  TPicture picture = ParsePicture(sections[0]);
  TFloatDecimal decimal = ToDecimal(value);
  RoundToDecimals(decimal, picture.FractionPlaces);
  bool ownSign = false;
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    picture = ParsePicture(sections[1]);
    // Starts again from the value, as this section may have more places than the first one was
    // rounded to.
    decimal = ToDecimal(value);
    RoundToDecimals(decimal, picture.FractionPlaces);
    ownSign = true;
  }
  // Tested after rounding, so 0.004 shown with two decimals takes the zero section.
  if (decimal.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
    picture = ParsePicture(sections[2]);
    ownSign = true;
  }
  const String text = TPictureWriter(picture, decimal, settings).Write();
  // The minus goes before the whole text, literals included. A negative or zero section shows its
  // own sign, if it wants one.
  return (decimal.Negative && !ownSign ? u"-" : u"") + text;
}
