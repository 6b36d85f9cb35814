/*
 * Paints a glow button back to front on one canvas: gradient halves, frame, focus frames, content
 * and, last, the drop-down arrow. DrawGlowButton takes one scaled drop-down size and uses it for
 * the content rectangle, the arrow's part and the split face, so the three agree. The content step
 * also reports the block size, and it is the only one of these steps that runs when measuring. A
 * colour of clNone means absent and is filled in or skipped before painting. The arrow and band
 * functions need none of the button's state.
 */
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
void DrawGlowGradient(TGPGraphics& graphics, const TRect& q, TColor a, TColor b, TGDIPGradient kind, bool upper) {
  if (b == clNone) b = a;
  else if (a == clNone) a = b;
  if (a != clNone) DrawRadialGlowEx(&graphics, q, a, b, kind, upper);
}

struct TFaceColours {
  TColor Color, ColorTo, ColorMirror, ColorMirrorTo;
};

TFaceColours Darkened(const TFaceColours& c) {
  return {AdjustGlowColor(c.Color, -10), AdjustGlowColor(c.ColorTo, -10), AdjustGlowColor(c.ColorMirror, -10),
          AdjustGlowColor(c.ColorMirrorTo, -10)};
}

void Halves(TGPGraphics& graphics, const TRect& lower, const TRect& upper, const TFaceColours& c,
            TGDIPGradient gradient, TGDIPGradient gradientMirror) {
  // The two rectangles overlap at the seam, so the lower half goes first and the upper half covers
  // the shared rows.
  DrawGlowGradient(graphics, lower, c.ColorMirrorTo, c.ColorMirror, gradientMirror, false);
  DrawGlowGradient(graphics, upper, c.Color, c.ColorTo, gradient, true);
}

void SplitFace(TGPGraphics& graphics, const TRect& r, const TGlowPaint& p, const TFaceColours& c, int dd) {
  const int l = r.Left, t = r.Top, rt = r.Right, b = r.Bottom, hh = (b - t) / 2;
  // The lower half starts one row early so that no gap shows. A height of 21 gives hh = 10: the
  // lower half takes rows 9 to 20 and the upper 0 to 10.
  TRect mainLower(l, t + hh - 1, rt - dd, b), mainUpper(l, t, rt - dd, b - hh);
  TRect partUpper(rt - dd, t, rt, b - hh), partLower(rt - dd, t + hh - 1, rt, b);
  const bool bottom = p.DropDownPosition == dpBottom;
  if (bottom) {
    // Only the height above the drop-down strip is halved. With a height of 40 and dd = 14, h2 is
    // 13: the main halves take rows 12 to 25 and 0 to 12, the strip 26 to 39.
    const int h2 = (b - t - dd) / 2;
    mainLower = TRect(l, t + h2 - 1, rt, b - dd);
    mainUpper = TRect(l, t, rt, b - dd - h2);
    // The strip is one piece. partLower still holds the right-hand rectangle, so drawing it must
    // stay behind the test for bottom.
    partUpper = TRect(l, b - dd, rt, b);
  }
  const TFaceColours dark = Darkened(c);
  // 2 lights the main part; any other value, 0 included, lights the drop-down part. The unlit part
  // gets the darkened colours, or no paint at all with TranspHover.
  if (p.DropDownHover == 2) {
    Halves(graphics, mainLower, mainUpper, c, p.Gradient, p.GradientMirror);
    if (p.TranspHover) return;
    DrawGlowGradient(graphics, partUpper, dark.Color, dark.ColorTo, p.Gradient, true);
    if (!bottom) DrawGlowGradient(graphics, partLower, dark.ColorMirrorTo, dark.ColorMirror, p.GradientMirror, false);
    return;
  }
  if (!p.TranspHover) Halves(graphics, mainLower, mainUpper, dark, p.Gradient, p.GradientMirror);
  DrawGlowGradient(graphics, partUpper, c.Color, c.ColorTo, ggRadial, true);
  if (!bottom) DrawGlowGradient(graphics, partLower, c.ColorMirrorTo, c.ColorMirror, p.GradientMirror, false);
}

