/*
 * Converts style values between a styler and their text. WriteLine fetches a value through the
 * line's accessors and writes "Key=Value"; ReadLine parses and checks such a text into a
 * TPendingValue without touching a styler, and ApplyLine stores it afterwards. Because of that
 * split a caller can read all lines first and change the styler only when none of them raised an
 * error. Malformed numbers, numbers out of range and missing keys end in RaiseCorrupt, while an
 * unknown gradient or grip name leaves the styler's value as it is.
 */
#include <array>

#include "platform/classes/StringLists.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "toolbars/styling/StyleFileInternal.h"

namespace vad_toolbar::style_file {

namespace {

// The position of a name is the ordinal of its enumeration value, in this table and the two below;
// reordering one changes what is written and read.
constexpr std::array<const char16_t*, 4> kGradientNames = {u"ggRadial", u"ggVertical", u"ggDiagonalForward",
                                                           u"ggDiagonalBackward"};
constexpr std::array<const char16_t*, 5> kGripNames = {u"dsDots", u"dsSingleLine", u"dsDoubleLine", u"dsFlatDots",
                                                       u"dsNone"};
constexpr std::array<const char16_t*, 4> kFontStyleNames = {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"};

// Bounds that keep painting finite: gradient steps, border widths and font sizes.
constexpr int kMaxSteps = 256;
constexpr int kMaxBorderWidth = 64;
constexpr int kMaxFontSize = 256;

bool EndsWith(const String& text, const String& suffix) {
  // The length is tested first because the subtraction is unsigned and would wrap for a shorter
  // text.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

template <std::size_t N>
int IndexOfName(const std::array<const char16_t*, N>& names, const String& value) {
  for (std::size_t i = 0; i < N; ++i)
    if (SameText(value, names[i])) return static_cast<int>(i);
  return -1;
}

// The number must fit 32 bits; wider ones count as corrupt and are not cut off.
int64_t ReadInteger(const String& value) {
  int32_t number = 0;
  if (!TryStrToInt(value, number)) RaiseCorrupt();
  return number;
}

int64_t ReadColor(const String& value) {
  TColor color = 0;
  // Names go first, as "clBlack" is no integer; what is not a known name must convert as a number.
  if (IdentToColor(value, color)) return color;
  return ReadInteger(value);
}

void CheckRange(int64_t value, int64_t low, int64_t high) {
  if (value < low || value > high) RaiseCorrupt();
}

// Integer lines hold gradient steps, except the floating window's border width.
void CheckIntegerLine(const String& key, int64_t value) {
  // "Color.Steps" may hold 1 to 256, "FloatingWindowBorderWidth" 0 to 64.
  if (EndsWith(key, u"Steps")) CheckRange(value, 1, kMaxSteps);
  else CheckRange(value, 0, kMaxBorderWidth);
}

String WriteFontStyle(TFontStyles style) {
  String text;
  for (std::size_t i = 0; i < kFontStyleNames.size(); ++i) {
    if (!style.Contains(static_cast<TFontStyle>(i))) continue;
    if (!text.empty()) text += u",";
    text += kFontStyleNames[i];
  }
  return text;
}

// Splits at the first equals sign before the commas, since "Font.Style=fsBold,fsItalic" is
// unquoted and FindKeyValue would return just "fsBold".
TPendingValue ReadFontStyle(const String& key, const String& text) {
  const size_t equals = text.find(u'=');
  if (equals == String::npos || !SameText(text.substr(0, equals), key)) RaiseCorrupt();
  TStringList items;
  items.SetCommaText(GetTextAfterEquals(text));
  TFontStyles style;
  for (int i = 0; i < items.Count(); ++i) {
    const int index = IndexOfName(kFontStyleNames, items.Strings(i));
    // Unknown style names are passed over, and an empty list gives a font with no styles.
    if (index >= 0) style = style + TFontStyles{static_cast<TFontStyle>(index)};
  }
  return {TPendingValue::Set, style.Bits(), u""};
}

TPendingValue SetTo(int64_t number) { return {TPendingValue::Set, number, u""}; }

}  // namespace

void RaiseCorrupt() { throw Exception(u"Corrupt file"); }

// The whole pair is quoted, not the value alone: key "Font.Name" with value "My Font" gives
// "Font.Name=My Font" inside one pair of quotes.
String PairAsCommaText(const String& key, const String& value) {
  TStringList list;
  list.Add(key + u"=" + value);
  return list.CommaText();
}

// The first match wins, ignoring case; without one, value keeps what it held.
bool FindKeyValue(const String& text, const String& key, String& value) {
  TStringList items;
  items.SetCommaText(text);
  for (int i = 0; i < items.Count(); ++i) {
    const String item = items.Strings(i);
    const size_t equals = item.find(u'=');
    if (equals != String::npos && SameText(item.substr(0, equals), key)) {
      value = item.substr(equals + 1);
      return true;
    }
  }
  return false;
}

String WriteLine(const TStyleLine& line, const TStyler& styler) {
  const String& key = line.Info.Key;
  switch (line.Info.Kind) {
    case svColor: return key + u"=" + ColorToString(static_cast<TColor>(line.Get(styler)));
    case svInteger: return key + u"=" + IntToStr(line.Get(styler));
    case svFontSize: return key + u"=" + IntToStr(line.Font(styler)->Size());
    case svBoolean: return PairAsCommaText(key, line.Get(styler) ? u"True" : u"False");
    case svDirection: return key + (line.Get(styler) == gdHorizontal ? u"=gdHorizontal" : u"=gdVertical");
    // The mask holds the index within the four names, so 5 would be written like 1.
    case svGradient: return key + u"=" + kGradientNames[static_cast<std::size_t>(line.Get(styler)) & 3];
    // Unlike the mask above, at() throws for an ordinal outside the five names.
    case svGripStyle: return key + u"=" + kGripNames.at(static_cast<std::size_t>(line.Get(styler)));
    case svFontStyle: return key + u"=" + WriteFontStyle(line.Font(styler)->Style());
    case svFontName: {
      const String& name = line.Font(styler)->Name();
      return name.empty() ? String() : PairAsCommaText(key, name);
    }
  }
  return {};
}

TPendingValue ReadLine(const TStyleLine& line, const String& text) {
  const String& key = line.Info.Key;
  // Must come before FindKeyValue, which would lose all styles after the first comma.
  if (line.Info.Kind == svFontStyle) return ReadFontStyle(key, text);
  // A font name line is empty when the font had no face name.
  if (line.Info.Kind == svFontName && Trim(text).empty()) return {};
  String value;
  if (!FindKeyValue(text, key, value)) RaiseCorrupt();
  switch (line.Info.Kind) {
    case svColor: return SetTo(ReadColor(value));
    case svInteger: {
      const int64_t number = ReadInteger(value);
      CheckIntegerLine(key, number);
      return SetTo(number);
    }
    case svFontSize: {
      const int64_t size = ReadInteger(value);
      CheckRange(size, 1, kMaxFontSize);
      return SetTo(size);
    }
    case svBoolean: return SetTo(SameText(value, u"TRUE") ? 1 : 0);
    // Any text other than "gdHorizontal" reads as vertical, just as any boolean other than "TRUE"
    // reads as false.
    case svDirection: return SetTo(SameText(value, u"gdHorizontal") ? gdHorizontal : gdVertical);
    case svGradient: {
      const int index = IndexOfName(kGradientNames, value);
      return index < 0 ? TPendingValue{} : SetTo(index);
    }
    case svGripStyle: {
      const int index = IndexOfName(kGripNames, value);
      return index < 0 ? TPendingValue{} : SetTo(index);
    }
    case svFontName: return value.empty() ? TPendingValue{} : TPendingValue{TPendingValue::SetName, 0, value};
    case svFontStyle: break;
  }
  return {};
}

// Expects a value that ReadLine made for this same line, as nothing is checked again here.
void ApplyLine(const TStyleLine& line, TStyler& styler, const TPendingValue& value) {
  if (value.Action == TPendingValue::Keep) return;
  switch (line.Info.Kind) {
    case svFontSize: line.Font(styler)->SetSize(static_cast<int>(value.Number)); return;
    case svFontStyle: line.Font(styler)->SetStyle(TFontStyles::FromBits(static_cast<uint8_t>(value.Number))); return;
    case svFontName: line.Font(styler)->SetName(value.Name); return;
    // The remaining kinds all have a Set callable; the font kinds above do not.
    default: line.Set(styler, value.Number);
  }
}

}  // namespace vad_toolbar::style_file

namespace vad_toolbar {

String GetTextAfterEquals(const String& line) {
  const size_t equals = line.find(u'=');
  return equals == String::npos ? String() : line.substr(equals + 1);
}

}  // namespace vad_toolbar
