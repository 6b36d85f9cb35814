#pragma once
// Captions cut with an ellipsis to fit (through GDI+ when anti-aliasing is
// asked for and the font is a vector font, else through GDI without cutting),
// glowing captions and outlined captions.
#include <cstdint>

#include "graphics/VadGDIP.h"
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "platform/vcl/graphics/GraphicsTools.h"
#include "platform/vcl/graphics/Types.h"

namespace vad_toolbar {

// `alignment` 0 left, 1 right, anything else centred. `textRect` is the measured
// rectangle, (0, 0, 0, 0) for an empty text.
void DrawTextWithEllipsis(TCanvas* canvas, uint8_t alignment, uint32_t drawTextFlags, const TRect& r,
                          const String& text, TFont* font, bool enabled, bool draw, TAntiAlias antiAlias, bool ellipsis,
                          bool wordWrap, TRect& textRect);

// `glow` draws the text as a path over a lighter halo, or with `throughBitmap` as a
// colour-keyed bitmap; the caption is used, or `wideText` when it is empty.
void DrawGlowText(TCanvas* canvas, uint8_t alignment, const TRect& r, const String& text, const String& wideText,
                  TFont* font, bool enabled, bool draw, TAntiAlias antiAlias, bool throughBitmap, TColor backColor,
                  bool glow, TRect& textRect);
// `outline` puts a darker bold copy one pixel below the text.
void DrawOutlinedText(HDC dc, uint8_t alignment, const TRect& r, const String& text, const String& wideText,
                      TFont* font, bool enabled, bool draw, TAntiAlias antiAlias, TColor outlineColor, bool outline,
                      TRect& textRect);
int MeasureOutlinedText(TCanvas* canvas, const String& text, const String& wideText, TFont* font, TAntiAlias antiAlias);

}  // namespace vad_toolbar
