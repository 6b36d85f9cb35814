/*
 * Paints the glowing parts of toolbar buttons: two-part gradients, radial highlights, frames for
 * single and joined buttons, and small pixel arrows. The fills treat a face as an upper and a
 * lower area with their own colours, and clNone switches a colour off. The frames for joined
 * buttons leave the shared sides open and draw separate edge lines there, so that neighbours meet
 * without a doubled border. Functions that take a graphics object draw with the smoothing its
 * caller has set.
 */
#include "toolbars/painting/VadToolBarPaintGlow.h"

#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"

namespace vad_toolbar {

namespace {

// Upper or lower half of the mirror area: 40 bands, or one fill without its end colour.
void MirrorHalf(TCanvas* canvas, const TRect& r, TColor from, TColor to) {
  // Without a first colour the half is left untouched, whatever `to` holds.
  if (from == clNone) return;
  if (to != clNone) {
    DrawGradient(canvas, from, to, 40, r, false);
    return;
  }
  canvas->Brush()->SetColor(from);
  canvas->FillRect(r);
}

// A hot button gets a line of full height in its own colour, shifted a little; otherwise the line
// is near white and stops two pixels short at both ends.
void SeparatorLine(TGPGraphics* graphics, TColor color, float x, float y, float h, bool hot) {
  TGPPen pen(ColorToGPColor(hot ? AdjustColor(color, -5) : AdjustColor(clWhite, -10)), 1);
  if (hot) graphics->DrawLine(&pen, x, y, x, y + h);
  else graphics->DrawLine(&pen, x, y + 2, x, y + h - 2);
}

void DarkerRightEdge(TGPGraphics* graphics, TColor color, float x, float y, float w, float h) {
  TGPPen pen(ColorToGPColor(AdjustColor(color, -5)), 1);
  graphics->DrawLine(&pen, x + w, y, x + w, y + h);
}

}  // namespace

// ggRadial also ends up as vertical here, which does no harm because DrawRadialGlowEx deals with
// it before asking for a mode.
LinearGradientMode GradientModeOf(TGDIPGradient kind) {
  switch (kind) {
    case ggDiagonalForward: return LinearGradientModeForwardDiagonal;
    case ggDiagonalBackward: return LinearGradientModeBackwardDiagonal;
    default: return LinearGradientModeVertical;
  }
}

void DrawMirrorGradientRect(TCanvas* canvas, const TRect& r, int splitHeight, TColor color, TColor colorTo,
                            TColor colorMirror, TColor colorMirrorTo, TColor borderColor, int rounding) {
  // The areas share one row: with Top 0, Bottom 20 and splitHeight 8 the upper covers rows 0 to 8
  // and the lower rows 8 to 19. The lower is painted second and so wins the shared row.
  TRect upper(r.Left, r.Top, r.Right, r.Top + splitHeight + 1);
  const TRect lower(r.Left, r.Top + splitHeight, r.Right, r.Bottom);
  // With no mirror colours at all, the main gradient stretches over the whole rectangle instead of
  // stopping at the split.
  if (color != clNone && colorMirror == clNone && colorMirrorTo == clNone) upper = r;
  MirrorHalf(canvas, upper, color, colorTo);
  MirrorHalf(canvas, lower, colorMirror, colorMirrorTo);
  if (borderColor == clNone) return;
  TGPGraphics graphics(canvas->Handle());
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPPen pen(ColorToGPColor(borderColor), 1);
  // The pen runs along the right and bottom coordinates themselves, so one is taken off to keep
  // the outline inside `r`: a width of 20 gives columns 0 to 19.
  const float w = r.Right - r.Left - 1, h = r.Bottom - r.Top - 1;
  if (rounding > 0) DrawGPRoundRect(&graphics, &pen, r.Left, r.Top, w, h, rounding);
  else DrawGPRectPath(&graphics, &pen, r.Left, r.Top, w, h);
}

// `upper` decides where the glow sits and which colour leads. For the upper part colorA is the
// ground and colorB the glow at the top edge; for the lower part colorB is the ground and colorA
// the glow at the bottom edge.
void DrawRadialGlowEx(TGPGraphics* graphics, const TRect& r, TColor colorA, TColor colorB, TGDIPGradient kind,
                      bool upper) {
  const float l = r.Left, t = r.Top, w = r.Right - r.Left, h = r.Bottom - r.Top;
  {
    // A path gradient paints only inside its ellipse, so the corners keep this fill. It has the
    // same colour as the ellipse's rim, which hides the transition.
    TGPSolidBrush base(ColorToGPColor(upper ? colorA : colorB));
    graphics->FillRectangle(&base, BuildRectF(l, t, w, h));
  }
  // With one colour missing there is nothing to blend, and the flat fill is the result.
  if (colorA == clNone || colorB == clNone) return;
  if (kind == ggRadial) {
    TGPGraphicsPath ellipse;
    // Moved up by half its height less 2, so that only its lower part falls inside: with h = 20 it
    // spans t - 8 to t + 12, while the glow's centre lies on the top edge.
    if (upper) ellipse.AddEllipse(l, t - static_cast<int>(h) / 2 + 2, w, h);
    else ellipse.AddEllipse(l, t, w, h);
    TGPPathGradientBrush brush(&ellipse);
    brush.SetCenterPoint(BuildPointF(l + static_cast<int>(w) / 2, upper ? t : static_cast<float>(r.Bottom)));
    brush.SetCenterColor(ColorToGPColor(upper ? colorB : colorA));
    ARGB surround = ColorToGPColor(upper ? colorA : colorB);
    int count = 1;
    brush.SetSurroundColors(&surround, count);
    graphics->FillRectangle(&brush, BuildRectF(l, t, w, h));
    return;
  }
  TGPLinearGradientBrush brush(BuildRectF(l, t, w, h), ColorToGPColor(colorA), ColorToGPColor(colorB),
                               GradientModeOf(kind));
  graphics->FillRectangle(&brush, BuildRectF(l, t, w, h));
}

// A given graphics object takes precedence over the canvas; with neither, nothing is drawn.
void DrawRadialGlow(TGPGraphics* aGraphics, TCanvas* canvas, TColor color, TColor colorTo, const TRect& r) {
  if (aGraphics) {
    DrawRadialGlowEx(aGraphics, r, color, colorTo, ggVertical, true);
    return;
  }
  if (!canvas) return;
  TGPGraphics graphics(canvas->Handle());
  DrawRadialGlowEx(&graphics, r, color, colorTo, ggVertical, true);
}

void DrawGlowFrame(TGPGraphics* graphics, TColor color, float x, float y, float w, float h, float radius) {
  TGPPen pen(ColorToGPColor(color), 1);
  DrawGPRoundRect(graphics, &pen, x, y, w, h, radius);
}

void DrawGlowFocusFrame(TGPGraphics* graphics, TColor color, float x, float y, float w, float h, float radius) {
  TGPPen pen(ColorToGPColor(color), 1);
  pen.SetDashStyle(DashStyleDot);
  DrawGPRoundRect(graphics, &pen, x, y, w, h, radius);
}

// Runs from the bottom right round the left side to the top right and stays open, because the
// right edge is drawn separately in a shifted colour.
void DrawGlowFrameLeft(TGPGraphics* graphics, TColor color, float x, float y, float w, float h, float radius) {
  const float r = radius, d = 2 * radius;
  TGPPen pen(ColorToGPColor(color), 1);
  TGPGraphicsPath path;
  path.AddLine(x + w, y + h, x + r, y + h);
  path.AddArc(x, y + h - d, d, d, 90, 90);
  // The line stops at y + r while the arc before it ends at y + h - r. GDI+ joins successive
  // pieces of a figure with straight lines, so such gaps close by themselves.
  path.AddLine(x, y + h - d, x, y + r);
  path.AddArc(x, y, d, d, 180, 90);
  path.AddLine(x + r, y, x + w, y);
  graphics->DrawPath(&pen, &path);
  DarkerRightEdge(graphics, color, x, y, w, h);
}

void DrawGlowFrameMiddle(TGPGraphics* graphics, TColor color, float x, float y, float w, float h, bool hot) {
  TGPPen pen(ColorToGPColor(color), 1);
  // Starting at x - 1 lets the top and bottom lines overlap the right edge of the button before
  // it, so the group's outline has no break.
  graphics->DrawLine(&pen, x - 1, y + h, x + w, y + h);
  graphics->DrawLine(&pen, x - 1, y, x + w, y);
  DarkerRightEdge(graphics, color, x, y, w, h);
  SeparatorLine(graphics, color, x, y, h, hot);
}

// Mirror image of the left frame: rounded on the right and open on the left, where the separator
// takes the place of an edge.
void DrawGlowFrameRight(TGPGraphics* graphics, TColor color, float x, float y, float w, float h, float radius,
                        bool hot) {
  const float r = radius, d = 2 * radius;
  TGPPen pen(ColorToGPColor(color), 1);
  TGPGraphicsPath path;
  path.AddLine(x, y, x + w - d, y);
  path.AddArc(x + w - d, y, d, d, 270, 90);
  path.AddLine(x + w, y + r, x + w, y + h - d);
  path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  path.AddLine(x + w, y + h, x, y + h);
  graphics->DrawPath(&pen, &path);
  SeparatorLine(graphics, color, x, y, h, hot);
}

void DrawGlowDropDownArrow(TCanvas* canvas, TPoint p, TColor color, TColor haloColor, bool down) {
  const int x = p.X, y = p.Y;
  canvas->Pen()->SetColor(color);
  // LineTo leaves out its end pixel, so the rows are 5, 3 and 1 pixels long, the last set singly:
  // x to x + 4, x + 1 to x + 3, and x + 2.
  if (down) {
    canvas->MoveTo(x, y);
    canvas->LineTo(x + 5, y);
    canvas->MoveTo(x + 1, y + 1);
    canvas->LineTo(x + 4, y + 1);
    canvas->SetPixels(x + 2, y + 2, color);
    // These pixels follow the slanted sides one row lower and give the arrow a contrasting edge.
    for (TPoint halo :
         {TPoint(x, y + 1), TPoint(x + 4, y + 1), TPoint(x + 1, y + 2), TPoint(x + 3, y + 2), TPoint(x + 2, y + 3)})
      canvas->SetPixels(halo.X, halo.Y, haloColor);
    return;
  }
  // The same triangle turned to point right: columns of 5, 3 and 1 pixels.
  canvas->MoveTo(x, y);
  canvas->LineTo(x, y + 5);
  canvas->MoveTo(x + 1, y + 1);
  canvas->LineTo(x + 1, y + 4);
  canvas->SetPixels(x + 2, y + 2, color);
  for (TPoint halo : {TPoint(x + 2, y + 1), TPoint(x + 1, y + 4), TPoint(x + 3, y + 2)})
    canvas->SetPixels(halo.X, halo.Y, haloColor);
}

// The downward triangle of DrawGlowDropDownArrow without the halo; `p` is its top-left pixel.
void DrawGrabberArrow(TCanvas* canvas, TPoint p, TColor color) {
  canvas->Pen()->SetColor(color);
  canvas->MoveTo(p.X, p.Y);
  canvas->LineTo(p.X + 5, p.Y);
  canvas->MoveTo(p.X + 1, p.Y + 1);
  canvas->LineTo(p.X + 4, p.Y + 1);
  canvas->SetPixels(p.X + 2, p.Y + 2, color);
}

}  // namespace vad_toolbar
