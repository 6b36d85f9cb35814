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

// Alignment 0 left, 1 right, anything else centred. TextRect is the measured
// rectangle, (0, 0, 0, 0) for an empty text.
void DrawTextWithEllipsis(TCanvas* Canvas, uint8_t Alignment, uint32_t DrawTextFlags, const TRect& R,
                          const String& Text, TFont* Font, bool Enabled, bool Draw, TAntiAlias AntiAlias,
                          bool Ellipsis, bool WordWrap, TRect& TextRect);

// Glow draws the text as a path over a lighter halo, or with ThroughBitmap as a
// colour-keyed bitmap; the caption is used, or WideText when it is empty.
void DrawGlowText(TCanvas* Canvas, uint8_t Alignment, const TRect& R, const String& Text, const String& WideText,
                  TFont* Font, bool Enabled, bool Draw, TAntiAlias AntiAlias, bool ThroughBitmap, TColor BackColor,
                  bool Glow, TRect& TextRect);
// Outline puts a darker bold copy one pixel below the text.
void DrawOutlinedText(HDC DC, uint8_t Alignment, const TRect& R, const String& Text, const String& WideText,
                      TFont* Font, bool Enabled, bool Draw, TAntiAlias AntiAlias, TColor OutlineColor, bool Outline,
                      TRect& TextRect);
int MeasureOutlinedText(TCanvas* Canvas, const String& Text, const String& WideText, TFont* Font,
                        TAntiAlias AntiAlias);

}  // namespace vad_toolbar
