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
void FillBand(TCanvas& C, const TRect& R, TColor From, TColor To, int Steps, bool Horizontal) {
  if (From == clNone && To == clNone) return;
  if (From == clNone || To == clNone) {
    const TColor Solid = From == clNone ? To : From;
    C.Pen()->SetColor(Solid);
    C.Brush()->SetColor(Solid);
    C.Rectangle(R);
    return;
  }
  DrawGradient(&C, From, To, Steps, R, Horizontal);
}

void Frame(TCanvas& C, const TRect& R, TColor Color) {
  C.Pen()->SetColor(Color);
  C.Brush()->SetStyle(bsClear);
  C.Rectangle(R);
  C.Brush()->SetStyle(bsSolid);
}

void Polyline(TCanvas& C, TColor Color, std::initializer_list<TPoint> Points) {
  C.Pen()->SetColor(Color);
  const TPoint* P = Points.begin();
  C.MoveTo(P->X, P->Y);
  for (++P; P != Points.end(); ++P) C.LineTo(P->X, P->Y);
}

}  // namespace

void TVadCustomToolBar::Paint() {
  if (FData->FUpdateCount > 0) return;
  Inherited::Paint();
  if (FData->FFirstRun) {
    FData->FFirstRun = false;
    if (FData->FToolBarState == tsDocked && FData->FCurrentDock) RestoreFittingControls();
  }
  const TRect A = GetControlAreaRect();
  const TRect Cap = GetCaptionRect();
  if (FData->FToolBarState == tsFloating) PaintFloatingCaption(Cap);
  else if (FData->FShowCaption) PaintCaptionBand(Cap);
  const TRect BR = Rect(A.Left, A.Top, A.Right + 1, A.Bottom + 1);
  const TBackColors B = BackgroundColors();
  if (!FData->FCurrentToolBarStyler->Transparent()) PaintBackground(BR, B);
  PaintBevel();
  DrawDragGrip();
  DrawPopupIndicator();
  if (B.RoundEdges && FData->FCurrentToolBarStyler->Bevel() == bvNone) PaintCorners(BR);
  PaintBorder(BR, B);
  PaintMDIButtons();
}

void TVadCustomToolBar::PaintFloatingCaption(const TRect& C) {
  const TCaptionAppearance& A = *FData->FCurrentToolBarStyler->CaptionAppearance();
  TCanvas& Cv = *Canvas();
  FillBand(Cv, C, A.CaptionColor(), A.CaptionColorTo(), 80, false);
  if (A.CaptionBorderColor() != clNone) Frame(Cv, C, A.CaptionBorderColor());
  TRect T = C;
  T.Left += 3;
  if (FData->FShowOptionIndicator) T.Right = GetCustomizeButtonRect().Left;
  else if (FData->FShowClose) T.Right = GetCloseButtonRect().Left;
  Cv.Font()->Assign(FData->FParentStyler ? *FData->FCurrentToolBarStyler->CaptionFont() : *FData->FCaptionFont);
  PaintCaptionText(T, A.CaptionTextColor());
  DrawCustomizeButton();
  DrawCloseButton();
}

void TVadCustomToolBar::PaintCaptionText(const TRect& T, TColor TextColor) {
  const String Text = Caption().empty() ? FData->FWideCaption : Caption();
  if (Text.empty()) return;
  TCanvas& Cv = *Canvas();
  Cv.Font()->SetColor(TextColor);
  Cv.Brush()->SetStyle(bsClear);
  UINT Flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  if (FData->FCaptionAlignment == taRightJustify) Flags |= DT_RIGHT;
  if (FData->FCaptionAlignment == taCenter) Flags |= DT_CENTER;
  RECT R{T.Left, T.Top, T.Right, T.Bottom};
  DrawText(Cv.Handle(), Text.c_str(), static_cast<int>(Text.size()), &R, Flags);
  Cv.Brush()->SetStyle(bsSolid);
}

