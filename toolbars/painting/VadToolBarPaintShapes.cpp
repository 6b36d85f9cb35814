/*
 * Draws the basic pieces of a toolbar face: translucent gradients, GDI+ lines and frames, bevels
 * and window-button glyphs. The alpha gradients that take a device context funnel into one
 * vertical fill helper, which makes a short-lived graphics object for each call. Shapes that
 * accept both a graphics object and a canvas prefer the first and make their own on the canvas
 * when it is null. The glyphs use the canvas pen and leave their colour set in it.
 */
#include <cmath>
#include <memory>

#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"

namespace vad_toolbar {

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

// The brush spans exactly the filled rectangle, so the two colours fall on its top and bottom
// edges.
void FillVertical(HDC dc, float x, float y, float w, float h, ARGB top, ARGB bottom) {
  TGPGraphics graphics(dc);
  const TGPRectF rect = BuildRectF(x, y, w, h);
  TGPLinearGradientBrush brush(rect, top, bottom, LinearGradientModeVertical);
  graphics.FillRectangle(&brush, rect);
}

// The caller's graphics object, or one made on the canvas, anti-aliased.
class TGraphicsFor {
 public:
  // With neither argument Get() stays null, and the callers return on that. An owned object dies
  // with this wrapper, so the wrapper must outlive the drawing.
  TGraphicsFor(TGPGraphics* graphics, TCanvas* canvas) : FGraphics(graphics) {
    if (FGraphics || !canvas) return;
    FOwned = std::make_unique<TGPGraphics>(canvas->Handle());
    FOwned->SetSmoothingMode(SmoothingModeAntiAlias);
    FGraphics = FOwned.get();
  }
  TGPGraphics* Get() const { return FGraphics; }

 private:
  TGPGraphics* FGraphics;
  std::unique_ptr<TGPGraphics> FOwned;
};

// LineTo leaves out the end pixel: a line from x 3 to x 8 covers 3 to 7.
void Line(TCanvas* canvas, int x1, int y1, int x2, int y2) {
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
}

// Needs at least one point, as the first is read without a test.
void Polyline(TCanvas* canvas, std::initializer_list<TPoint> points) {
  const TPoint* p = points.begin();
  canvas->MoveTo(p->X, p->Y);
  for (++p; p != points.end(); ++p) canvas->LineTo(p->X, p->Y);
}

// A box with its two-pixel title edge upright on the right, where the large glyph has a thick edge
// on top. With Right 20 the thick edge takes columns 11 and 12, and the open box reaches left to
// column 7.
void SmallMaximize(TCanvas* canvas, const TRect& r) {
  Line(canvas, r.Right - 8, r.Top, r.Right - 8, r.Top + 7);
  Line(canvas, r.Right - 9, r.Top, r.Right - 9, r.Top + 7);
  Polyline(canvas, {{r.Right - 9, r.Top}, {r.Right - 13, r.Top}, {r.Right - 13, r.Top + 6}, {r.Right - 9, r.Top + 6}});
}

// s, x0 and y0 of the large glyphs.
struct TGlyphBox {
  int S, X0, Y0;
};
// The square's side comes from the width alone, and the height just centres it. A rectangle 20
// wide and 24 high gives S 14, X0 three pixels in and Y0 five pixels down.
TGlyphBox GlyphBox(const TRect& r) {
  const int s = (r.Right - r.Left) - 6;
  return {s, r.Left + 3, r.Top + ((r.Bottom - r.Top) - s) / 2};
}

}  // namespace

// The fill is one row taller than Bottom - Top: Top 0 and Bottom 20 cover 21 rows.
void FillAlphaGradient(HDC dc, const TRect& r, TColor color, Byte topAlpha, Byte bottomAlpha) {
  FillVertical(dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top + 1, ColorToARGB(topAlpha, color),
               ColorToARGB(bottomAlpha, color));
}

void FillTwoColorAlphaGradient(HDC dc, const TRect& r, TColor topColor, TColor bottomColor, Byte topAlpha,
                               Byte bottomAlpha) {
  FillVertical(dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top + 1, ColorToARGB(topAlpha, topColor),
               ColorToARGB(bottomAlpha, bottomColor));
}

// The frame goes on after the fill so that it stays opaque over it. It starts one row above r, and
// its lower line falls on r.Bottom, since Top - 1 plus the height + 1 gives Bottom.
void FillAlphaGradientFramed(HDC dc, const TRect& r, TColor color, TColor borderColor) {
  FillAlphaGradient(dc, r, color, 150, 200);
  TGPGraphics graphics(dc);
  TGPPen pen(ColorToARGB(255, borderColor), 1);
  graphics.DrawRectangle(&pen, BuildRectF(r.Left, r.Top - 1, r.Right - r.Left, r.Bottom - r.Top + 1));
}

