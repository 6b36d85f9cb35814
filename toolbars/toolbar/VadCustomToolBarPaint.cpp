// The toolbar's face: caption band, background, bevel, round corners copied
// from the parent, and the border. The grip and the handle are in
// VadCustomToolBarPaintParts.cpp.
#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiConsts.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

struct TVadCustomToolBar::TBackColors {
  TColor Color, ColorTo, Border;
  int Steps;
  bool Horizontal, RoundEdges;
};

namespace {

// A gradient, a solid fill when one end is not set, nothing when neither is.
void FillBand(TCanvas& c, const TRect& r, TColor from, TColor to, int steps, bool horizontal) {
  if (from == clNone && to == clNone) return;
  if (from == clNone || to == clNone) {
    const TColor solid = from == clNone ? to : from;
    c.Pen()->SetColor(solid);
    c.Brush()->SetColor(solid);
    c.Rectangle(r);
    return;
  }
  DrawGradient(&c, from, to, steps, r, horizontal);
}

void Frame(TCanvas& c, const TRect& r, TColor color) {
  c.Pen()->SetColor(color);
  c.Brush()->SetStyle(bsClear);
  c.Rectangle(r);
  c.Brush()->SetStyle(bsSolid);
}

void Polyline(TCanvas& c, TColor color, std::initializer_list<TPoint> points) {
  c.Pen()->SetColor(color);
  const TPoint* p = points.begin();
  c.MoveTo(p->X, p->Y);
  for (++p; p != points.end(); ++p) c.LineTo(p->X, p->Y);
}

}  // namespace

void TVadCustomToolBar::Paint() {
  if (FData->FUpdateCount > 0) return;
  Inherited::Paint();
  if (FData->FFirstRun) {
    FData->FFirstRun = false;
    if (FData->FToolBarState == tsDocked && FData->FCurrentDock) RestoreFittingControls();
  }
  const TRect a = GetControlAreaRect();
  const TRect cap = GetCaptionRect();
  if (FData->FToolBarState == tsFloating) PaintFloatingCaption(cap);
  else if (FData->FShowCaption) PaintCaptionBand(cap);
  const TRect br = Rect(a.Left, a.Top, a.Right + 1, a.Bottom + 1);
  const TBackColors b = BackgroundColors();
  if (!FData->FCurrentToolBarStyler->Transparent()) PaintBackground(br, b);
  PaintBevel();
  DrawDragGrip();
  DrawPopupIndicator();
  if (b.RoundEdges && FData->FCurrentToolBarStyler->Bevel() == bvNone) PaintCorners(br);
  PaintBorder(br, b);
  PaintMDIButtons();
}

void TVadCustomToolBar::PaintFloatingCaption(const TRect& c) {
  const TCaptionAppearance& a = *FData->FCurrentToolBarStyler->CaptionAppearance();
  TCanvas& cv = *Canvas();
  FillBand(cv, c, a.CaptionColor(), a.CaptionColorTo(), 80, false);
  if (a.CaptionBorderColor() != clNone) Frame(cv, c, a.CaptionBorderColor());
  TRect t = c;
  t.Left += 3;
  if (FData->FShowOptionIndicator) t.Right = GetCustomizeButtonRect().Left;
  else if (FData->FShowClose) t.Right = GetCloseButtonRect().Left;
  cv.Font()->Assign(FData->FParentStyler ? *FData->FCurrentToolBarStyler->CaptionFont() : *FData->FCaptionFont);
  PaintCaptionText(t, a.CaptionTextColor());
  DrawCustomizeButton();
  DrawCloseButton();
}

void TVadCustomToolBar::PaintCaptionText(const TRect& t, TColor textColor) {
  const String text = Caption().empty() ? FData->FWideCaption : Caption();
  if (text.empty()) return;
  TCanvas& cv = *Canvas();
  cv.Font()->SetColor(textColor);
  cv.Brush()->SetStyle(bsClear);
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  if (FData->FCaptionAlignment == taRightJustify) flags |= DT_RIGHT;
  if (FData->FCaptionAlignment == taCenter) flags |= DT_CENTER;
  RECT r{t.Left, t.Top, t.Right, t.Bottom};
  DrawText(cv.Handle(), text.c_str(), static_cast<int>(text.size()), &r, flags);
  cv.Brush()->SetStyle(bsSolid);
}

