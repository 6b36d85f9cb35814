#pragma once
// Captions cut with an ellipsis to fit: through GDI+ when anti-aliasing is
// asked for and the font is a vector font, else through GDI without cutting.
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

}  // namespace vad_toolbar
