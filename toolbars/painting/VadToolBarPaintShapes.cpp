#include <cmath>
#include <memory>

#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"

namespace vad_toolbar {

namespace {

int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

void FillVertical(HDC DC, float X, float Y, float W, float H, ARGB Top, ARGB Bottom) {
  TGPGraphics graphics(DC);
  const TGPRectF rect = BuildRectF(X, Y, W, H);
  TGPLinearGradientBrush brush(rect, Top, Bottom, LinearGradientModeVertical);
  graphics.FillRectangle(&brush, rect);
}

// The caller's graphics object, or one made on the canvas, anti-aliased.
class TGraphicsFor {
 public:
  TGraphicsFor(TGPGraphics* Graphics, TCanvas* Canvas) : FGraphics(Graphics) {
    if (FGraphics || !Canvas) return;
    FOwned = std::make_unique<TGPGraphics>(Canvas->Handle());
    FOwned->SetSmoothingMode(SmoothingModeAntiAlias);
    FGraphics = FOwned.get();
  }
  TGPGraphics* Get() const { return FGraphics; }

 private:
  TGPGraphics* FGraphics;
  std::unique_ptr<TGPGraphics> FOwned;
};

void Line(TCanvas* Canvas, int X1, int Y1, int X2, int Y2) {
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

void Polyline(TCanvas* Canvas, std::initializer_list<TPoint> Points) {
  const TPoint* p = Points.begin();
  Canvas->MoveTo(p->X, p->Y);
  for (++p; p != Points.end(); ++p) Canvas->LineTo(p->X, p->Y);
}

void SmallMaximize(TCanvas* Canvas, const TRect& R) {
  Line(Canvas, R.Right - 8, R.Top, R.Right - 8, R.Top + 7);
  Line(Canvas, R.Right - 9, R.Top, R.Right - 9, R.Top + 7);
  Polyline(Canvas, {{R.Right - 9, R.Top}, {R.Right - 13, R.Top}, {R.Right - 13, R.Top + 6}, {R.Right - 9, R.Top + 6}});
}

// s, x0 and y0 of the large glyphs.
struct TGlyphBox {
  int S, X0, Y0;
};
TGlyphBox GlyphBox(const TRect& R) {
  const int s = (R.Right - R.Left) - 6;
  return {s, R.Left + 3, R.Top + ((R.Bottom - R.Top) - s) / 2};
}

}  // namespace

void FillAlphaGradient(HDC DC, const TRect& R, TColor Color, Byte TopAlpha, Byte BottomAlpha) {
  FillVertical(DC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top + 1, ColorToARGB(TopAlpha, Color),
               ColorToARGB(BottomAlpha, Color));
}

void FillTwoColorAlphaGradient(HDC DC, const TRect& R, TColor TopColor, TColor BottomColor, Byte TopAlpha,
                               Byte BottomAlpha) {
  FillVertical(DC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top + 1, ColorToARGB(TopAlpha, TopColor),
               ColorToARGB(BottomAlpha, BottomColor));
}

void FillAlphaGradientFramed(HDC DC, const TRect& R, TColor Color, TColor BorderColor) {
  FillAlphaGradient(DC, R, Color, 150, 200);
  TGPGraphics graphics(DC);
  TGPPen pen(ColorToARGB(255, BorderColor), 1);
  graphics.DrawRectangle(&pen, BuildRectF(R.Left, R.Top - 1, R.Right - R.Left, R.Bottom - R.Top + 1));
}

void FillFadeGradient(HDC DC, const TRect& R, TColor Color) {
  // The colour's bytes as they are: a system colour is not resolved.
  const auto c = static_cast<uint32_t>(Color);
  const Byte r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  FillVertical(DC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, BuildARGB(5, r, g, b), BuildARGB(130, r, g, b));
}

void FillAlphaGradientFadeRight(HDC DC, const TRect& R, TColor Color, int TopAlpha, int BottomAlpha) {
  const float height = R.Bottom - R.Top + 1;
  FillVertical(DC, R.Left, R.Top, R.Right - R.Left - 40, height, ColorToARGB(TopAlpha, Color),
               ColorToARGB(BottomAlpha, Color));
  int top = TopAlpha, bottom = BottomAlpha;
  for (int strip = 0; strip < 18; ++strip) {
    FillVertical(DC, R.Right - 40 + 2 * strip, R.Top, 2, height, ColorToARGB(static_cast<Byte>(top), Color),
                 ColorToARGB(static_cast<Byte>(bottom), Color));
    top = top < 10 ? 0 : top - 10;
    bottom = bottom < 12 ? 0 : bottom - 12;
  }
}

void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int Steps, const TRect& R, bool Horizontal) {
  const int n = Steps == 0 ? 1 : Steps;
  const COLORREF from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
  TRect band = R;
  if (Horizontal)
    --band.Right;
  else
    --band.Bottom;
  const double d = (Horizontal ? band.Right - band.Left : band.Bottom - band.Top) / static_cast<double>(n);
  auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  for (int i = 0; i < n; ++i) {
    int rgb[3];
    for (int k = 0; k < 3; ++k) {
      const double step = (channel(to, 8 * k) - channel(from, 8 * k)) / static_cast<double>(n);
      rgb[k] = channel(from, 8 * k) + Round(i * step);
    }
    const TColor color = static_cast<TColor>(rgb[0] | (rgb[1] << 8) | (rgb[2] << 16));
    Canvas->Pen()->SetColor(color);
    Canvas->Brush()->SetColor(color);
    const int p = static_cast<int16_t>(Round(i * d));
    if (Horizontal)
      Canvas->Rectangle(band.Left + p, band.Top, band.Left + p + Round(d) + 1, R.Bottom);
    else
      Canvas->Rectangle(band.Left, band.Top + p, R.Right, band.Top + p + Round(d) + 1);
  }
}

void DrawGPLine(TGPGraphics* Graphics, TGPPen* Pen, float X, float Y, float DX, float DY) {
  TGPGraphicsPath path;
  path.AddLine(X, Y, X + DX, Y + DY);
  path.CloseFigure();
  Graphics->DrawPath(Pen, &path);
}

void DrawGPLineColor(HDC DC, TColor Color, float X, float Y, float DX, float DY) {
  TGPGraphics graphics(DC);
  TGPPen pen(ColorToGPColor(Color), 1);
  graphics.DrawLine(&pen, X, Y, X + DX, Y + DY);
}

void DrawGPArc(TGPGraphics* Graphics, TGPPen* Pen, float X, float Y, float W, float H, float StartAngle,
               float SweepAngle, bool Closed) {
  TGPGraphicsPath path;
  path.AddArc(X, Y, W, H, StartAngle, SweepAngle);
  if (Closed) path.CloseFigure();
  Graphics->DrawPath(Pen, &path);
}

void DrawGPRectPath(TGPGraphics* Graphics, TGPPen* Pen, float X, float Y, float W, float H) {
  TGPGraphicsPath path;
  path.AddLine(X, Y, X + W, Y);
  path.AddLine(X + W, Y, X + W, Y + H);
  path.AddLine(X + W, Y + H, X, Y + H);
  path.AddLine(X, Y + H, X, Y);
  path.CloseFigure();
  Graphics->DrawPath(Pen, &path);
}

void DrawGPRoundRect(TGPGraphics* Graphics, TGPPen* Pen, float X, float Y, float W, float H, float Radius) {
  const float r = Radius, d = 2 * Radius;
  TGPGraphicsPath path;
  path.AddLine(X + r, Y, X + W - d, Y);
  path.AddArc(X + W - d, Y, d, d, 270, 90);
  path.AddLine(X + W, Y + r, X + W, Y + H - d);
  path.AddArc(X + W - d, Y + H - d, d, d, 0, 90);
  path.AddLine(X + W - d, Y + H, X + r, Y + H);
  path.AddArc(X, Y + H - d, d, d, 90, 90);
  path.AddLine(X, Y + H - d, X, Y + r);
  path.AddArc(X, Y, d, d, 180, 90);
  path.CloseFigure();
  Graphics->DrawPath(Pen, &path);
}

void DrawGPRectangle(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, const TRect& R) {
  TGraphicsFor graphics(Graphics, Canvas);
  if (!graphics.Get()) return;
  TGPPen pen(ColorToGPColor(Color), 1);
  TGPGraphicsPath path;
  path.AddLine(R.Left, R.Top, R.Right, R.Top);
  path.AddLine(R.Right, R.Top, R.Right, R.Bottom);
  path.AddLine(R.Right, R.Bottom, R.Left, R.Bottom);
  path.AddLine(R.Left, R.Bottom, R.Left, R.Top);
  path.CloseFigure();
  graphics.Get()->DrawPath(&pen, &path);
}

void DrawDropDownArrow(TGPGraphics* Graphics, TCanvas* Canvas, TColor Color, TPoint P) {
  TGraphicsFor graphics(Graphics, Canvas);
  if (!graphics.Get()) return;
  TGPPen pen(ColorToGPColor(Color), 1);
  TGPGraphicsPath path;
  const float x = P.X, y = P.Y;
  path.AddLine(x, y, x + 5, y);
  path.AddLine(x + 1, y + 1, x + 4, y + 1);
  path.AddLine(x + 2, y + 2, x + 2, y + 2);
  path.CloseFigure();
  graphics.Get()->DrawPath(&pen, &path);
}

void DrawBevelLines(TCanvas* Canvas, TPoint P1, TPoint P2, bool Raised, bool Vertical) {
  const TColor first = Raised ? clWhite : clBtnShadow;
  const TColor second = Raised ? clBtnShadow : clWhite;
  Canvas->Pen()->SetColor(first);
  if (Vertical) {
    Polyline(Canvas, {{P1.X - 1, P1.Y - 1}, {P2.X - 1, P2.Y}, {P2.X + 1, P2.Y}});
    Canvas->Pen()->SetColor(second);
    Polyline(Canvas, {{P2.X + 1, P2.Y}, {P2.X + 1, P1.Y}, {P2.X - 1, P1.Y}});
  } else {
    Polyline(Canvas, {{P1.X - 1, P1.Y + 1}, {P1.X - 1, P1.Y - 1}, {P2.X + 1, P2.Y - 1}});
    Canvas->Pen()->SetColor(second);
    Polyline(Canvas, {{P2.X + 1, P2.Y - 1}, {P2.X + 1, P2.Y + 1}, {P1.X, P1.Y + 1}});
  }
}

void DrawVerticalHotKeyText(TCanvas* Canvas, const String& Text, TPoint P) {
  String stripped;
  int hotKey = -1;  // position of the hot key in the stripped text
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'&' && i + 1 < Text.size()) {
      ++i;
      if (Text[i] != u'&') hotKey = static_cast<int>(stripped.size());
    }
    stripped += Text[i];
  }
  Canvas->TextOut(P.X, P.Y, stripped);
  if (hotKey < 0) return;
  const int h = Canvas->TextHeight(stripped);
  const int w = Canvas->TextWidth(stripped.substr(0, hotKey));
  const int w2 = Canvas->TextWidth(stripped.substr(hotKey, 1));
  Canvas->Pen()->SetColor(Canvas->Font()->Color());
  Line(Canvas, P.X - h + 1, P.Y + w, P.X - h + 1, P.Y + w + w2);
}