void FillFadeGradient(HDC dc, const TRect& aR, TColor color) {
  // The colour's bytes as they are: a system colour is not resolved.
  const auto c = static_cast<uint32_t>(color);
  // Red is the low byte of a TColor: 0x00804020 gives r 0x20, g 0x40 and b 0x80.
  const Byte r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  FillVertical(dc, aR.Left, aR.Top, aR.Right - aR.Left, aR.Bottom - aR.Top, BuildARGB(5, r, g, b),
               BuildARGB(130, r, g, b));
}

// The main fill stops 40 pixels before the right edge, so r has to be wider than that. Eighteen
// strips of 2 pixels then fade out over 36 of those pixels, leaving the last 4 untouched. A top
// alpha of 150 falls by 10 a strip and reaches 0 at strip 15.
void FillAlphaGradientFadeRight(HDC dc, const TRect& r, TColor color, int topAlpha, int bottomAlpha) {
  const float height = r.Bottom - r.Top + 1;
  FillVertical(dc, r.Left, r.Top, r.Right - r.Left - 40, height, ColorToARGB(topAlpha, color),
               ColorToARGB(bottomAlpha, color));
  int top = topAlpha, bottom = bottomAlpha;
  for (int strip = 0; strip < 18; ++strip) {
    FillVertical(dc, r.Right - 40 + 2 * strip, r.Top, 2, height, ColorToARGB(static_cast<Byte>(top), color),
                 ColorToARGB(static_cast<Byte>(bottom), color));
    // Clamping at 0 matters because the alpha is cast to Byte, where a negative value would wrap
    // round to nearly opaque.
    top = top < 10 ? 0 : top - 10;
    bottom = bottom < 12 ? 0 : bottom - 12;
  }
}

// Paints n solid bands, each drawn with pen and brush in the same colour. Band i has the start
// colour plus i steps, so the last stops one step short of toColor: 0 to 200 in 4 steps gives 0,
// 50, 100 and 150. A count of 0 is taken as 1 to avoid dividing by zero, and a negative one draws
// nothing.
void DrawGradient(TCanvas* canvas, TColor fromColor, TColor toColor, int steps, const TRect& r, bool horizontal) {
  const int n = steps == 0 ? 1 : steps;
  const COLORREF from = ColorToRGB(fromColor), to = ColorToRGB(toColor);
  TRect band = r;
  // The run is shortened by one pixel because each band is drawn one pixel longer than its rounded
  // step. That extra pixel also closes rounding gaps: 11 columns in 4 bands give d 2.5, starts at
  // 0, 2, 5 and 8, and three columns a band, ending on column 10.
  if (horizontal) --band.Right;
  else --band.Bottom;
  const double d = (horizontal ? band.Right - band.Left : band.Bottom - band.Top) / static_cast<double>(n);
  auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  for (int i = 0; i < n; ++i) {
    int rgb[3];
    for (int k = 0; k < 3; ++k) {
      const double step = (channel(to, 8 * k) - channel(from, 8 * k)) / static_cast<double>(n);
      rgb[k] = channel(from, 8 * k) + Round(i * step);
    }
    const TColor color = static_cast<TColor>(rgb[0] | (rgb[1] << 8) | (rgb[2] << 16));
    canvas->Pen()->SetColor(color);
    canvas->Brush()->SetColor(color);
    const int p = static_cast<int16_t>(Round(i * d));
    if (horizontal) canvas->Rectangle(band.Left + p, band.Top, band.Left + p + Round(d) + 1, r.Bottom);
    else canvas->Rectangle(band.Left, band.Top + p, r.Right, band.Top + p + Round(d) + 1);
  }
}

// dx and dy are offsets from the start, not an end point. Closing the figure runs the line back to
// its start.
void DrawGPLine(TGPGraphics* graphics, TGPPen* pen, float x, float y, float dx, float dy) {
  TGPGraphicsPath path;
  path.AddLine(x, y, x + dx, y + dy);
  path.CloseFigure();
  graphics->DrawPath(pen, &path);
}

void DrawGPLineColor(HDC dc, TColor color, float x, float y, float dx, float dy) {
  TGPGraphics graphics(dc);
  TGPPen pen(ColorToGPColor(color), 1);
  graphics.DrawLine(&pen, x, y, x + dx, y + dy);
}

// Angles are in degrees, clockwise from the x axis. `closed` joins the two ends of the arc with a
// straight chord.
void DrawGPArc(TGPGraphics* graphics, TGPPen* pen, float x, float y, float w, float h, float startAngle,
               float sweepAngle, bool closed) {
  TGPGraphicsPath path;
  path.AddArc(x, y, w, h, startAngle, sweepAngle);
  if (closed) path.CloseFigure();
  graphics->DrawPath(pen, &path);
}

