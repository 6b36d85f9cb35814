#pragma once
// What the caption painters share: the GDI+ font with a style mask, the string
// format, rounding of measured boxes and the narrow GDI measurement.
#include <cstdint>
#include <memory>

#include "graphics/VadGDIP.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "platform/vcl/graphics/Types.h"

namespace vad_toolbar::text_detail {

constexpr int kBoldItalicUnderline = 1 | 2 | 4;

int RoundF(float Value);
TRect RoundedBox(const TGPRectF& Box);
// The font's face ("Arial" when GDI+ lacks it) and point size with Style & StyleMask.
std::unique_ptr<TGPFont> CaptionFont(TFont* Font, int StyleMask);
// The font's family, or Arial's when GDI+ does not know the face.
std::unique_ptr<TGPFontFamily> CaptionFamily(TFont* Font);
// Alignment 0 near, 1 far, 2 centre, above 2 the format's default; lines centred, "&" shown.
void SetCaptionFormat(TGPStringFormat& Format, uint8_t Alignment, bool NoTrimming);
void SetRenderingHint(TGPGraphics& Graphics, TAntiAlias AntiAlias);
// Words one per line: a rectangle two pixels wide at R's top left grown by DrawText.
TGPRectF NarrowMeasure(HDC DC, const String& Text, const TRect& R);
TGPRectF FloatRect(const TRect& R);

// A caption's layout and its picture's point beside it, the picture at Side
// (0 left, 1 above, 2 right, 3 below) of the text measured as Box in C.
struct TPicturePlacement {
  TGPRectF Layout;
  TPoint Point;
};
TPicturePlacement PlacePicture(int Side, const TRect& C, int PW, int PH, const TGPRectF& Box);

}  // namespace vad_toolbar::text_detail
