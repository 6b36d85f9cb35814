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
LinearGradientMode GradientModeOf(TGDIPGradient Kind);
// Upper and lower halves split at T + SplitHeight as GDI bands, and a GDI+ border.
void DrawMirrorGradientRect(TCanvas* Canvas, const TRect& R, int SplitHeight, TColor Color, TColor ColorTo,
                            TColor ColorMirror, TColor ColorMirrorTo, TColor BorderColor, int Rounding);
// One half of a glow face on a solid base; the gradient only when both colours are set.
void DrawRadialGlowEx(TGPGraphics* Graphics, const TRect& R, TColor ColorA, TColor ColorB, TGDIPGradient Kind,
                      bool Upper);
void DrawRadialGlow(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, TColor ColorTo, const TRect& R);

void DrawGlowFrame(TGPGraphics* Graphics, TColor Color, float X, float Y, float W, float H, float Radius);
void DrawGlowFocusFrame(TGPGraphics* Graphics, TColor Color, float X, float Y, float W, float H, float Radius);
// The first, middle and last button of a group; Hot picks the left separator's colour.
void DrawGlowFrameLeft(TGPGraphics* Graphics, TColor Color, float X, float Y, float W, float H, float Radius);
void DrawGlowFrameMiddle(TGPGraphics* Graphics, TColor Color, float X, float Y, float W, float H, bool Hot);
void DrawGlowFrameRight(TGPGraphics* Graphics, TColor Color, float X, float Y, float W, float H, float Radius,
                        bool Hot);

void DrawGlowDropDownArrow(TCanvas* Canvas, TPoint P, TColor Color, TColor HaloColor, bool Down);
void DrawGrabberArrow(TCanvas* Canvas, TPoint P, TColor Color);

}  // namespace vad_toolbar
