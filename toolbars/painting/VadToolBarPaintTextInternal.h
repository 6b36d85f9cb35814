#pragma once
// Private: what the caption painters share: the GDI+ font with a style mask, the string
// format, rounding of measured boxes and the narrow GDI measurement.
#include <cstdint>
#include <memory>

#include "graphics/VadGDIP.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "platform/vcl/graphics/Types.h"

namespace vad_toolbar::text_detail {

constexpr int kBoldItalicUnderline = 1 | 2 | 4;

int RoundF(float value);
TRect RoundedBox(const TGPRectF& box);
// The font's face ("Arial" when GDI+ lacks it) and point size with Style & `styleMask`.
std::unique_ptr<TGPFont> CaptionFont(TFont* font, int styleMask);
// The font's family, or Arial's when GDI+ does not know the face.
std::unique_ptr<TGPFontFamily> CaptionFamily(TFont* font);
// `alignment` 0 near, 1 far, 2 centre, above 2 the format's default; lines centred, "&" shown.
void SetCaptionFormat(TGPStringFormat& format, uint8_t alignment, bool noTrimming);
void SetRenderingHint(TGPGraphics& graphics, TAntiAlias antiAlias);
// Words one per line: a rectangle two pixels wide at `r`'s top left grown by DrawText.
TGPRectF NarrowMeasure(HDC dc, const String& text, const TRect& r);
TGPRectF FloatRect(const TRect& r);

// A caption's layout and its picture's point beside it, the picture at `side`
// (0 left, 1 above, 2 right, 3 below) of the text measured as `box` in `c`.
struct TPicturePlacement {
  TGPRectF Layout;
  TPoint Point;
};
TPicturePlacement PlacePicture(int side, const TRect& c, int pw, int ph, const TGPRectF& box);

}  // namespace vad_toolbar::text_detail