void DrawCloseGlyph(TCanvas* Canvas, const TRect& R, TColor Color, int PenWidth) {
  const int s = (R.Right - R.Left) - 6;
  const int dx = ((R.Right - R.Left) - s) / 3, dy = ((R.Bottom - R.Top) - s) / 3;
  Canvas->Pen()->SetColor(Color);
  Canvas->Pen()->SetWidth(PenWidth);
  Line(Canvas, R.Left + dx, R.Top + s + dy, R.Left + s + dx, R.Top + dy);
  Line(Canvas, R.Left + dx, R.Top + dy, R.Left + s + dx, R.Top + s + dy);
  Canvas->Pen()->SetWidth(1);
}

void DrawMinimizeGlyph(TCanvas* Canvas, const TRect& R, TColor Color, bool Large) {
  Canvas->Pen()->SetColor(Color);
  if (!Large) {
    Line(Canvas, R.Left, R.Top, R.Left, R.Top + 6);
    Line(Canvas, R.Left + 1, R.Top, R.Left + 1, R.Top + 6);
    return;
  }
  const TGlyphBox g = GlyphBox(R);
  Line(Canvas, g.X0, g.Y0 + g.S - 3, g.X0 + g.S, g.Y0 + g.S - 3);
  Line(Canvas, g.X0, g.Y0 + g.S - 2, g.X0 + g.S, g.Y0 + g.S - 2);
}

