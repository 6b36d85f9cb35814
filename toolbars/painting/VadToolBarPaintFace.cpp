#include <algorithm>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintGlow.h"
#include "toolbars/painting/VadToolBarPaintTextInternal.h"
#include "toolbars/painting/VadToolBarPaintVista.h"

namespace vad_toolbar {

using namespace text_detail;

namespace {

constexpr int kDropDownSize = 14;
constexpr int kSplitPartSize = 12;

TColor Darker(TColor Color, bool Dark) { return Dark ? AdjustColor(Color, -10) : Color; }

void Halves(TGPGraphics& Graphics, const TRect& Lower, const TRect& Upper, const TGlowFace& F, bool Dark,
            TGDIPGradient UpperKind) {
  if (Lower.Bottom > Lower.Top)
    DrawRadialGlowEx(&Graphics, Lower, Darker(F.ColorMirrorTo, Dark), Darker(F.ColorMirror, Dark), F.GradientMirror,
                     false);
  DrawRadialGlowEx(&Graphics, Upper, Darker(F.Color, Dark), Darker(F.ColorTo, Dark), UpperKind, true);
}

void Background(TGPGraphics& Graphics, const TRect& R, const TGlowFace& F) {
  const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, half = (B - T) / 2;
  if (!(F.DropDown && F.DropDownSplit && F.DropDownLine)) {
    Halves(Graphics, TRect(L, T + half - 1, Rt, B), TRect(L, T, Rt, B - half), F, false, F.Gradient);
    return;
  }
  // Pressed on the drop-down part the main part is darker, else the drop-down part is.
  const bool mainDark = F.DownPart != 2;
  const TGDIPGradient partKind = mainDark ? ggRadial : F.Gradient;
  const int s = kSplitPartSize;
  if (F.DropDownAtBottom) {
    const int h2 = (B - T - s) / 2;
    Halves(Graphics, TRect(L, T + h2 - 1, Rt, B - s), TRect(L, T, Rt, B - h2 - s), F, mainDark, F.Gradient);
    Halves(Graphics, TRect(), TRect(L, B - s, Rt, B), F, !mainDark, partKind);
    return;
  }
  Halves(Graphics, TRect(L, T + half - 1, Rt - s, B), TRect(L, T, Rt - s, B - half), F, mainDark, F.Gradient);
  Halves(Graphics, TRect(Rt - s, T + half - 1, Rt, B), TRect(Rt - s, T, Rt, B - half), F, !mainDark, partKind);
}

void Border(TGPGraphics& Graphics, const TRect& R, const TGlowFace& F, float Radius) {
  const float X = R.Left, Y = R.Top, W = R.Right - 1, H = R.Bottom - 1;
  switch (F.ButtonPosition) {
    case 1: DrawGlowFrameLeft(&Graphics, F.BorderColor, X, Y, W, H, Radius); break;
    case 2: DrawGlowFrameMiddle(&Graphics, F.BorderColor, X, Y, W, H, F.Hot); break;
    case 3: DrawGlowFrameRight(&Graphics, F.BorderColor, X, Y, W, H, Radius, F.Hot); break;
    default: DrawGlowFrame(&Graphics, F.BorderColor, X, Y, W, H, Radius);
  }
}

bool ValidGraphic(const TGraphic* Graphic) {
  return Graphic && !Graphic->Empty() && Graphic->Width() > 1 && Graphic->Height() > 1;
}

TSize PictureSize(const TGlowFace& F) {
  TSize size{0, 0};
  if (ValidGraphic(F.Graphic))
    size = TSize{F.Graphic->Width(), F.Graphic->Height()};
  else if (F.Picture && !F.Picture->Empty())
    size = TSize{F.Picture->Width(), F.Picture->Height()};
  else if (F.ImageIndex >= 0 && F.Images)
    size = TSize{F.Images->Width(), F.Images->Height()};
  if (size.cx > 0 && F.Spacing > 0) size.cx += F.Spacing;
  return size;
}

UINT GdiCaptionFlags(int Layout) {
  switch (Layout) {
    case 1: case 2: case 3: return DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    case 5: return DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
    case 6: return DT_SINGLELINE | DT_CENTER;
    case 7: return DT_SINGLELINE | DT_BOTTOM | DT_CENTER;
    default: return DT_SINGLELINE | DT_VCENTER;
  }
}

struct TCaptionBlock {
  TGPRectF Box{};
  TPoint PicturePoint;
};

void SetFaceFormat(TGPStringFormat& Format, const TGlowFace& F) {
  if (!F.WordWrap) Format.SetFormatFlags(StringFormatFlagsNoWrap);
  Format.SetAlignment(F.Layout == 4 ? StringAlignmentNear : (F.Layout == 5 ? StringAlignmentFar : StringAlignmentCenter));
  Format.SetLineAlignment(F.Layout == 6 ? StringAlignmentNear
                                        : (F.Layout == 7 ? StringAlignmentFar : StringAlignmentCenter));
  Format.SetHotkeyPrefix(HotkeyPrefixShow);
  Format.SetTrimming(F.Trimming);
}

// Measures the caption (Size gets the block) and, unless only measuring, draws it; answers the picture's point.
TPoint Caption(TCanvas* Canvas, TGPGraphics& Graphics, const TRect& R, const TRect& C, TSize Picture,
               const TGlowFace& F, TSize& Size) {
  const String& text = F.Caption.empty() ? F.WideCaption : F.Caption;
  std::unique_ptr<TGPFont> font = CaptionFont(F.Font, kBoldItalicUnderline);
  TGPStringFormat format(0, 0);
  SetFaceFormat(format, F);
  SetRenderingHint(Graphics, F.AntiAlias);
  TGPRectF layout = F.MeasureOnly ? BuildRectF(C.Left, C.Top, 4096, 4096) : FloatRect(C);
  const bool gdiPlus = F.AntiAlias != aaNone && IsVectorFont(Canvas);
  TGPRectF box{};
  Canvas->Font()->Assign(*F.Font);
  if (gdiPlus) {
    Graphics.MeasureString(text, static_cast<int>(text.size()), font.get(), layout, &format, box);
  } else {
    RECT measured{C.Left, C.Top, C.Right, C.Bottom};
    const int height = DrawText(Canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &measured,
                                DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    box = BuildRectF(measured.left, measured.top, measured.right - measured.left, height);
    const int cw = C.Right - C.Left, ch = C.Bottom - C.Top;
    if (F.Layout == 0) box.X = C.Left + (cw - box.Width - Picture.cx) / 2;
    if (F.Layout == 1) box.Y = (ch + C.Top - height - Picture.cy - 2) / 2;
  }
  Size = TSize{RoundF(box.Width) + Picture.cx + F.Spacing,
               std::max(RoundF(box.Height) + F.Spacing, Picture.cy + F.Spacing)};
  if (F.MeasureOnly) return TPoint(C.Left, C.Top);
  TPoint point(C.Left, C.Top);
  if (Picture.cx > 0 || Picture.cy > 0) {
    const TPicturePlacement place = PlacePicture(F.Layout % 4, C, Picture.cx, Picture.cy, box);
    layout = place.Layout;
    point = place.Point;
  }
  if (F.TextInWholeRect) layout = FloatRect(R);
  if (F.ShowPicture && F.TextInWholeRect && ValidGraphic(F.Graphic)) Canvas->Draw(point.X, point.Y, F.Graphic);
  if (!F.DrawCaption) return point;
  if (gdiPlus) {
    TGPSolidBrush brush(ColorToGPColor(F.Enabled ? F.Font->Color() : clGray));
    Graphics.DrawString(text, static_cast<int>(text.size()), font.get(), layout, &format, &brush);
    return point;
  }
  Canvas->Brush()->SetStyle(bsClear);
  if (!F.Enabled) Canvas->Font()->SetColor(clGray);
  RECT target{RoundF(layout.X) + (F.Layout == 4 ? 2 : 0), RoundF(layout.Y), RoundF(layout.X + layout.Width),
              RoundF(layout.Y + layout.Height)};
  DrawText(Canvas->Handle(), F.Caption.c_str(), static_cast<int>(F.Caption.size()), &target, GdiCaptionFlags(F.Layout));
  return point;
}

void Picture(TCanvas* Canvas, const TRect& C, TSize Size, TPoint Beside, bool HasCaption, const TGlowFace& F) {
  TRect area = C;
  if (F.DropDown) (F.DropDownAtBottom ? area.Bottom : area.Right) -= 8;
  const int w = area.Right - area.Left, h = area.Bottom - area.Top;
  auto centred = [&](int pw, int ph) {
    return TPoint(area.Left + std::max(0, (w - pw) / 2), area.Top + std::max(0, (h - ph) / 2));
  };
  if (ValidGraphic(F.Graphic)) {
    const TPoint at = HasCaption ? Beside : centred(F.Graphic->Width(), F.Graphic->Height());
    Canvas->Draw(at.X, at.Y, F.Graphic);
  } else if (F.Picture && !F.Picture->Empty()) {
    const TPoint at = HasCaption ? Beside : centred(Size.cx, Size.cy);
    Canvas->Draw(at.X, at.Y, F.Picture);
  } else if (F.ImageIndex >= 0 && F.Images) {
    const TPoint at = HasCaption ? Beside : centred(F.Images->Width(), F.Images->Height());
    F.Images->Draw(Canvas, at.X, at.Y, F.ImageIndex, F.ImageEnabled);
  }
}

void DropDownPart(TCanvas* Canvas, const TRect& D, const TGlowFace& F) {
  if (F.DropDownSplit && F.DropDownLine && F.BorderColor != clNone) {
    Canvas->Pen()->SetColor(F.BorderColor);
    Canvas->MoveTo(D.Left, D.Top);
    if (F.DropDownAtBottom)
      Canvas->LineTo(D.Right, D.Top);
    else
      Canvas->LineTo(D.Left, D.Bottom);
  }
  const int dw = D.Right - D.Left, dh = D.Bottom - D.Top;
  DrawGlowDropDownArrow(Canvas, TPoint(D.Left + (dw - 5) / 2, D.Top + (dh - 3) / 2 + 1), F.Enabled ? clBlack : clGray,
                        clWhite, F.ArrowDown);
}

}  // namespace

void DrawGlowButtonFace(TCanvas* Canvas, const TRect& R, const TGlowFace& F, TSize& Size) {
  const TRect D = F.DropDownAtBottom ? TRect(R.Left, R.Bottom - kDropDownSize, R.Right, R.Bottom)
                                     : TRect(R.Right - kDropDownSize, R.Top, R.Right, R.Bottom);
  TRect C = R;
  if (F.DropDown) (F.DropDownAtBottom ? C.Bottom : C.Right) = F.DropDownAtBottom ? D.Top : D.Left;
  TGPGraphics graphics(Canvas->Handle());
  if (!F.Transparent) Background(graphics, R, F);
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  const float radius = F.Rounded ? 3 : 0;
  if (!F.Transparent && F.ShowBorder && F.BorderColor != clNone) Border(graphics, R, F, radius);
  if (F.Focus) {
    const float w = R.Right - R.Left, h = R.Bottom - R.Top;
    DrawGlowFrame(&graphics, TColor(0xE4AD89), R.Left + 1, R.Top + 1, w - 3, h - 3, radius);
    DrawGlowFocusFrame(&graphics, clGray, R.Left + 2, R.Top + 2, w - 5, h - 5, radius);
  }
  const TSize picture = PictureSize(F);
  Size = picture;
  const bool hasCaption = !(F.Caption.empty() && F.WideCaption.empty());
  TPoint beside(C.Left, C.Top);
  if (hasCaption && F.Font) beside = Caption(Canvas, graphics, R, C, picture, F, Size);
  if (F.MeasureOnly) return;
  if (F.ShowPicture && !F.TextInWholeRect) Picture(Canvas, C, picture, beside, hasCaption, F);
  if (F.DropDown) DropDownPart(Canvas, D, F);
}

}  // namespace vad_toolbar
