#pragma once
// The gradient primitives the owner-drawn menus paint with. A ColorTo of
// clNone means a plain Color.
#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadMenuRecords.h"

namespace vad_toolbar::menus {

// Row by row (gdVertical) or column by column, `color` at the start.
void FillMenuGradient(TCanvas& canvas, const TRect& r, TGradientDirection direction, TColor colorTo, TColor color);
// Only `clip`'s share of a gradient that runs over `full`, so neighbouring parts join.
void FillMenuGradientPart(TCanvas& canvas, const TRect& full, TGradientDirection direction, TColor colorTo,
                          TColor color, const TRect& clip);
void DrawMenuBox(TCanvas& canvas, const TRect& r, bool fill, TColor border, TGradientDirection direction,
                 TColor colorTo, TColor color);
// The upper half `color` to `colorTo`, the lower half `colorMirror` to `colorMirrorTo`.
void DrawMenuMirrorBox(TCanvas& canvas, const TRect& r, bool fill, TColor border, TGradientDirection direction,
                       TColor colorMirrorTo, TColor colorMirror, TColor colorTo, TColor color);
// A horizontal line inside its margins that fades from `colorTo` at the ends
// given by `type` over `gradientWidth` pixels (0: plain `color`).
void DrawMenuGradientLine(TCanvas& canvas, const TRect& r, int margin, int gradientWidth, TGradientType type,
                          TGradientDirection direction, TColor colorTo, TColor color);

}  // namespace vad_toolbar::menus
