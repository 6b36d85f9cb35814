#pragma once
// The mirror-gradient area and the parts of a glow face: radial or linear
// halves, the frame outlines by place in a group and the small arrows.
#include "graphics/VadGDIP.h"
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/Types.h"
#include "toolbarbase/GlowButtonAppearance.h"

namespace vad_toolbar {

// The linear gradient's direction for a kind: vertical but for the two diagonals.
LinearGradientMode GradientModeOf(TGDIPGradient kind);
// Upper and lower halves split at `r`'s top + `splitHeight` as GDI bands, and a GDI+ border.
void DrawMirrorGradientRect(TCanvas* canvas, const TRect& r, int splitHeight, TColor color, TColor colorTo,
                            TColor colorMirror, TColor colorMirrorTo, TColor borderColor, int rounding);
// One half of a glow face on a solid base; the gradient only when both colours are set.
void DrawRadialGlowEx(TGPGraphics* graphics, const TRect& r, TColor colorA, TColor colorB, TGDIPGradient kind,
                      bool upper);
void DrawRadialGlow(TGPGraphics* graphics, TCanvas* canvas, TColor color, TColor colorTo, const TRect& r);

void DrawGlowFrame(TGPGraphics* graphics, TColor color, float x, float y, float w, float h, float radius);
void DrawGlowFocusFrame(TGPGraphics* graphics, TColor color, float x, float y, float w, float h, float radius);
// The first, middle and last button of a group; Hot picks the left separator's colour.
void DrawGlowFrameLeft(TGPGraphics* graphics, TColor color, float x, float y, float w, float h, float radius);
void DrawGlowFrameMiddle(TGPGraphics* graphics, TColor color, float x, float y, float w, float h, bool hot);
void DrawGlowFrameRight(TGPGraphics* graphics, TColor color, float x, float y, float w, float h, float radius,
                        bool hot);

void DrawGlowDropDownArrow(TCanvas* canvas, TPoint p, TColor color, TColor haloColor, bool down);
void DrawGrabberArrow(TCanvas* canvas, TPoint p, TColor color);

}  // namespace vad_toolbar
