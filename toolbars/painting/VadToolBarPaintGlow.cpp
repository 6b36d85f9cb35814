#include "toolbars/painting/VadToolBarPaintGlow.h"

#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"

namespace vad_toolbar {

namespace {

// Upper or lower half of the mirror area: 40 bands, or one fill without its end colour.
void MirrorHalf(TCanvas* Canvas, const TRect& R, TColor From, TColor To) {
  if (From == clNone) return;
  if (To != clNone) {
    DrawGradient(Canvas, From, To, 40, R, false);
    return;
  }
  Canvas->Brush()->SetColor(From);
  Canvas->FillRect(R);
}

void SeparatorLine(TGPGraphics* Graphics, TColor Color, float X, float Y, float H, bool Hot) {
  TGPPen pen(ColorToGPColor(Hot ? AdjustColor(Color, -5) : AdjustColor(clWhite, -10)), 1);
  if (Hot)
    Graphics->DrawLine(&pen, X, Y, X, Y + H);
  else
    Graphics->DrawLine(&pen, X, Y + 2, X, Y + H - 2);
}

void DarkerRightEdge(TGPGraphics* Graphics, TColor Color, float X, float Y, float W, float H) {
  TGPPen pen(ColorToGPColor(AdjustColor(Color, -5)), 1);
  Graphics->DrawLine(&pen, X + W, Y, X + W, Y + H);
}

}  // namespace

LinearGradientMode GradientModeOf(TGDIPGradient Kind) {
  switch (Kind) {
    case ggDiagonalForward: return LinearGradientModeForwardDiagonal;
    case ggDiagonalBackward: return LinearGradientModeBackwardDiagonal;
    default: return LinearGradientModeVertical;
  }
}

void DrawMirrorGradientRect(TCanvas* Canvas, const TRect& R, int SplitHeight, TColor Color, TColor ColorTo,
                            TColor ColorMirror, TColor ColorMirrorTo, TColor BorderColor, int Rounding) {
  TRect upper(R.Left, R.Top, R.Right, R.Top + SplitHeight + 1);
  const TRect lower(R.Left, R.Top + SplitHeight, R.Right, R.Bottom);
  if (Color != clNone && ColorMirror == clNone && ColorMirrorTo == clNone) upper = R;
  MirrorHalf(Canvas, upper, Color, ColorTo);
  MirrorHalf(Canvas, lower, ColorMirror, ColorMirrorTo);
  if (BorderColor == clNone) return;
  TGPGraphics graphics(Canvas->Handle());
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPPen pen(ColorToGPColor(BorderColor), 1);
  const float w = R.Right - R.Left - 1, h = R.Bottom - R.Top - 1;
  if (Rounding > 0)
    DrawGPRoundRect(&graphics, &pen, R.Left, R.Top, w, h, Rounding);
  else
    DrawGPRectPath(&graphics, &pen, R.Left, R.Top, w, h);
}

void DrawRadialGlowEx(TGPGraphics* Graphics, const TRect& R, TColor ColorA, TColor ColorB, TGDIPGradient Kind,
                      bool Upper) {
  const float l = R.Left, t = R.Top, w = R.Right - R.Left, h = R.Bottom - R.Top;
  {
    TGPSolidBrush base(ColorToGPColor(Upper ? ColorA : ColorB));
    Graphics->FillRectangle(&base, BuildRectF(l, t, w, h));
  }
  if (ColorA == clNone || ColorB == clNone) return;
  if (Kind == ggRadial) {
    TGPGraphicsPath ellipse;
    if (Upper)
      ellipse.AddEllipse(l, t - static_cast<int>(h) / 2 + 2, w, h);
    else
      ellipse.AddEllipse(l, t, w, h);
    TGPPathGradientBrush brush(&ellipse);
    brush.SetCenterPoint(BuildPointF(l + static_cast<int>(w) / 2, Upper ? t : static_cast<float>(R.Bottom)));
    brush.SetCenterColor(ColorToGPColor(Upper ? ColorB : ColorA));
    ARGB surround = ColorToGPColor(Upper ? ColorA : ColorB);
    int count = 1;
    brush.SetSurroundColors(&surround, count);
    Graphics->FillRectangle(&brush, BuildRectF(l, t, w, h));
    return;
  }
  TGPLinearGradientBrush brush(BuildRectF(l, t, w, h), ColorToGPColor(ColorA), ColorToGPColor(ColorB),
                               GradientModeOf(Kind));
  Graphics->FillRectangle(&brush, BuildRectF(l, t, w, h));
}

void DrawRadialGlow(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, TColor ColorTo, const TRect& R) {
  if (Graphics) {
    DrawRadialGlowEx(Graphics, R, Color, ColorTo, ggVertical, true);
    return;
  }
  if (!Canvas) return;
  TGPGraphics graphics(Canvas->Handle());
  DrawRadialGlowEx(&graphics, R, Color, ColorTo, ggVertical, true);
}

void DrawGlowFrame(TGPGraphics* Graphics, TColor Color, float X, float Y, float W, float H, float Radius) {
  TGPPen pen(ColorToGPColor(Color), 1);
  DrawGPRoundRect(Graphics, &pen, X, Y, W, H, Radius);
}

void DrawGlowFocusFrame(TGPGraphics* Graphics, TColor Color, float X, float Y, float W, float H, float Radius) {
  TGPPen pen(ColorToGPColor(Color), 1);
  pen.SetDashStyle(DashStyleDot);
  DrawGPRoundRect(Graphics, &pen, X, Y, W, H, Radius);
}

void DrawGlowFrameLeft(TGPGraphics* Graphics, TColor Color, float X, float Y, float W, float H, float Radius) {
  const float r = Radius, d = 2 * Radius;
  TGPPen pen(ColorToGPColor(Color), 1);
  TGPGraphicsPath path;
  path.AddLine(X + W, Y + H, X + r, Y + H);
  path.AddArc(X, Y + H - d, d, d, 90, 90);
  path.AddLine(X, Y + H - d, X, Y + r);
  path.AddArc(X, Y, d, d, 180, 90);
  path.AddLine(X + r, Y, X + W, Y);
  Graphics->DrawPath(&pen, &path);
  DarkerRightEdge(Graphics, Color, X, Y, W, H);
}

void DrawGlowFrameMiddle(TGPGraphics* Graphics, TColor Color, float X, float Y, float W, float H, bool Hot) {
  TGPPen pen(ColorToGPColor(Color), 1);
  Graphics->DrawLine(&pen, X - 1, Y + H, X + W, Y + H);
  Graphics->DrawLine(&pen, X - 1, Y, X + W, Y);
  DarkerRightEdge(Graphics, Color, X, Y, W, H);
  SeparatorLine(Graphics, Color, X, Y, H, Hot);
}

void DrawGlowFrameRight(TGPGraphics* Graphics, TColor Color, float X, float Y, float W, float H, float Radius,
                        bool Hot) {
  const float r = Radius, d = 2 * Radius;
  TGPPen pen(ColorToGPColor(Color), 1);
  TGPGraphicsPath path;
  path.AddLine(X, Y, X + W - d, Y);
  path.AddArc(X + W - d, Y, d, d, 270, 90);
  path.AddLine(X + W, Y + r, X + W, Y + H - d);
  path.AddArc(X + W - d, Y + H - d, d, d, 0, 90);
  path.AddLine(X + W, Y + H, X, Y + H);
  Graphics->DrawPath(&pen, &path);
  SeparatorLine(Graphics, Color, X, Y, H, Hot);
}

void DrawGlowDropDownArrow(TCanvas* Canvas, TPoint P, TColor Color, TColor HaloColor, bool Down) {
  const int x = P.X, y = P.Y;
  Canvas->Pen()->SetColor(Color);
  if (Down) {
    Canvas->MoveTo(x, y);
    Canvas->LineTo(x + 5, y);
    Canvas->MoveTo(x + 1, y + 1);
    Canvas->LineTo(x + 4, y + 1);
    Canvas->SetPixels(x + 2, y + 2, Color);
    for (TPoint halo : {TPoint(x, y + 1), TPoint(x + 4, y + 1), TPoint(x + 1, y + 2), TPoint(x + 3, y + 2),
                        TPoint(x + 2, y + 3)})
      Canvas->SetPixels(halo.X, halo.Y, HaloColor);
    return;
  }
  Canvas->MoveTo(x, y);
  Canvas->LineTo(x, y + 5);
  Canvas->MoveTo(x + 1, y + 1);
  Canvas->LineTo(x + 1, y + 4);
  Canvas->SetPixels(x + 2, y + 2, Color);
  for (TPoint halo : {TPoint(x + 2, y + 1), TPoint(x + 1, y + 4), TPoint(x + 3, y + 2)})
    Canvas->SetPixels(halo.X, halo.Y, HaloColor);
}

void DrawGrabberArrow(TCanvas* Canvas, TPoint P, TColor Color) {
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(P.X, P.Y);
  Canvas->LineTo(P.X + 5, P.Y);
  Canvas->MoveTo(P.X + 1, P.Y + 1);
  Canvas->LineTo(P.X + 4, P.Y + 1);
  Canvas->SetPixels(P.X + 2, P.Y + 2, Color);
}

}  // namespace vad_toolbar