void TVadCustomToolBar::PaintCaptionBand(const TRect& C) {
  const TCaptionAppearance& A = *FData->FCurrentToolBarStyler->CaptionAppearance();
  const bool Hot = FData->FHot || ((OnRibbonPage() || InCompactWindow()) && FData->FActive && Enabled());
  // While the hover glow runs the hot colours fade in and out.
  const bool Glow = FData->FGlowTimer && (!OnRibbonPage() || !FData->FActive);
  const auto Pick = [&](TColor Normal, TColor HotColor) {
    if (HotColor == clNone) return Normal;
    if (Glow) return BlendColor(HotColor, Normal, FData->FStepHover);
    return Hot ? HotColor : Normal;
  };
  // The pager's tones stand in for the normal colours; the styler's hot ones still apply.
  const TToolBarAppearance* Tones = PagerToolBarTones();
  const TColor Back = Tones ? Tones->Color()->Color() : clNone;
  const TColor Color = Pick(Tones ? Back : A.CaptionColor(), A.CaptionColorHot());
  const TColor ColorTo = Pick(Tones ? Back : A.CaptionColorTo(), A.CaptionColorHotTo());
  const TColor Border = Pick(Tones ? clNone : A.CaptionBorderColor(), A.CaptionBorderColorHot());
  const TColor Text =
      Pick(Tones ? GetPager()->ToolBarCaptionTextColor() : A.CaptionTextColor(), A.CaptionTextColorHot());
  TCanvas& Cv = *Canvas();
  FillBand(Cv, C, Color, ColorTo, 80, false);
  if (Border != clNone) Frame(Cv, C, Border);
  const bool Horizontal = IsHorizontalToolBar();
  TRect T = C;
  const int Start =
      FData->FCurrentToolBarStyler->DragGripStyle() != dsNone && !OnRibbonPage() ? FData->FDragGripWidth + 3 : 3;
  (Horizontal ? T.Left : T.Top) += Start;
  if (FData->FShowPopupIndicator && FData->FShowRightHandle && !FData->FFullSize)
    (Horizontal ? T.Right : T.Bottom) -= FData->FPopupIndicatorWidth + 2;
  const float Factor = GetDPIScale(nullptr);
  Cv.Font()->Assign(*FData->FCurrentToolBarStyler->CaptionFont());
  Cv.Font()->SetSize(static_cast<int>(std::lround(Cv.Font()->Size() * Factor)));
  if (!Horizontal) {
    PaintVerticalCaption(T, Text);
    return;
  }
  T.Top -= static_cast<int>(std::lround((Factor - 1) * 3));
  if (FData->FShowOptionIndicator && !FData->FShowRightHandle) T.Right = GetCapOptIndicatorRect().Left;
  PaintCaptionText(T, Text);
}

// The caption turned to read up the band (docked left) or down it (right).
void TVadCustomToolBar::PaintVerticalCaption(const TRect& T, TColor TextColor) {
  TCanvas& Cv = *Canvas();
  Cv.Font()->SetColor(TextColor);
  Cv.Brush()->SetStyle(bsClear);
  const int W = Cv.TextWidth(Caption());
  const int Free = T.Bottom - T.Top - W;
  const bool Left = FData->FPosition == daLeft;
  TPoint P = Left ? TPoint(T.Left, T.Bottom - Free / 2) : TPoint(T.Right, T.Top + Free / 2);
  if (FData->FCaptionAlignment == taLeftJustify) P = Left ? TPoint(T.Left, T.Bottom - 2) : TPoint(T.Right, T.Top);
  if (FData->FCaptionAlignment == taRightJustify)
    P = Left ? TPoint(T.Left, T.Top + W + 2) : TPoint(T.Right, T.Bottom - W - 5);
  Cv.Font()->SetOrientation(Left ? 900 : 2700);
  DrawVerticalHotKeyText(&Cv, Caption(), P);
  Cv.Font()->SetOrientation(0);
  Cv.Brush()->SetStyle(bsSolid);
}

