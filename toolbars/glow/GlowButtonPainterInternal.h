#pragma once
// The content half of the glow button's painter: glyph, caption and notes.
#include "toolbars/glow/GlowButtonPainter.h"

namespace vad_toolbar::glow_detail {

// C is the content rectangle (R less the drop-down part where it applies).
void DrawGlowContent(TCanvas* Canvas, TGPGraphics& Graphics, const TRect& R, const TRect& C, const TGlowPaint& P,
                     TSize& Size);

}  // namespace vad_toolbar::glow_detail