void TVadCustomToolBar::PaintCaptionBand(const TRect& c) {
  const TCaptionAppearance& a = *FData->FCurrentToolBarStyler->CaptionAppearance();
  const bool hot = FData->FHot || ((OnRibbonPage() || InCompactWindow()) && FData->FActive && Enabled());
  // While the hover glow runs the hot colours fade in and out.
  const bool glow = FData->FGlowTimer && (!OnRibbonPage() || !FData->FActive);
  const auto pick = [&](TColor normal, TColor hotColor) {
    if (hotColor == clNone) return normal;
    if (glow) return BlendColor(hotColor, normal, FData->FStepHover);
    return hot ? hotColor : normal;
  };
  // The pager's tones stand in for the normal colours; the styler's hot ones still apply.
  const TToolBarAppearance* tones = PagerToolBarTones();
  const TColor back = tones ? tones->Color()->Color() : clNone;
  const TColor color = pick(tones ? back : a.CaptionColor(), a.CaptionColorHot());
  const TColor colorTo = pick(tones ? back : a.CaptionColorTo(), a.CaptionColorHotTo());
  const TColor border = pick(tones ? clNone : a.CaptionBorderColor(), a.CaptionBorderColorHot());
  const TColor text =
      pick(tones ? GetPager()->ToolBarCaptionTextColor() : a.CaptionTextColor(), a.CaptionTextColorHot());
  TCanvas& cv = *Canvas();
  FillBand(cv, c, color, colorTo, 80, false);
  if (border != clNone) Frame(cv, c, border);
  const bool horizontal = IsHorizontalToolBar();
  TRect t = c;
  const int start =
      FData->FCurrentToolBarStyler->DragGripStyle() != dsNone && !OnRibbonPage() ? FData->FDragGripWidth + 3 : 3;
  (horizontal ? t.Left : t.Top) += start;
  if (FData->FShowPopupIndicator && FData->FShowRightHandle && !FData->FFullSize)
    (horizontal ? t.Right : t.Bottom) -= FData->FPopupIndicatorWidth + 2;
  const float factor = GetDPIScale(nullptr);
  cv.Font()->Assign(*FData->FCurrentToolBarStyler->CaptionFont());
  cv.Font()->SetSize(static_cast<int>(std::lround(cv.Font()->Size() * factor)));
  if (!horizontal) {
    PaintVerticalCaption(t, text);
    return;
  }
  t.Top -= static_cast<int>(std::lround((factor - 1) * 3));
  if (FData->FShowOptionIndicator && !FData->FShowRightHandle) t.Right = GetCapOptIndicatorRect().Left;
  PaintCaptionText(t, text);
}

// The caption turned to read up the band (docked left) or down it (right).
void TVadCustomToolBar::PaintVerticalCaption(const TRect& t, TColor textColor) {
  TCanvas& cv = *Canvas();
  cv.Font()->SetColor(textColor);
  cv.Brush()->SetStyle(bsClear);
  const int w = cv.TextWidth(Caption());
  const int free = t.Bottom - t.Top - w;
  const bool left = FData->FPosition == daLeft;
  TPoint p = left ? TPoint(t.Left, t.Bottom - free / 2) : TPoint(t.Right, t.Top + free / 2);
  if (FData->FCaptionAlignment == taLeftJustify) p = left ? TPoint(t.Left, t.Bottom - 2) : TPoint(t.Right, t.Top);
  if (FData->FCaptionAlignment == taRightJustify)
    p = left ? TPoint(t.Left, t.Top + w + 2) : TPoint(t.Right, t.Bottom - w - 5);
  cv.Font()->SetOrientation(left ? 900 : 2700);
  DrawVerticalHotKeyText(&cv, Caption(), p);
  cv.Font()->SetOrientation(0);
  cv.Brush()->SetStyle(bsSolid);
}

