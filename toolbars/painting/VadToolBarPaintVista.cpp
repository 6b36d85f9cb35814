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

void FillSolid(TCanvas* Canvas, const TRect& R, TColor Color) {
  if (Color == clNone) return;
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(R);
}

void FillRadial(TGPGraphics& Graphics, const TGPRectF& Ellipse, TGPPointF Centre, TColor CentreColor,
                TColor Surround, const TGPRectF& Filled) {
  TGPGraphicsPath path;
  path.AddEllipse(Ellipse);
  TGPPathGradientBrush brush(&path);
  brush.SetCenterPoint(Centre);
  brush.SetCenterColor(ColorToGPColor(CentreColor));
  ARGB surround = ColorToGPColor(Surround);
  int count = 1;
  brush.SetSurroundColors(&surround, count);
  Graphics.FillRectangle(&brush, Filled);
}

void FillLinear(TGPGraphics& Graphics, const TGPRectF& Over, TColor From, TColor To, TGDIPGradient Kind,
                const TGPRectF& Filled) {
  TGPLinearGradientBrush brush(Over, ColorToGPColor(From), ColorToGPColor(To), GradientModeOf(Kind));
  Graphics.FillRectangle(&brush, Filled);
}

void Outline(TGPGraphics& Graphics, TColor Color, float X, float Y, float W, float H, bool Rounded) {
  if (Color == clNone) return;
  Graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPPen pen(ColorToGPColor(Color), 1);
  if (Rounded)
    DrawGPRoundRect(&Graphics, &pen, X, Y, W, H, 3);
  else
    DrawGPRectPath(&Graphics, &pen, X, Y, W, H);
}

void LowerHalf(TCanvas* Canvas, TGPGraphics& Graphics, const TRect& R, const TVistaArea& A) {
  const float l = R.Left, t = R.Top, w = R.Right - R.Left, h = R.Bottom - R.Top;
  const int half = (R.Bottom - R.Top) / 2;
  FillSolid(Canvas, TRect(R.Left, R.Top + half, R.Right, R.Bottom), A.ColorMirror);
  if (A.ColorMirror == clNone || A.ColorMirrorTo == clNone) return;
  if (A.GradientMirror == ggRadial)
    FillRadial(Graphics, BuildRectF(l, t + half, w, h), BuildPointF(l + static_cast<int>(w) / 2, R.Bottom),
               A.ColorMirrorTo, A.ColorMirror, BuildRectF(l + 1, t + half, w - 1, half + 1));
  else
    FillLinear(Graphics, BuildRectF(l, t + half, w, half), A.ColorMirror, A.ColorMirrorTo, A.GradientMirror,
               BuildRectF(l + 1, t + half + 1, w - 1, half + 1));
}

void UpperHalf(TCanvas* Canvas, TGPGraphics& Graphics, const TRect& R, const TVistaArea& A) {
  const float l = R.Left, t = R.Top, w = R.Right - R.Left, h = R.Bottom - R.Top;
  int half = (R.Bottom - R.Top) / 2;
  FillSolid(Canvas, TRect(R.Left, R.Top, R.Right, R.Top + half), A.Color);
  if (A.Color == clNone || A.ColorTo == clNone) return;
  const TGPRectF over = A.Gradient == ggVertical ? BuildRectF(l, t, w, half) : BuildRectF(l, t, w, h);
  const TGPRectF ellipse = BuildRectF(l, t - half, w, h);
  // An odd height gives the upper gradient the extra row.
  if ((R.Bottom - R.Top) % 2 != 0) ++half;
  const TGPRectF filled = BuildRectF(l + 1, t + 1, w - 1, h - half - 1);
  if (A.Gradient == ggRadial)
    FillRadial(Graphics, ellipse, BuildPointF(l + static_cast<int>(w) / 2, t), A.ColorTo, A.Color, filled);
  else
    FillLinear(Graphics, over, A.Color, A.ColorTo, A.Gradient, filled);
}

TGPRectF MeasureCaption(TCanvas* Canvas, TGPGraphics& Graphics, TGPFont* Font, const TGPRectF& Layout,
                        TGPStringFormat* Format, const TVistaArea& A) {
  const String& text = A.Caption;
  if (A.AntiAlias == aaNone) {
    const TRect at(RoundF(Layout.X), RoundF(Layout.Y), RoundF(Layout.X + Layout.Width), RoundF(Layout.Y + Layout.Height));
    return NarrowMeasure(Canvas->Handle(), text, at);
  }
  TGPRectF box{};
  Graphics.MeasureString(text, static_cast<int>(text.size()), Font, Layout, Format, box);
  return box;
}

TSize PictureSize(const TVistaArea& A) {
  if (A.Picture && !A.Picture->Empty()) return TSize{A.Picture->Width(), A.Picture->Height()};
  if (A.ImageIndex >= 0 && A.Images) return TSize{A.Images->Width(), A.Images->Height()};
  return TSize{0, 0};
}

