// Text with the class library's font: making the GDI+ font, measuring and
// drawing one line with the width correction of the GDI road.
#include <cmath>
#include <memory>

#include "graphics/VadGDIP.h"

namespace {

// Rounds to the nearest integer, halves to even.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// The width the measured box exceeds GDI's for the same text.
int WidthCorrection(float pointSize) { return pointSize > 8 ? 2 + RoundEven((pointSize - 8) / 1.5) : 2; }

}  // namespace

TGPFont* TGPGraphics::MakeFont(const TGPFontSpec& font) {
  auto family = std::make_unique<TGPFontFamily>(font.Name);
  if (family->lastResult == FontFamilyNotFound || family->lastResult == FontStyleNotFound) {
    family = std::make_unique<TGPFontFamily>(u"Arial");
  }
  return new TGPFont(family.get(), font.Size, font.Style, UnitPoint);
}

int TGPGraphics::TextWidth(const String& string_, const TGPFontSpec& font) {
  std::unique_ptr<TGPFont> gpFont(MakeFont(font));
  TGPRectF box{};
  MeasureString(string_, static_cast<int>(string_.size()), gpFont.get(), BuildRectF(0, 0, 10000, 10000), box);
  return RoundEven(box.Width);
}

int TGPGraphics::TextHeight(const String& string_, const TGPFontSpec& font) {
  std::unique_ptr<TGPFont> gpFont(MakeFont(font));
  TGPRectF box{};
  MeasureString(string_, static_cast<int>(string_.size()), gpFont.get(), BuildRectF(0, 0, 10000, 10000), box);
  return RoundEven(box.Height);
}

int TGPGraphics::DrawText(const String& string_, int len, RECT& rect, const TGPFontSpec& font, uint32_t style,
                          int32_t bkColor) {
  std::unique_ptr<TGPFont> gpFont(MakeFont(font));
  const bool calculate = (style & DT_CALCRECT_FLAG) != 0;
  if (calculate || bkColor != clNoneColor) {
    String measured = string_;
    const int correction = WidthCorrection(font.Size);
    // A trailing space would not be measured; a letter of similar width is.
    if (measured.size() > 1 && measured.back() == u' ') measured.back() = u'i';
    TGPRectF box{};
    const TGPRectF layout = BuildRectF(float(rect.left), float(rect.top), float(rect.right - rect.left + 1000),
                                       float(rect.bottom - rect.top));
    MeasureString(measured, len, gpFont.get(), layout, box);
    rect.right = rect.left + RoundEven(box.Width - correction);
    rect.bottom = rect.top + RoundEven(box.Height);
    if (bkColor != clNoneColor) {
      TGPSolidBrush background(ColorToOpaqueARGB(bkColor));
      FillRectangle(&background, float(rect.left + 1), float(rect.top), box.Width - correction + 1, box.Height);
    }
  }
  if (!calculate) {
    TGPSolidBrush text(ColorToOpaqueARGB(font.Color));
    DrawString(string_, static_cast<int>(string_.size()), gpFont.get(), BuildPointF(float(rect.left), float(rect.top)),
               &text);
  }
  return rect.bottom - rect.top;
}