TVadCustomToolBar::TBackColors TVadCustomToolBar::BackgroundColors() const {
  const TCustomVadToolBarStyler& s = *FData->FCurrentToolBarStyler;
  const TVistaGradientBackground& color = *s.Color();
  TBackColors b{};
  b.Horizontal = color.Direction() == gdHorizontal;
  if (!IsHorizontalToolBar() && !FData->FParentStyler) b.Horizontal = !b.Horizontal;
  b.RoundEdges = s.RoundEdges();
  const bool group = OnRibbonPage() || InCompactWindow();
  const bool hot = FData->FHot || (group && FData->FActive && Enabled());
  const TVistaGradientBackground& back = hot ? *s.ColorHot() : color;
  b.Steps = back.Steps();
  b.Color = group ? back.Mirror()->Color() : back.Color();
  b.ColorTo = group ? back.Mirror()->ColorTo() : back.ColorTo();
  if (hot && b.Color == clNone) b.Color = group ? color.Mirror()->Color() : color.Color();
  if (hot && b.ColorTo == clNone) b.ColorTo = group ? color.Mirror()->ColorTo() : color.ColorTo();
  b.Border = hot && (s.BorderColorHot() != clNone || s.BorderColor() != clNone) ? s.BorderColorHot() : s.BorderColor();
  if (const TToolBarAppearance* tones = PagerToolBarTones(); tones && FData->FToolBarState != tsFloating) {
    b.Color = tones->Color()->Color();
    b.ColorTo = tones->Color()->ColorTo();
    b.Border = tones->BorderColor();
  }
  if (FData->FFullSize) {
    b.Steps = 256;
    b.Color = s.DockColor()->Color();
    b.ColorTo = FData->FToolBarState == tsFloating ? b.Color : s.DockColor()->ColorTo();
    b.Horizontal = s.DockColor()->Direction() == gdHorizontal;
    if (FData->FToolBarState != tsFloating) b.Border = clNone;
    b.RoundEdges = false;
  }
  return b;
}

void TVadCustomToolBar::PaintBackground(const TRect& br, const TBackColors& b) {
  TCanvas& cv = *Canvas();
  if (b.ColorTo == clNone) {
    cv.Pen()->SetColor(b.Color);
    cv.Brush()->SetColor(b.Color);
    cv.Rectangle(br);
  } else if (FData->FToolBarState == tsFloating && FData->FFloatingRows > 1) {
    for (int row = 0; row < FData->FFloatingRows; ++row) {
      const int top = br.Top + row * FData->FSizeAtDock;
      DrawGradient(&cv, b.Color, b.ColorTo, b.Steps, Rect(br.Left, top, br.Right, top + FData->FSizeAtDock),
                   b.Horizontal);
    }
  } else {
    DrawGradient(&cv, b.Color, b.ColorTo, b.Steps, br, b.Horizontal);
  }
  TBitmap* picture = FData->FCurrentToolBarStyler->BackGround();
  if (!picture || picture->Empty() || picture->Width() <= 0 || picture->Height() <= 0) return;
  switch (FData->FCurrentToolBarStyler->BackGroundDisplay()) {
    case bdTile:
      for (int y = 0; y < Height() - 1; y += picture->Height())
        for (int x = 0; x < Width() - 1; x += picture->Width()) cv.Draw(x, y, picture);
      break;
    case bdCenter: cv.Draw((Width() - picture->Width()) / 2, (Height() - picture->Height()) / 2, picture); break;
    case bdStretch: cv.StretchDraw(Rect(br.Left + 2, br.Top + 2, br.Right - 2, br.Bottom - 2), picture); break;
  }
}

void TVadCustomToolBar::PaintBevel() {
  if (!FData->FCurrentToolBarStyler->UseBevel() || FData->FToolBarState == tsFloating) return;
  TCanvas& cv = *Canvas();
  const int w = Width(), h = Height();
  switch (FData->FCurrentToolBarStyler->Bevel()) {
    case bvLowered:
      Polyline(cv, clBtnShadow, {TPoint(1, h), TPoint(1, 1), TPoint(w, 1)});
      Polyline(cv, clWhite, {TPoint(w - 1, 1), TPoint(w - 1, h - 1), TPoint(1, h - 1)});
      break;
    case bvRaised:
    case bvSpace:
      Polyline(cv, clWhite, {TPoint(0, h), TPoint(0, 0), TPoint(w, 0)});
      Polyline(cv, clBtnShadow, {TPoint(w - 1, 0), TPoint(w - 1, h - 1), TPoint(0, h - 1)});
      break;
    default: break;
  }
}

