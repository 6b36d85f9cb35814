/*
 * Paints a glossy face in layers: two gradient halves, border, focus frames, caption, picture and
 * a grabber with its arrow. An area with neither a second colour nor a mirror colour gets a plain
 * fill and outline, and the other layers are skipped. The caption step comes before the picture
 * step because it measures the text and returns the point where the picture goes. Canvas calls and
 * one GDI+ graphics object paint on the same device context, so later layers cover earlier ones.
 */
#include "toolbars/painting/VadToolBarPaintVista.h"

#include <algorithm>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintGlow.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"

namespace vad_toolbar {

using namespace text_detail;

namespace {

// clNone means no fill, leaving what is already on the canvas.
void FillSolid(TCanvas* canvas, const TRect& r, TColor color) {
  if (color == clNone) return;
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

// The colour runs from centreColor at `centre` to the surround colour on the ellipse. The brush
// paints nothing outside its path, so parts of `filled` beyond the ellipse keep the solid base
// laid down before.
void FillRadial(TGPGraphics& graphics, const TGPRectF& ellipse, TGPPointF centre, TColor centreColor, TColor aSurround,
                const TGPRectF& filled) {
  TGPGraphicsPath path;
  path.AddEllipse(ellipse);
  TGPPathGradientBrush brush(&path);
  brush.SetCenterPoint(centre);
  brush.SetCenterColor(ColorToGPColor(centreColor));
  ARGB surround = ColorToGPColor(aSurround);
  // One surround colour serves the whole edge. The count is a variable because GDI+ writes back
  // how many colours it used.
  int count = 1;
  brush.SetSurroundColors(&surround, count);
  graphics.FillRectangle(&brush, filled);
}

void FillLinear(TGPGraphics& graphics, const TGPRectF& over, TColor from, TColor to, TGDIPGradient kind,
                const TGPRectF& filled) {
  TGPLinearGradientBrush brush(over, ColorToGPColor(from), ColorToGPColor(to), GradientModeOf(kind));
  graphics.FillRectangle(&brush, filled);
}

// The far lines fall on x + w and y + h, so callers pass sizes reduced by one: x 0 and w 19 frame
// a face 20 wide. Unless the colour is clNone, the graphics object is left anti-aliased for the
// steps that follow.
void Outline(TGPGraphics& graphics, TColor color, float x, float y, float w, float h, bool rounded) {
  if (color == clNone) return;
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPPen pen(ColorToGPColor(color), 1);
  if (rounded) DrawGPRoundRect(&graphics, &pen, x, y, w, h, 3);
  else DrawGPRectPath(&graphics, &pen, x, y, w, h);
}

// Lays the solid base first, then a gradient when both mirror colours are set. The gradient starts
// one pixel in from the left, so the base shows in that column until the border is drawn.
void LowerHalf(TCanvas* canvas, TGPGraphics& graphics, const TRect& r, const TVistaArea& a) {
  const float l = r.Left, t = r.Top, w = r.Right - r.Left, h = r.Bottom - r.Top;
  const int half = (r.Bottom - r.Top) / 2;
  FillSolid(canvas, TRect(r.Left, r.Top + half, r.Right, r.Bottom), a.ColorMirror);
  if (a.ColorMirror == clNone || a.ColorMirrorTo == clNone) return;
  // The ellipse has the full height of `r` but starts at its middle, so it hangs below the face
  // and its centre lies on the bottom edge. The glow therefore rises from there.
  if (a.GradientMirror == ggRadial)
    FillRadial(graphics, BuildRectF(l, t + half, w, h), BuildPointF(l + static_cast<int>(w) / 2, r.Bottom),
               a.ColorMirrorTo, a.ColorMirror, BuildRectF(l + 1, t + half, w - 1, half + 1));
  else
    FillLinear(graphics, BuildRectF(l, t + half, w, half), a.ColorMirror, a.ColorMirrorTo, a.GradientMirror,
               BuildRectF(l + 1, t + half + 1, w - 1, half + 1));
}

void UpperHalf(TCanvas* canvas, TGPGraphics& graphics, const TRect& r, const TVistaArea& a) {
  const float l = r.Left, t = r.Top, w = r.Right - r.Left, h = r.Bottom - r.Top;
  int half = (r.Bottom - r.Top) / 2;
  FillSolid(canvas, TRect(r.Left, r.Top, r.Right, r.Top + half), a.Color);
  if (a.Color == clNone || a.ColorTo == clNone) return;
  // A vertical gradient completes its run within the upper half; the other linear kinds are spread
  // over the full height of the face.
  const TGPRectF over = a.Gradient == ggVertical ? BuildRectF(l, t, w, half) : BuildRectF(l, t, w, h);
  // Mirrors the lower half's ellipse: for a top of 0 and a height of 20 it spans -10 to 10, with
  // its centre on the top edge.
  const TGPRectF ellipse = BuildRectF(l, t - half, w, h);
  // An odd height gives the upper gradient the extra row.
  if ((r.Bottom - r.Top) % 2 != 0) ++half;
  // The row count is h - half - 1, starting at t + 1: 9 rows for a height of 20, and also 9 for
  // 21, where half has gone from 10 to 11.
  const TGPRectF filled = BuildRectF(l + 1, t + 1, w - 1, h - half - 1);
  if (a.Gradient == ggRadial)
    FillRadial(graphics, ellipse, BuildPointF(l + static_cast<int>(w) / 2, t), a.ColorTo, a.Color, filled);
  else FillLinear(graphics, over, a.Color, a.ColorTo, a.Gradient, filled);
}

// `font` and `format` serve the GDI+ branch alone; without anti-aliasing the measure is made by
// GDI on the canvas handle.
TGPRectF MeasureCaption(TCanvas* canvas, TGPGraphics& graphics, TGPFont* font, const TGPRectF& layout,
                        TGPStringFormat* format, const TVistaArea& a) {
  const String& text = a.Caption;
  if (a.AntiAlias == aaNone) {
    const TRect at(RoundF(layout.X), RoundF(layout.Y), RoundF(layout.X + layout.Width),
                   RoundF(layout.Y + layout.Height));
    return NarrowMeasure(canvas->Handle(), text, at);
  }
  TGPRectF box{};
  graphics.MeasureString(text, static_cast<int>(text.size()), font, layout, format, box);
  return box;
}

// A non-empty picture wins over the image list, the same precedence as in DrawPicture. A zero
// width tells DrawCaption to keep the whole area for the text.
TSize PictureSize(const TVistaArea& a) {
  if (a.Picture && !a.Picture->Empty()) return TSize{a.Picture->Width(), a.Picture->Height()};
  if (a.ImageIndex >= 0 && a.Images) return TSize{a.Images->Width(), a.Images->Height()};
  return TSize{0, 0};
}

// Draws the caption and answers the picture's point beside it.
TPoint DrawCaption(TCanvas* canvas, TGPGraphics& graphics, const TRect& c, TSize picture, const TVistaArea& a) {
  std::unique_ptr<TGPFont> font = CaptionFont(a.Font, kBoldItalicUnderline);
  TGPStringFormat format(0, 0);
  SetCaptionFormat(format, 2, false);
  format.SetAlignment(StringAlignmentCenter);
  SetRenderingHint(graphics, a.AntiAlias);
  TGPRectF layout = FloatRect(c);
  const TGPRectF box = MeasureCaption(canvas, graphics, font.get(), layout, &format, a);
  TPoint point(c.Left, c.Top);
  if (picture.cx > 0) {
    const TPicturePlacement place = PlacePicture(a.PicturePosition, c, picture.cx, picture.cy, box);
    layout = place.Layout;
    point = place.Point;
  }
  if (a.AntiAlias != aaNone) {
    TGPSolidBrush brush(ColorToGPColor(a.Enabled ? a.Font->Color() : clGray));
    graphics.DrawString(a.Caption, static_cast<int>(a.Caption.size()), font.get(), layout, &format, &brush);
    return point;
  }
  // A clear brush keeps GDI from painting a background box behind the letters and over the
  // gradient.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->Assign(*a.Font);
  if (!a.Enabled) canvas->Font()->SetColor(clGray);
  RECT target{RoundF(layout.X), RoundF(layout.Y), RoundF(layout.X + layout.Width), RoundF(layout.Y + layout.Height)};
  DrawText(canvas->Handle(), a.Caption.c_str(), static_cast<int>(a.Caption.size()), &target,
           DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  return point;
}

void DrawPicture(TCanvas* canvas, const TRect& r, TSize picture, TPoint beside, const TVistaArea& a) {
  int w = r.Right - r.Left, h = r.Bottom - r.Top;
  // Takes 8 pixels off on the grabber's side, which moves a centred picture 4 pixels away from it.
  // This affects pictures without a caption; with one, `beside` is used.
  if (a.GrabberShown) (a.GrabberAtBottom ? h : w) -= 8;
  const TPoint centred(r.Left + std::max(0, (w - picture.cx) / 2), r.Top + std::max(0, (h - picture.cy) / 2));
  const TPoint at = a.Caption.empty() ? centred : beside;
  if (a.Picture && !a.Picture->Empty()) canvas->Draw(at.X, at.Y, a.Picture);
  else if (a.ImageIndex != -1 && a.Images) a.Images->Draw(canvas, at.X, at.Y, a.ImageIndex, a.ImageEnabled);
}

// The separator runs along the grabber's inner side: its top when it sits at the bottom, else its
// left.
void DrawGrabber(TCanvas* canvas, const TRect& g, const TVistaArea& a) {
  canvas->Brush()->SetStyle(bsClear);
  if (a.GrabberLine && a.BorderColor != clNone) {
    canvas->Pen()->SetColor(a.BorderColor);
    canvas->MoveTo(g.Left, g.Top);
    if (a.GrabberAtBottom) canvas->LineTo(g.Right, g.Top);
    else canvas->LineTo(g.Left, g.Bottom);
  }
  const int gw = g.Right - g.Left, gh = g.Bottom - g.Top;
  // Centres an arrow of 5 by 3 and lowers it one pixel: a grabber of 14 by 20 puts it at 4, 9 from
  // its corner.
  DrawGrabberArrow(canvas, TPoint(g.Left + (gw - 5) / 2, g.Top + (gh - 3) / 2 + 1), a.Enabled ? clBlack : clGray);
}

}  // namespace

void DrawVistaGradientEx(TCanvas* canvas, const TRect& r, const TVistaArea& a) {
  const float l = r.Left, t = r.Top, w = r.Right - r.Left, h = r.Bottom - r.Top;
  const TRect g = a.GrabberAtBottom ? TRect(r.Left, r.Bottom - 14, r.Right, r.Bottom)
                                    : TRect(r.Right - 14, r.Top, r.Right, r.Bottom);
  TRect c = r;
  // `c` is the area left for the caption once the 14-pixel grabber is cut off. The halves and the
  // border still use all of `r`.
  if (a.GrabberShown) (a.GrabberAtBottom ? c.Bottom : c.Right) = a.GrabberAtBottom ? g.Top : g.Left;
  TGPGraphics graphics(canvas->Handle());
  if (a.ColorTo == clNone && a.ColorMirror == clNone) {
    if (a.Color != clNone) {
      TGPSolidBrush fill(ColorToGPColor(a.Color));
      graphics.FillRectangle(&fill, BuildRectF(l - 1, t, w, h));
    }
    // The square frame starts two pixels left of `r` yet ends on its last column: l 10 and w 20
    // give 8 to 29.
    if (a.Rounded) Outline(graphics, a.BorderColor, l, t, w - 1, h - 1, true);
    else Outline(graphics, a.BorderColor, l - 2, t, w + 1, h - 1, false);
    return;
  }
  LowerHalf(canvas, graphics, r, a);
  UpperHalf(canvas, graphics, r, a);
  Outline(graphics, a.BorderColor, l, t, w - 1, h - 1, a.Rounded);
  // The two frames nest one and two pixels inside the border, hence sizes 2 and 4 smaller than the
  // border's.
  if (a.Focus) {
    DrawGlowFrame(&graphics, TColor(0xE4AD89), l + 1, t + 1, w - 3, h - 3, 3);
    DrawGlowFocusFrame(&graphics, clGray, l + 2, t + 2, w - 5, h - 5, 3);
  }
  const TSize picture = PictureSize(a);
  // Stays in use when a caption is set without a font; with no caption at all, DrawPicture centres
  // the picture instead.
  TPoint beside(c.Left, c.Top);
  if (!a.Caption.empty() && a.Font) beside = DrawCaption(canvas, graphics, c, picture, a);
  DrawPicture(canvas, r, picture, beside, a);
  if (a.GrabberShown) DrawGrabber(canvas, g, a);
}

// Packs its arguments into a TVistaArea for DrawVistaGradientEx. Fields not set here, such as the
// picture, image list and grabber ones, keep the struct's defaults.
void DrawVistaGradient(TCanvas* canvas, const TRect& r, TColor color, TColor colorTo, TColor colorMirror,
                       TColor colorMirrorTo, TColor borderColor, TGDIPGradient gradient, TGDIPGradient gradientMirror,
                       const String& caption, TFont* font, bool enabled, bool focus, TAntiAlias antiAlias,
                       bool rounded) {
  TVistaArea area;
  area.Color = color;
  area.ColorTo = colorTo;
  area.ColorMirror = colorMirror;
  area.ColorMirrorTo = colorMirrorTo;
  area.BorderColor = borderColor;
  area.Gradient = gradient;
  area.GradientMirror = gradientMirror;
  area.Caption = caption;
  area.Font = font;
  area.Enabled = enabled;
  area.Focus = focus;
  area.AntiAlias = antiAlias;
  area.Rounded = rounded;
  DrawVistaGradientEx(canvas, r, area);
}

}  // namespace vad_toolbar