void Background(TGPGraphics& graphics, const TRect& r, const TGlowPaint& p, int dd) {
  TFaceColours c{p.Color, p.ColorTo, p.ColorMirror, p.ColorMirrorTo};
  // The order matters: ColorMirrorTo falls back to Color only while ColorMirror is missing too.
  // With just ColorMirror set, ColorMirrorTo stays clNone and DrawGlowGradient makes the half one
  // colour.
  if (c.ColorMirrorTo == clNone && c.ColorMirror == clNone) c.ColorMirrorTo = c.Color;
  if (c.ColorMirror == clNone) c.ColorMirror = c.Color;
  if (p.DropDownButton && p.Highlighted && p.DropDownSplit) {
    SplitFace(graphics, r, p, c, dd);
    return;
  }
  const int hh = (r.Bottom - r.Top) / 2;
  Halves(graphics, TRect(r.Left, r.Top + hh - 1, r.Right, r.Bottom), TRect(r.Left, r.Top, r.Right, r.Bottom - hh), c,
         p.Gradient, p.GradientMirror);
}

void Frame(TGPGraphics& graphics, const TRect& r, const TGlowPaint& p, float rad) {
  if (p.BorderColor == clNone) return;
  const float x = r.Left, y = r.Top, w = r.Right - 1, h = r.Bottom - 1;
  const bool hot = p.MouseEnter || p.Checked;
  switch (p.Position) {
    case bpLeft: DrawGlowFrameLeft(&graphics, p.BorderColor, x, y, w, h, rad); break;
    case bpMiddle: DrawGlowFrameMiddle(&graphics, p.BorderColor, x, y, w, h, hot); break;
    case bpRight: DrawGlowFrameRight(&graphics, p.BorderColor, x, y, w, h, rad, hot); break;
    default: DrawGlowFrame(&graphics, p.BorderColor, x, y, w, h, rad);
  }
}

void DropDownPart(TCanvas* canvas, const TRect& part, const TGlowPaint& p) {
  canvas->Brush()->SetStyle(bsClear);
  if (p.Highlighted && p.DropDownSplit && p.BorderColor != clNone) {
    canvas->Pen()->SetColor(p.BorderColor);
    canvas->MoveTo(part.Left, part.Top);
    if (p.DropDownPosition == dpRight) canvas->LineTo(part.Left, part.Bottom);
    else canvas->LineTo(part.Right, part.Top);
  }
  const int pw = part.Right - part.Left, ph = part.Bottom - part.Top;
  // In a part 14 wide the offset is (14 - 5) / 2 = 4 when the two flags differ, which centres an
  // unscaled arrow 5 pixels wide, and (14 - 3) / 2 = 5 when they are equal.
  const int x = part.Left + (p.DropDownDown == p.DroppedDown ? (pw - 3) / 2 : (pw - 5) / 2);
  const TPoint anchor(x, part.Top + (ph - 3) / 2 + 1);
  const TColor colour = p.Enabled ? clBlack : TColor(0x808080);
  // The GDI+ arrow takes no direction and points down even when DropDownDown is false.
  if (p.OnGlassQAT || (GetGlassFlag() && GetScenicRibbonFlag())) DrawGlowDropArrowGP(canvas, anchor, colour);
  else DrawGlowDropArrow(canvas, anchor, colour, p.DropDownDown);
}

}  // namespace

int GlowDropDownSize() { return DPIScaled(14); }