// Three pixels at each corner take the colour of what lies just outside the
// toolbar there, read from the dock panel's kept background.
void TVadCustomToolBar::PaintCorners(TRect br) {
  if (FData->FShowCaption && FData->FToolBarState != tsFloating) {
    const TRect client = ClientRect();
    const bool horizontal = IsHorizontalToolBar();
    if (FData->FCaptionPosition == cpTop) (horizontal ? br.Top : br.Left) = horizontal ? client.Top : client.Left;
    else (horizontal ? br.Bottom : br.Right) = (horizontal ? client.Bottom : client.Right) + 1;
  }
  TBitmap* back =
      FData->FToolBarState == tsDocked && FData->FCurrentDock ? FData->FCurrentDock->GetBackgroundImage() : nullptr;
  if (!back || back->Empty()) return;
  TCanvas& cv = *Canvas();
  TCanvas& bk = *back->Canvas();
  const int x = Left(), y = Top(), w = Width(), h = Height();
  const int l = br.Left, t = br.Top, r = br.Right, b = br.Bottom;
  const auto copy = [&](TPoint to, TPoint from) { cv.SetPixels(to.X, to.Y, bk.Pixels(from.X, from.Y)); };
  const auto pattern = [&](TPoint p1, TPoint p2, TPoint p3, TPoint f1, TPoint f2, TPoint f3) {
    copy(p1, f1);
    copy(p2, f2);
    copy(p3, f3);
  };
  const bool conditional = !FData->FShowRightHandle && !FData->FFullSize;
  pattern({l, t}, {l + 1, t}, {l, t + 1}, {x - 1, y - 1}, {x + 1, y - 1}, {x - 1, y});
  if (IsHorizontalToolBar()) {
    pattern({l, b - 2}, {l + 1, b - 2}, {l, b - 3}, {x - 1, y + h}, {x - 1, y + h}, {x - 1, y + h});
    if (!conditional) return;
    pattern({r - 2, t}, {r - 3, t}, {r - 2, t + 1}, {x + w - 1, y}, {x + w - 2, y}, {x + w - 1, y});
    pattern({r - 2, b - 2}, {r - 3, b - 2}, {r - 2, b - 3}, {x + w - 1, y + h}, {x + w - 2, y + h}, {x + w - 1, y + h});
    return;
  }
  pattern({r - 1, t}, {r - 2, t}, {r - 1, t + 1}, {x + w, y}, {x + w - 1, y}, {x + w, y + 1});
  if (!conditional) return;
  pattern({l, b - 2}, {l + 1, b - 2}, {l, b - 3}, {x + 1, y + h}, {x + 2, y + h}, {x + 1, y + h});
  pattern({r - 2, b - 2}, {r - 3, b - 2}, {r - 2, b - 3}, {x + w - 1, y + h}, {x + w - 2, y + h}, {x + w - 1, y + h});
}

void TVadCustomToolBar::PaintBorder(const TRect& br, const TBackColors& b) {
  if (b.Border == clNone || FData->FToolBarState == tsFloating) return;
  TCanvas& cv = *Canvas();
  // With the pager's tones a line at the right end parts the toolbars of a page.
  if (PagerToolBarTones() && !FData->FCompact) {
    cv.Pen()->SetColor(b.Border);
    cv.MoveTo(br.Right - 2, br.Top);
    cv.LineTo(br.Right - 2, br.Bottom);
  }
  if (GetScenicRibbonFlag() || PagerToolBarTones()) return;
  cv.Pen()->SetColor(b.Border);
  cv.Brush()->SetStyle(bsClear);
  if (!b.RoundEdges || FData->FCurrentToolBarStyler->Bevel() != bvNone) cv.Rectangle(br);
  else cv.RoundRect(br.Left, br.Top, br.Right - 1, br.Bottom - 1, 6, 6);
  cv.Brush()->SetStyle(bsSolid);
}

}  // namespace vad_toolbar