TVadCustomToolBar::TBackColors TVadCustomToolBar::BackgroundColors() const {
  const TCustomVadToolBarStyler& S = *FData->FCurrentToolBarStyler;
  const TVistaGradientBackground& Color = *S.Color();
  TBackColors B{};
  B.Horizontal = Color.Direction() == gdHorizontal;
  if (!IsHorizontalToolBar() && !FData->FParentStyler) B.Horizontal = !B.Horizontal;
  B.RoundEdges = S.RoundEdges();
  const bool Group = OnRibbonPage() || InCompactWindow();
  const bool Hot = FData->FHot || (Group && FData->FActive && Enabled());
  const TVistaGradientBackground& Back = Hot ? *S.ColorHot() : Color;
  B.Steps = Back.Steps();
  B.Color = Group ? Back.Mirror()->Color() : Back.Color();
  B.ColorTo = Group ? Back.Mirror()->ColorTo() : Back.ColorTo();
  if (Hot && B.Color == clNone) B.Color = Group ? Color.Mirror()->Color() : Color.Color();
  if (Hot && B.ColorTo == clNone) B.ColorTo = Group ? Color.Mirror()->ColorTo() : Color.ColorTo();
  B.Border = Hot && (S.BorderColorHot() != clNone || S.BorderColor() != clNone) ? S.BorderColorHot() : S.BorderColor();
  if (const TToolBarAppearance* Tones = PagerToolBarTones(); Tones && FData->FToolBarState != tsFloating) {
    B.Color = Tones->Color()->Color();
    B.ColorTo = Tones->Color()->ColorTo();
    B.Border = Tones->BorderColor();
  }
  if (FData->FFullSize) {
    B.Steps = 256;
    B.Color = S.DockColor()->Color();
    B.ColorTo = FData->FToolBarState == tsFloating ? B.Color : S.DockColor()->ColorTo();
    B.Horizontal = S.DockColor()->Direction() == gdHorizontal;
    if (FData->FToolBarState != tsFloating) B.Border = clNone;
    B.RoundEdges = false;
  }
  return B;
}

void TVadCustomToolBar::PaintBackground(const TRect& BR, const TBackColors& B) {
  TCanvas& Cv = *Canvas();
  if (B.ColorTo == clNone) {
    Cv.Pen()->SetColor(B.Color);
    Cv.Brush()->SetColor(B.Color);
    Cv.Rectangle(BR);
  } else if (FData->FToolBarState == tsFloating && FData->FFloatingRows > 1) {
    for (int Row = 0; Row < FData->FFloatingRows; ++Row) {
      const int Top = BR.Top + Row * FData->FSizeAtDock;
      DrawGradient(&Cv, B.Color, B.ColorTo, B.Steps, Rect(BR.Left, Top, BR.Right, Top + FData->FSizeAtDock),
                   B.Horizontal);
    }
  } else {
    DrawGradient(&Cv, B.Color, B.ColorTo, B.Steps, BR, B.Horizontal);
  }
  TBitmap* Picture = FData->FCurrentToolBarStyler->BackGround();
  if (!Picture || Picture->Empty() || Picture->Width() <= 0 || Picture->Height() <= 0) return;
  switch (FData->FCurrentToolBarStyler->BackGroundDisplay()) {
    case bdTile:
      for (int Y = 0; Y < Height() - 1; Y += Picture->Height())
        for (int X = 0; X < Width() - 1; X += Picture->Width()) Cv.Draw(X, Y, Picture);
      break;
    case bdCenter:
      Cv.Draw((Width() - Picture->Width()) / 2, (Height() - Picture->Height()) / 2, Picture);
      break;
    case bdStretch:
      Cv.StretchDraw(Rect(BR.Left + 2, BR.Top + 2, BR.Right - 2, BR.Bottom - 2), Picture);
      break;
  }
}

void TVadCustomToolBar::PaintBevel() {
  if (!FData->FCurrentToolBarStyler->UseBevel() || FData->FToolBarState == tsFloating) return;
  TCanvas& Cv = *Canvas();
  const int W = Width(), H = Height();
  switch (FData->FCurrentToolBarStyler->Bevel()) {
    case bvLowered:
      Polyline(Cv, clBtnShadow, {TPoint(1, H), TPoint(1, 1), TPoint(W, 1)});
      Polyline(Cv, clWhite, {TPoint(W - 1, 1), TPoint(W - 1, H - 1), TPoint(1, H - 1)});
      break;
    case bvRaised:
    case bvSpace:
      Polyline(Cv, clWhite, {TPoint(0, H), TPoint(0, 0), TPoint(W, 0)});
      Polyline(Cv, clBtnShadow, {TPoint(W - 1, 0), TPoint(W - 1, H - 1), TPoint(0, H - 1)});
      break;
    default:
      break;
  }
}

