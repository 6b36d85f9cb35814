#pragma once
// Private: drawing helpers the standard controls share.
#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/Controls.h"

// Fills rect with a colour through the canvas's brush (left solid afterwards).
void FillWith(TCanvas& canvas, const TRect& rect, TColor color);
// A 3-D edge (EDGE_SUNKEN, EDGE_RAISED, EDGE_ETCHED) around rect; rect moves inside it.
void DrawEdgeAround(TCanvas& canvas, TRect& rect, UINT edge);
// `text` through DrawText with the canvas's font, on a transparent background.
void DrawTextIn(TCanvas& canvas, const String& text, TRect rect, UINT flags, TColor color);
// Draws a check box or radio mark of the given size at left, top.
void DrawCheckMark(TCanvas& canvas, int left, int top, bool radio, int state, bool enabled);