void DrawGPRectPath(TGPGraphics* graphics, TGPPen* pen, float x, float y, float w, float h) {
  TGPGraphicsPath path;
  path.AddLine(x, y, x + w, y);
  path.AddLine(x + w, y, x + w, y + h);
  path.AddLine(x + w, y + h, x, y + h);
  path.AddLine(x, y + h, x, y);
  path.CloseFigure();
  graphics->DrawPath(pen, &path);
}

// The straight pieces end a full diameter before the far corner, while the arcs start one radius
// before it; GDI+ joins the pieces of an open figure with a line. With x 0, w 20 and radius 3 the
// top line runs from 3 to 14 and is carried on to 17, where the arc begins.
void DrawGPRoundRect(TGPGraphics* graphics, TGPPen* pen, float x, float y, float w, float h, float radius) {
  const float r = radius, d = 2 * radius;
  TGPGraphicsPath path;
  path.AddLine(x + r, y, x + w - d, y);
  path.AddArc(x + w - d, y, d, d, 270, 90);
  path.AddLine(x + w, y + r, x + w, y + h - d);
  path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
  path.AddLine(x + w - d, y + h, x + r, y + h);
  path.AddArc(x, y + h - d, d, d, 90, 90);
  path.AddLine(x, y + h - d, x, y + r);
  path.AddArc(x, y, d, d, 180, 90);
  path.CloseFigure();
  graphics->DrawPath(pen, &path);
}

// The right and bottom lines lie on r.Right and r.Bottom themselves, one pixel beyond what a GDI
// fill of r covers.
void DrawGPRectangle(TGPGraphics* aGraphics, TCanvas* canvas, TColor color, const TRect& r) {
  TGraphicsFor graphics(aGraphics, canvas);
  if (!graphics.Get()) return;
  TGPPen pen(ColorToGPColor(color), 1);
  TGPGraphicsPath path;
  path.AddLine(r.Left, r.Top, r.Right, r.Top);
  path.AddLine(r.Right, r.Top, r.Right, r.Bottom);
  path.AddLine(r.Right, r.Bottom, r.Left, r.Bottom);
  path.AddLine(r.Left, r.Bottom, r.Left, r.Top);
  path.CloseFigure();
  graphics.Get()->DrawPath(&pen, &path);
}

// `p` is the top left of the arrow. The three rows shrink from 5 to 3 to 0 in length, and as one
// figure they are linked into a single outline pointing down.
void DrawDropDownArrow(TGPGraphics* aGraphics, TCanvas* canvas, TColor color, TPoint p) {
  TGraphicsFor graphics(aGraphics, canvas);
  if (!graphics.Get()) return;
  TGPPen pen(ColorToGPColor(color), 1);
  TGPGraphicsPath path;
  const float x = p.X, y = p.Y;
  path.AddLine(x, y, x + 5, y);
  path.AddLine(x + 1, y + 1, x + 4, y + 1);
  path.AddLine(x + 2, y + 2, x + 2, y + 2);
  path.CloseFigure();
  graphics.Get()->DrawPath(&pen, &path);
}

// The second stroke starts where the first ended, so the two colours meet at a corner. Raised puts
// white on the first stroke and shadow on the second; sunken swaps them.
void DrawBevelLines(TCanvas* canvas, TPoint p1, TPoint p2, bool raised, bool vertical) {
  const TColor first = raised ? clWhite : clBtnShadow;
  const TColor second = raised ? clBtnShadow : clWhite;
  canvas->Pen()->SetColor(first);
  if (vertical) {
    Polyline(canvas, {{p1.X - 1, p1.Y - 1}, {p2.X - 1, p2.Y}, {p2.X + 1, p2.Y}});
    canvas->Pen()->SetColor(second);
    Polyline(canvas, {{p2.X + 1, p2.Y}, {p2.X + 1, p1.Y}, {p2.X - 1, p1.Y}});
  } else {
    Polyline(canvas, {{p1.X - 1, p1.Y + 1}, {p1.X - 1, p1.Y - 1}, {p2.X + 1, p2.Y - 1}});
    canvas->Pen()->SetColor(second);
    Polyline(canvas, {{p2.X + 1, p2.Y - 1}, {p2.X + 1, p2.Y + 1}, {p1.X, p1.Y + 1}});
  }
}

