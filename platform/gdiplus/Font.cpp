// Font families by name and fonts of a family, size, style and unit.
#include <QFontMetricsF>
#include <cstring>

#include "platform/gdiplus/FontAliases.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/TextLayout.h"

namespace {

// Reported as the em height of any family and used as the scale in GdipGetLineSpacing, so dividing
// the two gives the spacing in ems.
constexpr uint16_t kDesignEm = 2048;

// Writes the output only on success. The new object belongs to the caller, who gives it back
// through GdipDeleteFontFamily.
Status NewFamily(const QString& name, GpFontFamily** family) {
  if (family == nullptr) return InvalidParameter;
  if (!GdipStarted()) return GdiplusNotInitialized;
  // The new object gets both the name asked for and the installed family that stands in for it.
  const std::u16string installed = ResolveFontFamily(name.toStdU16String());
  if (installed.empty()) return FontFamilyNotFound;
  *family = new GpFontFamily{name, QString::fromStdU16String(installed)};
  return Ok;
}

Status Generic(const char16_t* name, GpFontFamily** family) { return NewFamily(QString::fromUtf16(name), family); }

// Styles are bits: bold 1, italic 2, underline 4 and strikeout 8, so 15 is all four at once.
bool ValidStyle(INT style) { return style >= 0 && style <= 15; }

}  // namespace

// The collection is ignored; names are resolved among the installed families alone.
Status GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection*, GpFontFamily** family) {
  if (name == nullptr) return InvalidParameter;
  return NewFamily(QString::fromUtf16(name), family);
}

Status GdipDeleteFontFamily(GpFontFamily* family) {
  if (family == nullptr) return InvalidParameter;
  delete family;
  return Ok;
}

Status GdipCloneFontFamily(GpFontFamily* family, GpFontFamily** clone) {
  if (family == nullptr || clone == nullptr) return InvalidParameter;
  *clone = new GpFontFamily(*family);
  return Ok;
}

Status GdipGetFamilyName(const GpFontFamily* family, WCHAR name[32], LANGID) {
  if (family == nullptr || name == nullptr) return InvalidParameter;
  // The caller's array holds 32 characters, so the name is cut to 31 and the copy below takes one
  // more for the terminating zero.
  const std::u16string text = family->name.left(31).toStdU16String();
  std::memcpy(name, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return Ok;
}

// The generic families go through the same lookup as named ones, so they too can answer
// FontFamilyNotFound.
Status GdipGetGenericFontFamilySansSerif(GpFontFamily** family) { return Generic(u"Microsoft Sans Serif", family); }

Status GdipGetGenericFontFamilySerif(GpFontFamily** family) { return Generic(u"Times New Roman", family); }

Status GdipGetGenericFontFamilyMonospace(GpFontFamily** family) { return Generic(u"Courier New", family); }

// The answer depends on the style number alone; the family is only checked for null.
Status GdipIsStyleAvailable(const GpFontFamily* family, INT style, BOOL* available) {
  if (family == nullptr || available == nullptr) return InvalidParameter;
  *available = ValidStyle(style) ? 1 : 0;
  return Ok;
}

Status GdipGetEmHeight(const GpFontFamily* family, INT, uint16_t* emHeight) {
  if (family == nullptr || emHeight == nullptr) return InvalidParameter;
  *emHeight = kDesignEm;
  return Ok;
}

Status GdipGetLineSpacing(const GpFontFamily* family, INT style, uint16_t* lineSpacing) {
  if (family == nullptr || lineSpacing == nullptr) return InvalidParameter;
  // An em of 1 makes the metrics a fraction of the em: a spacing of 1.15 gives 2355.2, which is
  // rounded to 2355.
  const GpFont font{*family, 1.0f, style, UnitWorld};
  *lineSpacing = static_cast<uint16_t>(std::lround(kDesignEm * FontMetricsAt(font, 1.0).lineSpacing));
  return Ok;
}

Status GdipCreateFont(const GpFontFamily* family, REAL emSize, INT style, Unit unit, GpFont** font) {
  // The negated comparison refuses NaN as well as zero and negative sizes. UnitDisplay needs its
  // own test because it lies inside the permitted range.
  if (family == nullptr || font == nullptr || !(emSize > 0) || !ValidStyle(style) || unit == UnitDisplay ||
      unit < UnitWorld || unit > UnitMillimeter) {
    return InvalidParameter;
  }
  // Comes after the argument checks, so bad arguments give InvalidParameter even before start-up.
  if (!GdipStarted()) return GdiplusNotInitialized;
  *font = new GpFont{*family, emSize, style, unit};
  return Ok;
}

Status GdipCloneFont(GpFont* font, GpFont** clone) {
  if (font == nullptr || clone == nullptr) return InvalidParameter;
  *clone = new GpFont(*font);
  return Ok;
}

Status GdipDeleteFont(GpFont* font) {
  if (font == nullptr) return InvalidParameter;
  delete font;
  return Ok;
}

Status GdipGetFontSize(GpFont* font, REAL* size) {
  if (font == nullptr || size == nullptr) return InvalidParameter;
  *size = font->emSize;
  return Ok;
}

Status GdipGetFontStyle(GpFont* font, INT* style) {
  if (font == nullptr || style == nullptr) return InvalidParameter;
  *style = font->style;
  return Ok;
}

Status GdipGetFontUnit(GpFont* font, Unit* unit) {
  if (font == nullptr || unit == nullptr) return InvalidParameter;
  *unit = font->unit;
  return Ok;
}

// Hands out a new family object, which the caller must delete separately from the font.
Status GdipGetFamily(GpFont* font, GpFontFamily** family) {
  if (font == nullptr || family == nullptr) return InvalidParameter;
  *family = new GpFontFamily(font->family);
  return Ok;
}

Status GdipGetFontHeight(const GpFont* font, const GpGraphics* graphics, REAL* height) {
  if (font == nullptr || height == nullptr) return InvalidParameter;
  // Without a graphics the em is worked out in pixels at 96 dots per inch; with one, the height
  // comes in its world units.
  const double em = graphics != nullptr ? EmInWorldUnits(*font, *graphics) : EmInPixels(*font, 96.0f);
  *height = static_cast<REAL>(FontMetricsAt(*font, em).lineSpacing);
  return Ok;
}
