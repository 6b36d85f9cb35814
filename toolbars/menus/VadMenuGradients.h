#pragma once
// The gradient primitives the owner-drawn menus paint with. A ColorTo of
// clNone means a plain Color.
#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadMenuRecords.h"

namespace vad_toolbar::menus {

// Row by row (gdVertical) or column by column, Color at the start.
void FillMenuGradient(TCanvas& Canvas, const TRect& R, TGradientDirection Direction, TColor ColorTo, TColor Color);
// Only Clip's share of a gradient that runs over Full, so neighbouring parts join.
void FillMenuGradientPart(TCanvas& Canvas, const TRect& Full, TGradientDirection Direction, TColor ColorTo,
                          TColor Color, const TRect& Clip);
void DrawMenuBox(TCanvas& Canvas, const TRect& R, bool Fill, TColor Border, TGradientDirection Direction,
                 TColor ColorTo, TColor Color);
// The upper half Color to ColorTo, the lower half ColorMirror to ColorMirrorTo.
void DrawMenuMirrorBox(TCanvas& Canvas, const TRect& R, bool Fill, TColor Border, TGradientDirection Direction,
                       TColor ColorMirrorTo, TColor ColorMirror, TColor ColorTo, TColor Color);
// A horizontal line inside its margins that fades from ColorTo at the ends
// given by Type over GradientWidth pixels (0: plain Color).
void DrawMenuGradientLine(TCanvas& Canvas, const TRect& R, int Margin, int GradientWidth, TGradientType Type,
                          TGradientDirection Direction, TColor ColorTo, TColor Color);

}  // namespace vad_toolbar::menus
