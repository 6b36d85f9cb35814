/*
 * Paints gradients one line at a time with the canvas pen and builds the menus' boxes and
 * separator lines from them. FillMenuGradient does the filling, and the other drawing functions
 * reduce their work to calls of it with adjusted rectangles and colours. The calls change the
 * canvas's pen or brush and do not put them back, so a caller has to set its own before it draws
 * on.
 */
#include "toolbars/menus/VadMenuGradients.h"

#include <algorithm>

namespace vad_toolbar::menus {
namespace {

// Channel by channel, integer division as the rows are filled.
TColor Between(TColor from, TColor to, int step, int steps) {
  // Between resolves system colours to RGB first, since the shifts below need real channel values.
  // A channel going from 0 to 100 in 4 steps gives 0, 25, 50 and 75, so a fill stops one step
  // short of the end colour. The lower limit of 1 on steps prevents a division by zero.
  const uint32_t a = ColorToRGB(from), b = ColorToRGB(to);
  uint32_t result = 0;
  for (int shift : {0, 8, 16}) {
    const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    result |= static_cast<uint32_t>(x + (y - x) * step / std::max(steps, 1)) << shift;
  }
  return TColor(result);
}

// Writes `out` even when the rectangles do not overlap, so it may be used only after a true
// result. Rectangles that merely touch count as not overlapping.
bool Intersect(TRect& out, const TRect& a, const TRect& b) {
  out =
      Rect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom));
  return out.Left < out.Right && out.Top < out.Bottom;
}

}  // namespace

void FillMenuGradient(TCanvas& canvas, const TRect& r, TGradientDirection direction, TColor colorTo, TColor color) {
  if (colorTo == clNone) colorTo = color;
  // Equal colours take a single FillRect instead of many lines. The comparison is on RGB values,
  // so a system colour and a plain colour that look the same also end here.
  if (ColorToRGB(colorTo) == ColorToRGB(color)) {
    canvas.Brush()->SetColor(color);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.FillRect(r);
    return;
  }
  const bool vertical = direction == gdVertical;
  const int steps = vertical ? r.Height() : r.Width();
  for (int i = 0; i < steps; ++i) {
    canvas.Pen()->SetColor(Between(color, colorTo, i, steps));
    if (vertical) {
      canvas.MoveTo(r.Left, r.Top + i);
      // LineTo leaves out its end point, so drawing to Right covers the pixels up to Right - 1,
      // just as FillRect would.
      canvas.LineTo(r.Right, r.Top + i);
    } else {
      canvas.MoveTo(r.Left + i, r.Top);
      canvas.LineTo(r.Left + i, r.Bottom);
    }
  }
}

void FillMenuGradientPart(TCanvas& canvas, const TRect& full, TGradientDirection direction, TColor colorTo,
                          TColor color, const TRect& clip) {
  TRect part;
  if (!Intersect(part, full, clip)) return;
  if (colorTo == clNone) colorTo = color;
  const bool vertical = direction == gdVertical;
  const int length = vertical ? full.Height() : full.Width();
  const int start = vertical ? part.Top - full.Top : part.Left - full.Left;
  const int end = vertical ? part.Bottom - full.Top : part.Right - full.Left;
  // The part gets the colours the full gradient has at its two edges. With a channel from 0 to 200
  // over 100 rows, the part from row 20 to 40 runs from 40 to 80; its row 10 is 60, the value row
  // 30 has in the full run.
  FillMenuGradient(canvas, part, direction, Between(color, colorTo, end, length),
                   Between(color, colorTo, start, length));
}

void DrawMenuBox(TCanvas& canvas, const TRect& r, bool fill, TColor border, TGradientDirection direction,
                 TColor colorTo, TColor color) {
  if (fill && color != clNone) FillMenuGradient(canvas, r, direction, colorTo, color);
  if (border == clNone) return;
  // FrameRect draws with the brush, so the border colour goes there and not into the pen. The
  // frame comes after the fill, which would otherwise cover it.
  canvas.Brush()->SetColor(border);
  canvas.FrameRect(r);
}

void DrawMenuMirrorBox(TCanvas& canvas, const TRect& r, bool fill, TColor border, TGradientDirection direction,
                       TColor colorMirrorTo, TColor colorMirror, TColor colorTo, TColor color) {
  if (fill && color != clNone) {
    if (colorMirror == clNone) {
      FillMenuGradient(canvas, r, direction, colorTo, color);
    } else {
      // With an odd height the lower half takes the extra row: 5 rows split into 2 and 3.
      const int middle = r.Top + r.Height() / 2;
      FillMenuGradient(canvas, Rect(r.Left, r.Top, r.Right, middle), direction, colorTo, color);
      FillMenuGradient(canvas, Rect(r.Left, middle, r.Right, r.Bottom), direction, colorMirrorTo, colorMirror);
    }
  }
  // Passing false for `fill` leaves only the border to draw.
  DrawMenuBox(canvas, r, false, border, direction, colorTo, color);
}

void DrawMenuGradientLine(TCanvas& canvas, const TRect& r, int margin, int gradientWidth, TGradientType type,
                          TGradientDirection direction, TColor colorTo, TColor color) {
  const TRect line = Rect(r.Left + margin, r.Top, r.Right - margin, r.Bottom);
  if (line.Width() <= 0 || line.Height() <= 0) return;
  const int fade = gradientWidth > 0 ? std::min(gradientWidth, line.Width() / 2) : 0;
  const int left = type != gtRight ? fade : 0, right = type != gtLeft ? fade : 0;
  const TRect middle = Rect(line.Left + left, line.Top, line.Right - right, line.Bottom);
  FillMenuGradient(canvas, middle, direction, clNone, color);
  // The colour arguments are swapped against the right end, so that both ends have colorTo outside
  // and meet the middle in `color`.
  if (left) FillMenuGradient(canvas, Rect(line.Left, line.Top, middle.Left, line.Bottom), gdHorizontal, color, colorTo);
  if (right)
    FillMenuGradient(canvas, Rect(middle.Right, line.Top, line.Right, line.Bottom), gdHorizontal, colorTo, color);
}

}  // namespace vad_toolbar::menus