// Three pixels at each corner take the colour of what lies just outside the
// toolbar there, read from the dock panel's kept background.
void TVadCustomToolBar::PaintCorners(TRect BR) {
  if (FData->FShowCaption && FData->FToolBarState != tsFloating) {
    const TRect Client = ClientRect();
    const bool Horizontal = IsHorizontalToolBar();
    if (FData->FCaptionPosition == cpTop) (Horizontal ? BR.Top : BR.Left) = Horizontal ? Client.Top : Client.Left;
    else (Horizontal ? BR.Bottom : BR.Right) = (Horizontal ? Client.Bottom : Client.Right) + 1;
  }
  TBitmap* Back =
      FData->FToolBarState == tsDocked && FData->FCurrentDock ? FData->FCurrentDock->GetBackgroundImage() : nullptr;
  if (!Back || Back->Empty()) return;
  TCanvas& Cv = *Canvas();
  TCanvas& Bk = *Back->Canvas();
  const int X = Left(), Y = Top(), W = Width(), H = Height();
  const int L = BR.Left, T = BR.Top, R = BR.Right, B = BR.Bottom;
  const auto Copy = [&](TPoint To, TPoint From) { Cv.SetPixels(To.X, To.Y, Bk.Pixels(From.X, From.Y)); };
  const auto Pattern = [&](TPoint P1, TPoint P2, TPoint P3, TPoint F1, TPoint F2, TPoint F3) {
    Copy(P1, F1);
    Copy(P2, F2);
    Copy(P3, F3);
  };
  const bool Conditional = !FData->FShowRightHandle && !FData->FFullSize;
  Pattern({L, T}, {L + 1, T}, {L, T + 1}, {X - 1, Y - 1}, {X + 1, Y - 1}, {X - 1, Y});
  if (IsHorizontalToolBar()) {
    Pattern({L, B - 2}, {L + 1, B - 2}, {L, B - 3}, {X - 1, Y + H}, {X - 1, Y + H}, {X - 1, Y + H});
    if (!Conditional) return;
    Pattern({R - 2, T}, {R - 3, T}, {R - 2, T + 1}, {X + W - 1, Y}, {X + W - 2, Y}, {X + W - 1, Y});
    Pattern({R - 2, B - 2}, {R - 3, B - 2}, {R - 2, B - 3}, {X + W - 1, Y + H}, {X + W - 2, Y + H}, {X + W - 1, Y + H});
    return;
  }
  Pattern({R - 1, T}, {R - 2, T}, {R - 1, T + 1}, {X + W, Y}, {X + W - 1, Y}, {X + W, Y + 1});
  if (!Conditional) return;
  Pattern({L, B - 2}, {L + 1, B - 2}, {L, B - 3}, {X + 1, Y + H}, {X + 2, Y + H}, {X + 1, Y + H});
  Pattern({R - 2, B - 2}, {R - 3, B - 2}, {R - 2, B - 3}, {X + W - 1, Y + H}, {X + W - 2, Y + H}, {X + W - 1, Y + H});
}

void TVadCustomToolBar::PaintBorder(const TRect& BR, const TBackColors& B) {
  if (B.Border == clNone || FData->FToolBarState == tsFloating) return;
  TCanvas& Cv = *Canvas();
  // With the pager's tones a line at the right end parts the toolbars of a page.
  if (PagerToolBarTones() && !FData->FCompact) {
    Cv.Pen()->SetColor(B.Border);
    Cv.MoveTo(BR.Right - 2, BR.Top);
    Cv.LineTo(BR.Right - 2, BR.Bottom);
  }
  if (GetScenicRibbonFlag() || PagerToolBarTones()) return;
  Cv.Pen()->SetColor(B.Border);
  Cv.Brush()->SetStyle(bsClear);
  if (!B.RoundEdges || FData->FCurrentToolBarStyler->Bevel() != bvNone) Cv.Rectangle(BR);
  else Cv.RoundRect(BR.Left, BR.Top, BR.Right - 1, BR.Bottom - 1, 6, 6);
  Cv.Brush()->SetStyle(bsSolid);
}

}  // namespace vad_toolbar
