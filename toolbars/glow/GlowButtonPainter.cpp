#include "toolbars/glow/GlowButtonPainter.h"

#include <cmath>

#include "graphics/VadGDIP.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButtonPainterInternal.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintGlow.h"

namespace vad_toolbar {

namespace {

// One half of the face; a missing colour takes the other's, so the half is one colour.
void DrawGlowGradient(TGPGraphics& Graphics, const TRect& Q, TColor A, TColor B, TGDIPGradient Kind, bool Upper) {
  if (B == clNone) B = A;
  else if (A == clNone) A = B;
  if (A != clNone) DrawRadialGlowEx(&Graphics, Q, A, B, Kind, Upper);
}

struct TFaceColours {
  TColor Color, ColorTo, ColorMirror, ColorMirrorTo;
};

TFaceColours Darkened(const TFaceColours& C) {
  return {AdjustGlowColor(C.Color, -10), AdjustGlowColor(C.ColorTo, -10), AdjustGlowColor(C.ColorMirror, -10),
          AdjustGlowColor(C.ColorMirrorTo, -10)};
}

void Halves(TGPGraphics& Graphics, const TRect& Lower, const TRect& Upper, const TFaceColours& C,
            TGDIPGradient Gradient, TGDIPGradient GradientMirror) {
  DrawGlowGradient(Graphics, Lower, C.ColorMirrorTo, C.ColorMirror, GradientMirror, false);
  DrawGlowGradient(Graphics, Upper, C.Color, C.ColorTo, Gradient, true);
}

void SplitFace(TGPGraphics& Graphics, const TRect& R, const TGlowPaint& P, const TFaceColours& C, int DD) {
  const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, HH = (B - T) / 2;
  TRect mainLower(L, T + HH - 1, Rt - DD, B), mainUpper(L, T, Rt - DD, B - HH);
  TRect partUpper(Rt - DD, T, Rt, B - HH), partLower(Rt - DD, T + HH - 1, Rt, B);
  const bool bottom = P.DropDownPosition == dpBottom;
  if (bottom) {
    const int H2 = (B - T - DD) / 2;
    mainLower = TRect(L, T + H2 - 1, Rt, B - DD);
    mainUpper = TRect(L, T, Rt, B - DD - H2);
    partUpper = TRect(L, B - DD, Rt, B);
  }
  const TFaceColours dark = Darkened(C);
  if (P.DropDownHover == 2) {
    Halves(Graphics, mainLower, mainUpper, C, P.Gradient, P.GradientMirror);
    if (P.TranspHover) return;
    DrawGlowGradient(Graphics, partUpper, dark.Color, dark.ColorTo, P.Gradient, true);
    if (!bottom) DrawGlowGradient(Graphics, partLower, dark.ColorMirrorTo, dark.ColorMirror, P.GradientMirror, false);
    return;
  }
  if (!P.TranspHover) Halves(Graphics, mainLower, mainUpper, dark, P.Gradient, P.GradientMirror);
  DrawGlowGradient(Graphics, partUpper, C.Color, C.ColorTo, ggRadial, true);
  if (!bottom) DrawGlowGradient(Graphics, partLower, C.ColorMirrorTo, C.ColorMirror, P.GradientMirror, false);
}

void Background(TGPGraphics& Graphics, const TRect& R, const TGlowPaint& P, int DD) {
  TFaceColours c{P.Color, P.ColorTo, P.ColorMirror, P.ColorMirrorTo};
  if (c.ColorMirrorTo == clNone && c.ColorMirror == clNone) c.ColorMirrorTo = c.Color;
  if (c.ColorMirror == clNone) c.ColorMirror = c.Color;
  if (P.DropDownButton && P.Highlighted && P.DropDownSplit) {
    SplitFace(Graphics, R, P, c, DD);
    return;
  }
  const int HH = (R.Bottom - R.Top) / 2;
  Halves(Graphics, TRect(R.Left, R.Top + HH - 1, R.Right, R.Bottom), TRect(R.Left, R.Top, R.Right, R.Bottom - HH), c,
         P.Gradient, P.GradientMirror);
}

void Frame(TGPGraphics& Graphics, const TRect& R, const TGlowPaint& P, float RAD) {
  if (P.BorderColor == clNone) return;
  const float X = R.Left, Y = R.Top, W = R.Right - 1, H = R.Bottom - 1;
  const bool hot = P.MouseEnter || P.Checked;
  switch (P.Position) {
    case bpLeft: DrawGlowFrameLeft(&Graphics, P.BorderColor, X, Y, W, H, RAD); break;
    case bpMiddle: DrawGlowFrameMiddle(&Graphics, P.BorderColor, X, Y, W, H, hot); break;
    case bpRight: DrawGlowFrameRight(&Graphics, P.BorderColor, X, Y, W, H, RAD, hot); break;
    default: DrawGlowFrame(&Graphics, P.BorderColor, X, Y, W, H, RAD);
  }
}

void DropDownPart(TCanvas* Canvas, const TRect& Part, const TGlowPaint& P) {
  Canvas->Brush()->SetStyle(bsClear);
  if (P.Highlighted && P.DropDownSplit && P.BorderColor != clNone) {
    Canvas->Pen()->SetColor(P.BorderColor);
    Canvas->MoveTo(Part.Left, Part.Top);
    if (P.DropDownPosition == dpRight)
      Canvas->LineTo(Part.Left, Part.Bottom);
    else
      Canvas->LineTo(Part.Right, Part.Top);
  }
  const int pw = Part.Right - Part.Left, ph = Part.Bottom - Part.Top;
  const int x = Part.Left + (P.DropDownDown == P.DroppedDown ? (pw - 3) / 2 : (pw - 5) / 2);
  const TPoint anchor(x, Part.Top + (ph - 3) / 2 + 1);
  const TColor colour = P.Enabled ? clBlack : TColor(0x808080);
  if (P.OnGlassQAT || (GetGlassFlag() && GetScenicRibbonFlag()))
    DrawGlowDropArrowGP(Canvas, anchor, colour);
  else
    DrawGlowDropArrow(Canvas, anchor, colour, P.DropDownDown);
}

}  // namespace

int GlowDropDownSize() { return DPIScaled(14); }

void DrawGlowButton(TCanvas* Canvas, const TRect& R, const TGlowPaint& P, TSize& Size) {
  GetDPIScale(Canvas->Handle());
  const int DD = GlowDropDownSize();
  TRect C = R;
  if (P.DropDownButton && P.DropDownPosition == dpRight) C.Right = R.Right - DD;
  if (P.DropDownButton && P.DropDownPosition == dpBottom && P.DropDownSplit) C.Bottom = R.Bottom - DD;
  const TRect part = P.DropDownPosition == dpRight ? TRect(R.Right - DD, R.Top, R.Right, R.Bottom)
                                                   : TRect(R.Left, R.Bottom - DD, R.Right, R.Bottom);
  TGPGraphics graphics(Canvas->Handle());
  const bool face = !P.Flat || P.DroppedDown || P.Checked;
  if (face && !P.MeasureOnly) Background(graphics, R, P, DD);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  const float RAD = P.Rounded ? 3 : 0;
  if (face && !P.MeasureOnly && P.Border && (!P.NoBorderDefault || P.MouseEnter || P.DroppedDown))
    Frame(graphics, R, P, RAD);
  if (P.FocusFrame && !P.MeasureOnly) {
    DrawGlowFrame(&graphics, P.BorderColorFocused, R.Left + 1, R.Top + 1, R.Right - 3, R.Bottom - 3, RAD);
    DrawGlowFocusFrame(&graphics, TColor(0x808080), R.Left + 2, R.Top + 2, R.Right - 5, R.Bottom - 5, RAD);
  }
  glow_detail::DrawGlowContent(Canvas, graphics, R, C, P, Size);
  if (P.DropDownButton && !P.MeasureOnly) DropDownPart(Canvas, part, P);
}

void DrawGlowDropArrow(TCanvas* Canvas, TPoint Anchor, TColor Color, bool Down) {
  const int N = DPIScaled(3);
  const int ox = Anchor.X - (N - 3) / 2, oy = Anchor.Y - (N - 3) / 2;
  Canvas->Pen()->SetColor(Color);
  for (int i = 0; i < N; ++i) {
    Canvas->MoveTo(ox + i, oy + i);
    if (Down)
      Canvas->LineTo(ox + 2 * N - i - 1, oy + i);
    else
      Canvas->LineTo(ox + i, oy + 2 * N - i - 1);
  }
}

void DrawGlowDropArrowGP(TCanvas* Canvas, TPoint Anchor, TColor Color) {
  const int N = DPIScaled(3);
  TGPGraphics graphics(Canvas->Handle());
  TGPPen pen((ColorToGPColor(Color) & 0x00FFFFFFu) | 0xC8000000u, 1);
  TGPGraphicsPath path;
  for (int i = 0; i < N; ++i) {
    const float y = Anchor.Y + i - N + 3;
    path.AddLine(Anchor.X + i - N + 3, y, Anchor.X + N - i + 2, y);
    path.CloseFigure();
  }
  graphics.DrawPath(&pen, &path);
}

void DrawGlowBands(TCanvas* Canvas, const TRect& R, TColor Color1, TColor Color2, int Bands, bool Vertical) {
  const int n = Bands <= 0 ? 1 : Bands;
  const COLORREF c1 = ColorToRGB(Color1), c2 = ColorToRGB(Color2);
  const int extent = Vertical ? R.Bottom - R.Top : R.Right - R.Left;
  for (int i = 0; i < n; ++i) {
    auto channel = [&](int shift) {
      const int a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
      return (a + static_cast<int>(std::nearbyint((b - a) * static_cast<double>(i) / n))) << shift;
    };
    const TColor colour = TColor(channel(0) | channel(8) | channel(16));
    Canvas->Pen()->SetColor(colour);
    Canvas->Brush()->SetColor(colour);
    const int from = extent * i / n, to = extent * (i + 1) / n;
    if (Vertical)
      Canvas->FillRect(TRect(R.Left, R.Top + from, R.Right, R.Top + to));
    else
      Canvas->FillRect(TRect(R.Left + from, R.Top, R.Left + to, R.Bottom));
  }
}

}  // namespace vad_toolbar
