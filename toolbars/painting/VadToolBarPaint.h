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

// Vertical alpha gradients, one row taller than R (FillFadeGradient exactly R's height).
void FillAlphaGradient(HDC DC, const TRect& R, TColor Color, Byte TopAlpha, Byte BottomAlpha);
void FillTwoColorAlphaGradient(HDC DC, const TRect& R, TColor TopColor, TColor BottomColor, Byte TopAlpha,
                               Byte BottomAlpha);
void FillAlphaGradientFramed(HDC DC, const TRect& R, TColor Color, TColor BorderColor);
void FillFadeGradient(HDC DC, const TRect& R, TColor Color);
// Fills all but the right 40 pixels, then fades those out in 2-pixel strips.
void FillAlphaGradientFadeRight(HDC DC, const TRect& R, TColor Color, int TopAlpha, int BottomAlpha);

// A GDI gradient of Steps bands (0 taken as 1) drawn with the canvas's pen and brush.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal);

// Outlines on a caller's graphics object and pen.
void DrawGPLine(TGPGraphics* Graphics, TGPPen* Pen, float X, float Y, float DX, float DY);
void DrawGPLineColor(HDC DC, TColor Color, float X, float Y, float DX, float DY);
void DrawGPArc(TGPGraphics* Graphics, TGPPen* Pen, float X, float Y, float W, float H, float StartAngle,
               float SweepAngle, bool Closed);
void DrawGPRectPath(TGPGraphics* Graphics, TGPPen* Pen, float X, float Y, float W, float H);
void DrawGPRoundRect(TGPGraphics* Graphics, TGPPen* Pen, float X, float Y, float W, float H, float Radius);
// With a graphics object it is used; else one is made on the canvas (anti-aliased); with neither nothing is drawn.
void DrawGPRectangle(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, const TRect& R);
void DrawDropDownArrow(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, TPoint P);

void DrawBevelLines(TCanvas* Canvas, TPoint P1, TPoint P2, bool Raised, bool Vertical);
// For a font turned to run downwards: the text without its "&" markers and
// a line under the hot-key character.
void DrawVerticalHotKeyText(TCanvas* Canvas, const String& Text, TPoint P);

// Raise Exception "Could not allocate memory for image" when the picture's
// memory cannot be had; with no list or a negative index nothing is drawn.
void DrawImageListImage(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, TCustomImageList* Images, int Index,
                        bool Enabled);
void DrawGraphicImage(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, TGraphic* Picture, bool Transparent);

void DrawCloseGlyph(TCanvas* Canvas, const TRect& R, TColor Color, int PenWidth);
void DrawMinimizeGlyph(TCanvas* Canvas, const TRect& R, TColor Color, bool Large);
void DrawMaximizeGlyph(TCanvas* Canvas, const TRect& R, TColor Color, bool Large);
void DrawRestoreGlyph(TCanvas* Canvas, const TRect& R, TColor Color, bool Large);

}  // namespace vad_toolbar