// Strips the "&" markers and underlines the marked character by hand. "&&" gives a plain "&", a
// lone "&" at the end is kept, and the last marker wins: "Sa&ve && x" becomes "Save & x" with hot
// key 2. Text widths are added to Y and the height is taken from X, so the canvas font must
// already be turned to run downwards.
void DrawVerticalHotKeyText(TCanvas* canvas, const String& text, TPoint p) {
  String stripped;
  int hotKey = -1;  // position of the hot key in the stripped text
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&') hotKey = static_cast<int>(stripped.size());
    }
    stripped += text[i];
  }
  canvas->TextOut(p.X, p.Y, stripped);
  if (hotKey < 0) return;
  const int h = canvas->TextHeight(stripped);
  const int w = canvas->TextWidth(stripped.substr(0, hotKey));
  const int w2 = canvas->TextWidth(stripped.substr(hotKey, 1));
  canvas->Pen()->SetColor(canvas->Font()->Color());
  Line(canvas, p.X - h + 1, p.Y + w, p.X - h + 1, p.Y + w + w2);
}

// The side is the width less 6, which makes dx 2 for any width; dy also takes in the difference
// between height and width. The pen width goes back to 1 at the end because the other glyphs draw
// with whatever width the pen has.
void DrawCloseGlyph(TCanvas* canvas, const TRect& r, TColor color, int penWidth) {
  const int s = (r.Right - r.Left) - 6;
  const int dx = ((r.Right - r.Left) - s) / 3, dy = ((r.Bottom - r.Top) - s) / 3;
  canvas->Pen()->SetColor(color);
  canvas->Pen()->SetWidth(penWidth);
  Line(canvas, r.Left + dx, r.Top + s + dy, r.Left + s + dx, r.Top + dy);
  Line(canvas, r.Left + dx, r.Top + dy, r.Left + s + dx, r.Top + s + dy);
  canvas->Pen()->SetWidth(1);
}

// The small form is an upright bar two pixels wide. The large one is two rows near the foot of the
// glyph box: with Y0 5 and S 14 they are rows 16 and 17.
void DrawMinimizeGlyph(TCanvas* canvas, const TRect& r, TColor color, bool large) {
  canvas->Pen()->SetColor(color);
  if (!large) {
    Line(canvas, r.Left, r.Top, r.Left, r.Top + 6);
    Line(canvas, r.Left + 1, r.Top, r.Left + 1, r.Top + 6);
    return;
  }
  const TGlyphBox g = GlyphBox(r);
  Line(canvas, g.X0, g.Y0 + g.S - 3, g.X0 + g.S, g.Y0 + g.S - 3);
  Line(canvas, g.X0, g.Y0 + g.S - 2, g.X0 + g.S, g.Y0 + g.S - 2);
}

void DrawMaximizeGlyph(TCanvas* canvas, const TRect& r, TColor color, bool large) {
  canvas->Pen()->SetColor(color);
  if (!large) {
    SmallMaximize(canvas, r);
    return;
  }
  const TGlyphBox g = GlyphBox(r);
  // Three rows form the title edge, and the outline below starts from the third so that it joins
  // without a gap.
  for (int k = 0; k < 3; ++k) Line(canvas, g.X0, g.Y0 + k, g.X0 + g.S, g.Y0 + k);
  Polyline(canvas,
           {{g.X0, g.Y0 + 2}, {g.X0, g.Y0 + g.S - 1}, {g.X0 + g.S - 1, g.Y0 + g.S - 1}, {g.X0 + g.S - 1, g.Y0 + 2}});
}

// Two overlapping windows. The rear one gets just the strokes that show past the front one, since
// nothing is erased between them.
void DrawRestoreGlyph(TCanvas* canvas, const TRect& r, TColor color, bool large) {
  canvas->Pen()->SetColor(color);
  if (!large) {
    Line(canvas, r.Right - 5, r.Top + 2, r.Right - 5, r.Top + 8);
    Line(canvas, r.Right - 6, r.Top + 2, r.Right - 6, r.Top + 8);
    Line(canvas, r.Right - 5, r.Top + 8, r.Right - 11, r.Top + 8);
    SmallMaximize(canvas, r);
    return;
  }
  const TGlyphBox g = GlyphBox(r);
  Line(canvas, g.X0 + 2, g.Y0, g.X0 + g.S, g.Y0);
  Line(canvas, g.X0 + 2, g.Y0 + 1, g.X0 + g.S, g.Y0 + 1);
  Line(canvas, g.X0 + g.S, g.Y0, g.X0 + g.S, g.Y0 + g.S - 2);
  // The front window sits three rows lower than the rear one and ends two columns earlier on the
  // right, with the same two-row title edge.
  Line(canvas, g.X0, g.Y0 + 3, g.X0 + g.S - 1, g.Y0 + 3);
  Line(canvas, g.X0, g.Y0 + 4, g.X0 + g.S - 1, g.Y0 + 4);
  Polyline(canvas, {{g.X0, g.Y0 + 4}, {g.X0, g.Y0 + g.S}, {g.X0 + g.S - 2, g.Y0 + g.S}, {g.X0 + g.S - 2, g.Y0 + 4}});
}

}  // namespace vad_toolbar
