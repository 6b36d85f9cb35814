#include "toolbars/menus/VadMenuGradients.h"

#include <algorithm>

namespace vad_toolbar::menus {
namespace {

// Channel by channel, integer division as the rows are filled.
TColor Between(TColor From, TColor To, int Step, int Steps) {
  const uint32_t a = ColorToRGB(From), b = ColorToRGB(To);
  uint32_t result = 0;
  for (int shift : {0, 8, 16}) {
    const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    result |= static_cast<uint32_t>(x + (y - x) * Step / std::max(Steps, 1)) << shift;
  }
  return TColor(result);
}

bool Intersect(TRect& Out, const TRect& A, const TRect& B) {
  Out = Rect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom));
  return Out.Left < Out.Right && Out.Top < Out.Bottom;
}

}  // namespace

void FillMenuGradient(TCanvas& Canvas, const TRect& R, TGradientDirection Direction, TColor ColorTo, TColor Color) {
  if (ColorTo == clNone) ColorTo = Color;
  if (ColorToRGB(ColorTo) == ColorToRGB(Color)) {
    Canvas.Brush()->SetColor(Color);
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.FillRect(R);
    return;
  }
  const bool vertical = Direction == gdVertical;
  const int steps = vertical ? R.Height() : R.Width();
  for (int i = 0; i < steps; ++i) {
    Canvas.Pen()->SetColor(Between(Color, ColorTo, i, steps));
    if (vertical) {
      Canvas.MoveTo(R.Left, R.Top + i);
      Canvas.LineTo(R.Right, R.Top + i);
    } else {
      Canvas.MoveTo(R.Left + i, R.Top);
      Canvas.LineTo(R.Left + i, R.Bottom);
    }
  }
}

void FillMenuGradientPart(TCanvas& Canvas, const TRect& Full, TGradientDirection Direction, TColor ColorTo,
                          TColor Color, const TRect& Clip) {
  TRect part;
  if (!Intersect(part, Full, Clip)) return;
  if (ColorTo == clNone) ColorTo = Color;
  const bool vertical = Direction == gdVertical;
  const int length = vertical ? Full.Height() : Full.Width();
  const int start = vertical ? part.Top - Full.Top : part.Left - Full.Left;
  const int end = vertical ? part.Bottom - Full.Top : part.Right - Full.Left;
  FillMenuGradient(Canvas, part, Direction, Between(Color, ColorTo, end, length), Between(Color, ColorTo, start, length));
}

void DrawMenuBox(TCanvas& Canvas, const TRect& R, bool Fill, TColor Border, TGradientDirection Direction,
                 TColor ColorTo, TColor Color) {
  if (Fill && Color != clNone) FillMenuGradient(Canvas, R, Direction, ColorTo, Color);
  if (Border == clNone) return;
  Canvas.Brush()->SetColor(Border);
  Canvas.FrameRect(R);
}

void DrawMenuMirrorBox(TCanvas& Canvas, const TRect& R, bool Fill, TColor Border, TGradientDirection Direction,
                       TColor ColorMirrorTo, TColor ColorMirror, TColor ColorTo, TColor Color) {
  if (Fill && Color != clNone) {
    if (ColorMirror == clNone) {
      FillMenuGradient(Canvas, R, Direction, ColorTo, Color);
    } else {
      const int middle = R.Top + R.Height() / 2;
      FillMenuGradient(Canvas, Rect(R.Left, R.Top, R.Right, middle), Direction, ColorTo, Color);
      FillMenuGradient(Canvas, Rect(R.Left, middle, R.Right, R.Bottom), Direction, ColorMirrorTo, ColorMirror);
    }
  }
  DrawMenuBox(Canvas, R, false, Border, Direction, ColorTo, Color);
}

void DrawMenuGradientLine(TCanvas& Canvas, const TRect& R, int Margin, int GradientWidth, TGradientType Type,
                          TGradientDirection Direction, TColor ColorTo, TColor Color) {
  const TRect line = Rect(R.Left + Margin, R.Top, R.Right - Margin, R.Bottom);
  if (line.Width() <= 0 || line.Height() <= 0) return;
  const int fade = GradientWidth > 0 ? std::min(GradientWidth, line.Width() / 2) : 0;
  const int left = Type != gtRight ? fade : 0, right = Type != gtLeft ? fade : 0;
  const TRect middle = Rect(line.Left + left, line.Top, line.Right - right, line.Bottom);
  FillMenuGradient(Canvas, middle, Direction, clNone, Color);
  if (left) FillMenuGradient(Canvas, Rect(line.Left, line.Top, middle.Left, line.Bottom), gdHorizontal, Color, ColorTo);
  if (right) FillMenuGradient(Canvas, Rect(middle.Right, line.Top, line.Right, line.Bottom), gdHorizontal, ColorTo, Color);
}

}  // namespace vad_toolbar::menus
