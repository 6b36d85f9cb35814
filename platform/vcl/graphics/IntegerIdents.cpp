/*
 * Translates between integer values and identifiers for colours, cursors and font charsets, and
 * wraps each pair of converters in a named-integer type info. Cursors and charsets are looked up
 * by a linear scan of constant tables, while colours are passed on to IdentToColor and
 * ColorToIdent. The converters share one int64_t signature, and the public functions narrow the
 * result to the real type.
 */
#include "platform/vcl/graphics/IntegerIdents.h"

#include <iterator>

#include "platform/classes/Published.h"
#include "platform/rtl/StrUtils.h"

namespace {

struct TIdentEntry {
  int32_t Value;
  const char16_t* Name;
};

// FindName stops at the first match, so if two entries had the same value, the earlier name would
// be the one written.
constexpr TIdentEntry kCursors[] = {
    {crDefault, u"crDefault"},
    {crArrow, u"crArrow"},
    {crCross, u"crCross"},
    {crIBeam, u"crIBeam"},
    {crSizeNESW, u"crSizeNESW"},
    {crSizeNS, u"crSizeNS"},
    {crSizeNWSE, u"crSizeNWSE"},
    {crSizeWE, u"crSizeWE"},
    {crUpArrow, u"crUpArrow"},
    {crHourGlass, u"crHourGlass"},
    {crDrag, u"crDrag"},
    {crNoDrop, u"crNoDrop"},
    {crHSplit, u"crHSplit"},
    {crVSplit, u"crVSplit"},
    {crMultiDrag, u"crMultiDrag"},
    {crSQLWait, u"crSQLWait"},
    {crNo, u"crNo"},
    {crAppStart, u"crAppStart"},
    {crHelp, u"crHelp"},
    {crHandPoint, u"crHandPoint"},
    {crSizeAll, u"crSizeAll"},
    {crNone, u"crNone"},
};

// The values must stay within 0 to 255, because IdentToCharset narrows them to uint8_t. A value
// not listed, such as 3, has no name.
constexpr TIdentEntry kCharsets[] = {
    {0, u"ANSI_CHARSET"},      {1, u"DEFAULT_CHARSET"},    {2, u"SYMBOL_CHARSET"},
    {77, u"MAC_CHARSET"},      {128, u"SHIFTJIS_CHARSET"}, {129, u"HANGEUL_CHARSET"},
    {130, u"JOHAB_CHARSET"},   {134, u"GB2312_CHARSET"},   {136, u"CHINESEBIG5_CHARSET"},
    {161, u"GREEK_CHARSET"},   {162, u"TURKISH_CHARSET"},  {163, u"VIETNAMESE_CHARSET"},
    {177, u"HEBREW_CHARSET"},  {178, u"ARABIC_CHARSET"},   {186, u"BALTIC_CHARSET"},
    {204, u"RUSSIAN_CHARSET"}, {222, u"THAI_CHARSET"},     {238, u"EASTEUROPE_CHARSET"},
    {255, u"OEM_CHARSET"},
};

// N is deduced from the array, so the tables need no end marker. On failure value keeps what it
// held.
template <size_t N>
bool FindValue(const TIdentEntry (&map)[N], const String& ident, int64_t& value) {
  for (const TIdentEntry& entry : map)
    if (SameText(ident, entry.Name)) {
      value = entry.Value;
      return true;
    }
  return false;
}

template <size_t N>
bool FindName(const TIdentEntry (&map)[N], int64_t value, String& ident) {
  // The comparison is made in 64 bits, so a value too large for the table's type matches nothing
  // instead of being cut down to a listed one.
  for (const TIdentEntry& entry : map)
    if (entry.Value == value) {
      ident = entry.Name;
      return true;
    }
  return false;
}

bool ColorIdentToInt(const String& ident, int64_t& value) {
  TColor color = 0;
  if (!IdentToColor(ident, color)) return false;
  value = color;
  return true;
}

bool ColorIntToIdent(int64_t value, String& ident) {
  // The range test must precede the cast: 4294967296 would otherwise narrow to 0 and be given the
  // name of colour 0.
  return value >= INT32_MIN && value <= INT32_MAX && ColorToIdent(static_cast<TColor>(value), ident);
}

bool CursorIdentToInt(const String& ident, int64_t& value) { return FindValue(kCursors, ident, value); }
bool CursorIntToIdent(int64_t value, String& ident) { return FindName(kCursors, value, ident); }
bool CharsetIdentToInt(const String& ident, int64_t& value) { return FindValue(kCharsets, ident, value); }
bool CharsetIntToIdent(int64_t value, String& ident) { return FindName(kCharsets, value, ident); }

}  // namespace

const TTypeInfo* ColorTypeInfo() {
  // Built on the first call and kept, so later calls return the same pointer.
  static const TTypeInfo* info =
      typinfo_detail::MakeNamedInteger(u"TColor", TypeInfoOf<TColor>(), ColorIdentToInt, ColorIntToIdent);
  return info;
}

const TTypeInfo* CursorTypeInfo() {
  static const TTypeInfo* info =
      typinfo_detail::MakeNamedInteger(u"TCursor", TypeInfoOf<TCursor>(), CursorIdentToInt, CursorIntToIdent);
  return info;
}

const TTypeInfo* FontCharsetTypeInfo() {
  static const TTypeInfo* info =
      typinfo_detail::MakeNamedInteger(u"TFontCharset", TypeInfoOf<uint8_t>(), CharsetIdentToInt, CharsetIntToIdent);
  return info;
}

bool IdentToCursor(const String& ident, TCursor& cursor) {
  int64_t value = 0;
  if (!CursorIdentToInt(ident, value)) return false;
  cursor = static_cast<TCursor>(value);
  return true;
}

bool CursorToIdent(TCursor cursor, String& ident) { return CursorIntToIdent(cursor, ident); }

bool IdentToCharset(const String& ident, uint8_t& charset) {
  int64_t value = 0;
  if (!CharsetIdentToInt(ident, value)) return false;
  charset = static_cast<uint8_t>(value);
  return true;
}

bool CharsetToIdent(uint8_t charset, String& ident) { return CharsetIntToIdent(charset, ident); }