void DrawMaximizeGlyph(TCanvas* Canvas, const TRect& R, TColor Color, bool Large) {
  Canvas->Pen()->SetColor(Color);
  if (!Large) {
    SmallMaximize(Canvas, R);
    return;
  }
  const TGlyphBox g = GlyphBox(R);
  for (int k = 0; k < 3; ++k) Line(Canvas, g.X0, g.Y0 + k, g.X0 + g.S, g.Y0 + k);
  Polyline(Canvas, {{g.X0, g.Y0 + 2}, {g.X0, g.Y0 + g.S - 1}, {g.X0 + g.S - 1, g.Y0 + g.S - 1},
                    {g.X0 + g.S - 1, g.Y0 + 2}});
}

void DrawRestoreGlyph(TCanvas* Canvas, const TRect& R, TColor Color, bool Large) {
  Canvas->Pen()->SetColor(Color);
  if (!Large) {
    Line(Canvas, R.Right - 5, R.Top + 2, R.Right - 5, R.Top + 8);
    Line(Canvas, R.Right - 6, R.Top + 2, R.Right - 6, R.Top + 8);
    Line(Canvas, R.Right - 5, R.Top + 8, R.Right - 11, R.Top + 8);
    SmallMaximize(Canvas, R);
    return;
  }
  const TGlyphBox g = GlyphBox(R);
  Line(Canvas, g.X0 + 2, g.Y0, g.X0 + g.S, g.Y0);
  Line(Canvas, g.X0 + 2, g.Y0 + 1, g.X0 + g.S, g.Y0 + 1);
  Line(Canvas, g.X0 + g.S, g.Y0, g.X0 + g.S, g.Y0 + g.S - 2);
  Line(Canvas, g.X0, g.Y0 + 3, g.X0 + g.S - 1, g.Y0 + 3);
  Line(Canvas, g.X0, g.Y0 + 4, g.X0 + g.S - 1, g.Y0 + 4);
  Polyline(Canvas, {{g.X0, g.Y0 + 4}, {g.X0, g.Y0 + g.S}, {g.X0 + g.S - 2, g.Y0 + g.S}, {g.X0 + g.S - 2, g.Y0 + 4}});
}

}  // namespace vad_toolbar