// Draws the caption and answers the picture's point beside it.
TPoint DrawCaption(TCanvas* Canvas, TGPGraphics& Graphics, const TRect& C, TSize Picture, const TVistaArea& A) {
  std::unique_ptr<TGPFont> font = CaptionFont(A.Font, kBoldItalicUnderline);
  TGPStringFormat format(0, 0);
  SetCaptionFormat(format, 2, false);
  format.SetAlignment(StringAlignmentCenter);
  SetRenderingHint(Graphics, A.AntiAlias);
  TGPRectF layout = FloatRect(C);
  const TGPRectF box = MeasureCaption(Canvas, Graphics, font.get(), layout, &format, A);
  TPoint point(C.Left, C.Top);
  if (Picture.cx > 0) {
    const TPicturePlacement place = PlacePicture(A.PicturePosition, C, Picture.cx, Picture.cy, box);
    layout = place.Layout;
    point = place.Point;
  }
  if (A.AntiAlias != aaNone) {
    TGPSolidBrush brush(ColorToGPColor(A.Enabled ? A.Font->Color() : clGray));
    Graphics.DrawString(A.Caption, static_cast<int>(A.Caption.size()), font.get(), layout, &format, &brush);
    return point;
  }
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Font()->Assign(*A.Font);
  if (!A.Enabled) Canvas->Font()->SetColor(clGray);
  RECT target{RoundF(layout.X), RoundF(layout.Y), RoundF(layout.X + layout.Width), RoundF(layout.Y + layout.Height)};
  DrawText(Canvas->Handle(), A.Caption.c_str(), static_cast<int>(A.Caption.size()), &target,
           DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  return point;
}

void DrawPicture(TCanvas* Canvas, const TRect& R, TSize Picture, TPoint Beside, const TVistaArea& A) {
  int w = R.Right - R.Left, h = R.Bottom - R.Top;
  if (A.GrabberShown) (A.GrabberAtBottom ? h : w) -= 8;
  const TPoint centred(R.Left + std::max(0, (w - Picture.cx) / 2), R.Top + std::max(0, (h - Picture.cy) / 2));
  const TPoint at = A.Caption.empty() ? centred : Beside;
  if (A.Picture && !A.Picture->Empty())
    Canvas->Draw(at.X, at.Y, A.Picture);
  else if (A.ImageIndex != -1 && A.Images)
    A.Images->Draw(Canvas, at.X, at.Y, A.ImageIndex, A.ImageEnabled);
}

void DrawGrabber(TCanvas* Canvas, const TRect& G, const TVistaArea& A) {
  Canvas->Brush()->SetStyle(bsClear);
  if (A.GrabberLine && A.BorderColor != clNone) {
    Canvas->Pen()->SetColor(A.BorderColor);
    Canvas->MoveTo(G.Left, G.Top);
    if (A.GrabberAtBottom)
      Canvas->LineTo(G.Right, G.Top);
    else
      Canvas->LineTo(G.Left, G.Bottom);
  }
  const int gw = G.Right - G.Left, gh = G.Bottom - G.Top;
  DrawGrabberArrow(Canvas, TPoint(G.Left + (gw - 5) / 2, G.Top + (gh - 3) / 2 + 1), A.Enabled ? clBlack : clGray);
}

}  // namespace

void DrawVistaGradientEx(TCanvas* Canvas, const TRect& R, const TVistaArea& A) {
  const float l = R.Left, t = R.Top, w = R.Right - R.Left, h = R.Bottom - R.Top;
  const TRect G = A.GrabberAtBottom ? TRect(R.Left, R.Bottom - 14, R.Right, R.Bottom)
                                    : TRect(R.Right - 14, R.Top, R.Right, R.Bottom);
  TRect C = R;
  if (A.GrabberShown) (A.GrabberAtBottom ? C.Bottom : C.Right) = A.GrabberAtBottom ? G.Top : G.Left;
  TGPGraphics graphics(Canvas->Handle());
  if (A.ColorTo == clNone && A.ColorMirror == clNone) {
    if (A.Color != clNone) {
      TGPSolidBrush fill(ColorToGPColor(A.Color));
      graphics.FillRectangle(&fill, BuildRectF(l - 1, t, w, h));
    }
    if (A.Rounded)
      Outline(graphics, A.BorderColor, l, t, w - 1, h - 1, true);
    else
      Outline(graphics, A.BorderColor, l - 2, t, w + 1, h - 1, false);
    return;
  }
  LowerHalf(Canvas, graphics, R, A);
  UpperHalf(Canvas, graphics, R, A);
  Outline(graphics, A.BorderColor, l, t, w - 1, h - 1, A.Rounded);
  if (A.Focus) {
    DrawGlowFrame(&graphics, TColor(0xE4AD89), l + 1, t + 1, w - 3, h - 3, 3);
    DrawGlowFocusFrame(&graphics, clGray, l + 2, t + 2, w - 5, h - 5, 3);
  }
  const TSize picture = PictureSize(A);
  TPoint beside(C.Left, C.Top);
  if (!A.Caption.empty() && A.Font) beside = DrawCaption(Canvas, graphics, C, picture, A);
  DrawPicture(Canvas, R, picture, beside, A);
  if (A.GrabberShown) DrawGrabber(Canvas, G, A);
}

void DrawVistaGradient(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                       TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient, TGDIPGradient GradientMirror,
                       const String& Caption, TFont* Font, bool Enabled, bool Focus, TAntiAlias AntiAlias,
                       bool Rounded) {
  TVistaArea area;
  area.Color = Color;
  area.ColorTo = ColorTo;
  area.ColorMirror = ColorMirror;
  area.ColorMirrorTo = ColorMirrorTo;
  area.BorderColor = BorderColor;
  area.Gradient = Gradient;
  area.GradientMirror = GradientMirror;
  area.Caption = Caption;
  area.Font = Font;
  area.Enabled = Enabled;
  area.Focus = Focus;
  area.AntiAlias = AntiAlias;
  area.Rounded = Rounded;
  DrawVistaGradientEx(Canvas, R, area);
}

}  // namespace vad_toolbar