void DrawGlowButton(TCanvas* canvas, const TRect& r, const TGlowPaint& p, TSize& size) {
  GetDPIScale(canvas->Handle());
  const int dd = GlowDropDownSize();
  TRect c = r;
  if (p.DropDownButton && p.DropDownPosition == dpRight) c.Right = r.Right - dd;
  if (p.DropDownButton && p.DropDownPosition == dpBottom && p.DropDownSplit) c.Bottom = r.Bottom - dd;
  const TRect part = p.DropDownPosition == dpRight ? TRect(r.Right - dd, r.Top, r.Right, r.Bottom)
                                                   : TRect(r.Left, r.Bottom - dd, r.Right, r.Bottom);
  TGPGraphics graphics(canvas->Handle());
  // A flat button shows a face only while dropped down or checked; the pointer alone does not
  // bring it out.
  const bool face = !p.Flat || p.DroppedDown || p.Checked;
  if (face && !p.MeasureOnly) Background(graphics, r, p, dd);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  const float rad = p.Rounded ? 3 : 0;
  if (face && !p.MeasureOnly && p.Border && (!p.NoBorderDefault || p.MouseEnter || p.DroppedDown))
    Frame(graphics, r, p, rad);
  if (p.FocusFrame && !p.MeasureOnly) {
    DrawGlowFrame(&graphics, p.BorderColorFocused, r.Left + 1, r.Top + 1, r.Right - 3, r.Bottom - 3, rad);
    DrawGlowFocusFrame(&graphics, TColor(0x808080), r.Left + 2, r.Top + 2, r.Right - 5, r.Bottom - 5, rad);
  }
  glow_detail::DrawGlowContent(canvas, graphics, r, c, p, size);
  if (p.DropDownButton && !p.MeasureOnly) DropDownPart(canvas, part, p);
}

void DrawGlowDropArrow(TCanvas* canvas, TPoint anchor, TColor color, bool down) {
  const int n = DPIScaled(3);
  // The anchor fits an arrow of 3 lines; a larger one moves back by half its growth. With n = 6 it
  // starts 1 pixel earlier and its lines are 11, 9, 7, 5, 3 and 1 pixels long.
  const int ox = anchor.X - (n - 3) / 2, oy = anchor.Y - (n - 3) / 2;
  canvas->Pen()->SetColor(color);
  for (int i = 0; i < n; ++i) {
    canvas->MoveTo(ox + i, oy + i);
    if (down) canvas->LineTo(ox + 2 * n - i - 1, oy + i);
    else canvas->LineTo(ox + i, oy + 2 * n - i - 1);
  }
}

void DrawGlowDropArrowGP(TCanvas* canvas, TPoint anchor, TColor color) {
  const int n = DPIScaled(3);
  TGPGraphics graphics(canvas->Handle());
  TGPPen pen((ColorToGPColor(color) & 0x00FFFFFFu) | 0xC8000000u, 1);
  TGPGraphicsPath path;
  for (int i = 0; i < n; ++i) {
    const float y = anchor.Y + i - n + 3;
    path.AddLine(anchor.X + i - n + 3, y, anchor.X + n - i + 2, y);
    // Without this the next AddLine would be joined to this row by a connecting line.
    path.CloseFigure();
  }
  graphics.DrawPath(&pen, &path);
}

void DrawGlowBands(TCanvas* canvas, const TRect& r, TColor color1, TColor color2, int bands, bool vertical) {
  const int n = bands <= 0 ? 1 : bands;
  const COLORREF c1 = ColorToRGB(color1), c2 = ColorToRGB(color2);
  const int extent = vertical ? r.Bottom - r.Top : r.Right - r.Left;
  for (int i = 0; i < n; ++i) {
    auto channel = [&](int shift) {
      const int a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
      // Dividing by n rather than n - 1 stops the last band one step short of color2: 0 to 100 in
      // 4 bands gives 0, 25, 50 and 75.
      return (a + static_cast<int>(std::nearbyint((b - a) * static_cast<double>(i) / n))) << shift;
    };
    const TColor colour = TColor(channel(0) | channel(8) | channel(16));
    canvas->Pen()->SetColor(colour);
    canvas->Brush()->SetColor(colour);
    // Taking both edges from the full extent leaves no gaps and spreads the remainder: 10 pixels
    // in 3 bands split at 0, 3, 6 and 10.
    const int from = extent * i / n, to = extent * (i + 1) / n;
    if (vertical) canvas->FillRect(TRect(r.Left, r.Top + from, r.Right, r.Top + to));
    else canvas->FillRect(TRect(r.Left + from, r.Top, r.Left + to, r.Bottom));
  }
}

}  // namespace vad_toolbar
