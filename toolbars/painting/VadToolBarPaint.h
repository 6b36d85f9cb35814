#pragma once
// The toolbar family's free painters over GDI and GDI+: banded and alpha
// gradients, outline paths, bevel lines, a vertical caption with its hot-key
// underline, colour-keyed images and the ribbon's window-button glyphs. Each
// makes and frees its own GDI+ objects; none keeps state.
#include "graphics/VadGDIP.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/Types.h"

class TCustomImageList;
class TGraphic;

namespace vad_toolbar {

// Vertical alpha gradients, one row taller than `r` (FillFadeGradient exactly `r`'s height).
void FillAlphaGradient(HDC dc, const TRect& r, TColor color, Byte topAlpha, Byte bottomAlpha);
void FillTwoColorAlphaGradient(HDC dc, const TRect& r, TColor topColor, TColor bottomColor, Byte topAlpha,
                               Byte bottomAlpha);
void FillAlphaGradientFramed(HDC dc, const TRect& r, TColor color, TColor borderColor);
void FillFadeGradient(HDC dc, const TRect& r, TColor color);
// Fills all but the right 40 pixels, then fades those out in 2-pixel strips.
void FillAlphaGradientFadeRight(HDC dc, const TRect& r, TColor color, int topAlpha, int bottomAlpha);

// A GDI gradient of `steps` bands (0 taken as 1) drawn with the canvas's pen and brush.
void DrawGradient(TCanvas* canvas, TColor fromColor, TColor toColor, int steps, const TRect& r, bool horizontal);

// Outlines on a caller's graphics object and pen.
void DrawGPLine(TGPGraphics* graphics, TGPPen* pen, float x, float y, float dx, float dy);
void DrawGPLineColor(HDC dc, TColor color, float x, float y, float dx, float dy);
void DrawGPArc(TGPGraphics* graphics, TGPPen* pen, float x, float y, float w, float h, float startAngle,
               float sweepAngle, bool closed);
void DrawGPRectPath(TGPGraphics* graphics, TGPPen* pen, float x, float y, float w, float h);
void DrawGPRoundRect(TGPGraphics* graphics, TGPPen* pen, float x, float y, float w, float h, float radius);
// With a graphics object it is used; else one is made on the canvas (anti-aliased); with neither nothing is drawn.
void DrawGPRectangle(TGPGraphics* graphics, TCanvas* canvas, TColor color, const TRect& r);
void DrawDropDownArrow(TGPGraphics* graphics, TCanvas* canvas, TColor color, TPoint p);

void DrawBevelLines(TCanvas* canvas, TPoint p1, TPoint p2, bool raised, bool vertical);
// For a font turned to run downwards: the text without its "&" markers and
// a line under the hot-key character.
void DrawVerticalHotKeyText(TCanvas* canvas, const String& text, TPoint p);

// Raise Exception "Could not allocate memory for image" when the picture's
// memory cannot be had; with no list or a negative index nothing is drawn.
void DrawImageListImage(TGPGraphics* graphics, TCanvas* canvas, TPoint p, TCustomImageList* images, int index,
                        bool enabled);
void DrawGraphicImage(TGPGraphics* graphics, TCanvas* canvas, TPoint p, TGraphic* picture, bool transparent);

void DrawCloseGlyph(TCanvas* canvas, const TRect& r, TColor color, int penWidth);
void DrawMinimizeGlyph(TCanvas* canvas, const TRect& r, TColor color, bool large);
void DrawMaximizeGlyph(TCanvas* canvas, const TRect& r, TColor color, bool large);
void DrawRestoreGlyph(TCanvas* canvas, const TRect& r, TColor color, bool large);

}  // namespace vad_toolbar
