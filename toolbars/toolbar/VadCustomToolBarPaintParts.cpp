// The toolbar's drag grip, popup indicator (right handle) with its chevron
// and option arrow, and the floating caption's buttons.
#include <algorithm>

#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintVista.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

struct TLine {
  int X1, Y1, X2, Y2;
};

// Lines relative to a corner, drawn in one colour with the end point left out.
void Lines(TCanvas& C, TColor Color, TPoint Origin, std::initializer_list<TLine> List) {
  C.Pen()->SetColor(Color);
  for (const TLine& L : List) {
    C.MoveTo(Origin.X + L.X1, Origin.Y + L.Y1);
    C.LineTo(Origin.X + L.X2, Origin.Y + L.Y2);
  }
}

void Square(TCanvas& C, TColor Color, int X, int Y) {
  C.Pen()->SetColor(Color);
  C.Brush()->SetColor(Color);
  C.Rectangle(X, Y, X + 2, Y + 2);
}

}  // namespace

void TVadCustomToolBar::DrawDragGrip() {
  TDragGripStyle Style = FData->FCurrentToolBarStyler->DragGripStyle();
  if (OnRibbonPage() || InCompactWindow()) Style = dsNone;
  if (Style == dsNone || FData->FToolBarState == tsFloating) return;
  const bool Horizontal = IsHorizontalToolBar();
  const TRect G = Horizontal ? Rect(1, 1, FData->FDragGripWidth, Height()) : Rect(1, 1, Width(), FData->FDragGripWidth);
  TCanvas& C = *Canvas();
  TBitmap* Image = FData->FCurrentToolBarStyler->DragGripImage();
  if (Image && !Image->Empty()) {
    C.StretchDraw(G, Image);
    return;
  }
  const int Length = Horizontal ? G.Bottom : G.Right;
  switch (Style) {
    case dsDots:
      for (int I = 0; I < (Length - 8) / 4; ++I) {
        const int X = Horizontal ? G.Left + 3 : G.Left + 4 + 4 * I;
        const int Y = Horizontal ? G.Top + 4 + 4 * I : G.Top + 3;
        Square(C, clWhite, X + 1, Y + 1);
        Square(C, clBtnShadow, X, Y);
      }
      break;
    case dsSingleLine:
    case dsDoubleLine:
      for (int Offset : Style == dsSingleLine ? std::initializer_list<int>{4} : std::initializer_list<int>{2, 5}) {
        if (Horizontal)
          DrawBevelLines(&C, TPoint(G.Left + Offset, G.Bottom - 4), TPoint(G.Left + Offset, G.Top + 3), true, true);
        else
          DrawBevelLines(&C, TPoint(G.Left + 3, G.Top + Offset), TPoint(G.Right - 5, G.Top + Offset), true, false);
      }
      break;
    case dsFlatDots:
      for (int I = 0; I < (Length - 8) / 2; ++I) {
        if (Horizontal) Lines(C, TColor(0xA5A5A5), {G.Left, G.Top}, {{2, 4 + 2 * I, 5, 4 + 2 * I}});
        else Lines(C, TColor(0xA5A5A5), {G.Left, G.Top}, {{4 + 2 * I, 2, 4 + 2 * I, 5}});
      }
      break;
    default:
      break;
  }
}

TRect TVadCustomToolBar::HandleRect() const {
  const bool Horizontal = IsHorizontalToolBar();
  const TRect H = Horizontal ? Rect(Width() - FData->FPopupIndicatorWidth, 1, Width() + 1, Height() + 1)
                             : Rect(0, Height() - FData->FPopupIndicatorWidth, Width(), Height());
  if (FData->FCurrentToolBarStyler->RoundEdges()) return Rect(H.Left - 1, H.Top + 1, H.Right - 2, H.Bottom - 3);
  if (Horizontal) return Rect(H.Left - 1, H.Top + 1, H.Right, H.Bottom - 2);
  return Rect(H.Left + 1, H.Top, H.Right - 1, H.Bottom - 1);
}

void TVadCustomToolBar::DrawPopupIndicator() {
  if (FData->FShowOptionIndicator && !FData->FShowRightHandle && FData->FToolBarState != tsFloating &&
      FData->FShowCaption && IsHorizontalToolBar())
    PaintCaptionOptionIndicator();
  if (!FData->FShowPopupIndicator || !FData->FShowRightHandle || FData->FToolBarState == tsFloating || FData->FFullSize)
    return;
  const TCustomVadToolBarStyler& S = *FData->FCurrentToolBarStyler;
  const TButtonAppearance& BA = *S.ButtonAppearance();
  TColor Color = S.RightHandleColor(), ColorTo = S.RightHandleColorTo(), Border = BA.BorderColor();
  TColor Glyph = BA.CaptionTextColor();
  if (FData->FDownPopupIndicator) {
    Color = S.RightHandleColorDown(), ColorTo = S.RightHandleColorDownTo(), Border = BA.BorderDownColor();
    Glyph = BA.CaptionTextColorDown();
  } else if (FData->FHotPopupIndicator) {
    Color = S.RightHandleColorHot(), ColorTo = S.RightHandleColorHotTo(), Border = BA.BorderHotColor();
    Glyph = BA.CaptionTextColorHot();
  }
  const TRect H = HandleRect();
  TCanvas& C = *Canvas();
  TBitmap* Image = S.RightHandleImage();
  if (Image && !Image->Empty()) {
    C.StretchDraw(H, Image);
    return;
  }
  const bool Horizontal = IsHorizontalToolBar();
  TRect Fill = H;
  (Horizontal ? Fill.Left : Fill.Top) += 3;
  if (Color == clNone || ColorTo == clNone) {
    const TColor Solid = Color == clNone ? ColorTo : Color;
    C.Pen()->SetColor(Solid);
    C.Brush()->SetColor(Solid);
    C.Rectangle(Fill);
  } else {
    DrawGradient(&C, Color, ColorTo, 16, Fill, !Horizontal);
  }
  if (S.RoundEdges()) {
    PaintHandleCorners(H, Color, ColorTo == clNone ? Color : ColorTo);
  } else if (Border != clNone) {
    C.Pen()->SetColor(Border);
    C.Brush()->SetStyle(bsClear);
    if (Horizontal) C.Rectangle(H.Left + 3, H.Top, H.Right - 1, H.Bottom - 1);
    else C.Rectangle(H.Left, H.Top + 3, H.Right, H.Bottom);
    C.Brush()->SetStyle(bsSolid);
  }
  if (GetGrowableLength() > 0) PaintChevron(H, S.RoundEdges(), Glyph);
  if (FData->FShowOptionIndicator) PaintOptionArrow(H, S.RoundEdges(), Glyph);
}

// The toolbar's own corners at the handle end take the dock panel's kept
// background; the handle's inner corners its own colours.
void TVadCustomToolBar::PaintHandleCorners(const TRect& H, TColor Color, TColor ColorTo) {
  TCanvas& C = *Canvas();
  const int L = H.Left, T = H.Top, R = H.Right, B = H.Bottom;
  // The panel's points just right of and below the toolbar.
  const int X = Left(), XR = Left() + Width() - 1, YT = Top(), YB = Top() + Height();
  const auto Px = [&C](std::initializer_list<TPoint> Points, TColor Col) {
    for (TPoint P : Points) C.SetPixels(P.X, P.Y, Col);
  };
  TBitmap* Back =
      FData->FToolBarState == tsDocked && FData->FCurrentDock ? FData->FCurrentDock->GetBackgroundImage() : nullptr;
  const auto Copy = [&](std::initializer_list<TPoint> To, std::initializer_list<TPoint> From) {
    if (!Back || Back->Empty()) return;
    for (auto P = To.begin(), F = From.begin(); P != To.end(); ++P, ++F)
      C.SetPixels(P->X, P->Y, Back->Canvas()->Pixels(F->X, F->Y));
  };
  if (IsHorizontalToolBar()) {
    Copy({{R - 2, T}, {R - 3, T}, {R - 2, T + 1}}, {{XR, YT}, {XR - 1, YT}, {XR, YT}});
    Copy({{R - 2, B - 2}, {R - 3, B - 2}, {R - 2, B - 3}}, {{XR, YB}, {XR - 1, YB}, {XR, YB}});
    Px({{L + 1, B - 2}, {L + 2, B - 2}, {L + 2, B - 3}}, ColorTo);
    Px({{L + 1, T}, {L + 2, T}, {L + 2, T + 1}}, Color);
    return;
  }
  Copy({{L, B - 1}, {L + 1, B - 1}, {L, B - 2}}, {{X + 1, YB}, {X + 2, YB}, {X + 1, YB}});
  Copy({{R - 1, B - 1}, {R - 2, B - 1}, {R - 1, B - 2}}, {{XR, YB}, {XR - 1, YB}, {XR, YB}});
  Px({{L, T + 2}, {L + 1, T + 2}, {L, T + 1}}, Color);
  Px({{R - 1, T + 2}, {R - 2, T + 2}, {R - 1, T + 1}}, ColorTo);
}

void TVadCustomToolBar::PaintChevron(const TRect& H, bool RoundEdges, TColor Glyph) {
  TCanvas& C = *Canvas();
  const int L = H.Left, T = H.Top, Rt = H.Right;
  if (!RoundEdges) {
    if (IsHorizontalToolBar()) Lines(C, Glyph, {L, T}, {{8, 3, 11, 6}, {11, 6, 7, 10}, {6, 3, 9, 6}, {9, 6, 5, 10}});
    else Lines(C, Glyph, {L, T}, {{3, 6, 5, 8}, {5, 8, 8, 5}, {3, 8, 5, 10}, {5, 10, 8, 7}});
    return;
  }
  if (IsHorizontalToolBar()) {
    Lines(C, clBlack, {Rt, T}, {{-6, 5, -6, 8}, {-6, 6, -4, 6}, {-10, 5, -10, 8}, {-10, 6, -8, 6}});
    Lines(C, clWhite, {Rt, T}, {{-5, 7, -5, 9}, {-5, 7, -3, 7}, {-9, 7, -9, 9}, {-9, 7, -7, 7}});
  } else {
    Lines(C, clBlack, {L, T}, {{5, 5, 8, 5}, {6, 5, 6, 7}, {5, 9, 8, 9}, {6, 9, 6, 11}});
    Lines(C, clWhite, {L, T}, {{7, 6, 9, 6}, {7, 6, 7, 8}, {7, 10, 9, 10}, {7, 10, 7, 12}});
  }
}

void TVadCustomToolBar::PaintOptionArrow(const TRect& H, bool RoundEdges, TColor Glyph) {
  TCanvas& C = *Canvas();
  const int T = H.Top, Rt = H.Right, B = H.Bottom;
  const bool Horizontal = IsHorizontalToolBar();
  if (!RoundEdges) {
    if (Horizontal) {
      Lines(C, Glyph, {Rt, B}, {{-9, -9, -4, -9}, {-9, -7, -4, -7}, {-8, -6, -5, -6}});
      C.SetPixels(Rt - 7, B - 5, clBlack);
    } else {
      Lines(C, Glyph, {Rt, T}, {{-9, 6, -9, 11}, {-6, 6, -6, 11}, {-5, 7, -5, 10}});
      C.SetPixels(Rt - 4, T + 8, clBlack);
    }
    return;
  }
  if (Horizontal) {
    Lines(C, clBlack, {Rt, B}, {{-9, -11, -4, -11}, {-9, -8, -4, -8}, {-8, -7, -5, -7}});
    C.SetPixels(Rt - 7, B - 6, clBlack);
    Lines(C, clWhite, {Rt, B}, {{-8, -10, -3, -10}, {-5, -7, -3, -7}, {-6, -6, -4, -6}});
    C.SetPixels(Rt - 6, B - 5, clWhite);
  } else {
    Lines(C, clBlack, {Rt, T}, {{-9, 5, -9, 10}, {-6, 5, -6, 10}, {-5, 6, -5, 9}});
    C.SetPixels(Rt - 4, T + 7, clBlack);
    Lines(C, clWhite, {Rt, T}, {{-8, 6, -8, 11}, {-5, 9, -5, 11}, {-4, 8, -2, 8}});
    C.SetPixels(Rt - 4, T + 9, clWhite);
  }
}

// Pressed, hot or fading, a glow face behind the option picture; otherwise the picture alone.
void TVadCustomToolBar::PaintCaptionOptionIndicator() {
  const TRect R = GetCapOptIndicatorRect();
  TCanvas& C = *Canvas();
  TOptionFace F;
  if (OptionIndicatorFace(F))
    DrawVistaGradient(&C, R, F.Color, F.ColorTo, F.Mirror, F.MirrorTo, F.Border, F.Gradient, F.GradientMirror,
                      String(), Font(), Enabled(), false, FData->FAntiAlias, false);
  TGDIPPicture* Picture = FData->FIOptionPicture.get();
  if (!Enabled() && !FData->FIOptionDisabledPicture->Empty()) Picture = FData->FIOptionDisabledPicture.get();
  if (Picture->Empty()) return;
  const int X = R.Left + std::max(0, (R.Width() - Picture->Width()) / 2);
  const int Y = R.Top + std::max(0, (R.Height() - Picture->Height()) / 2);
  C.Draw(X, Y, Picture);
}

// The face of a floating caption button; Glyph gets the colour its sign takes.
void TVadCustomToolBar::PaintCaptionButtonFace(const TRect& R, bool Down, bool Hot, TColor& Glyph) {
  const TCaptionAppearance& A = *FData->FCurrentToolBarStyler->CaptionAppearance();
  const TButtonAppearance& BA = *FData->FCurrentToolBarStyler->ButtonAppearance();
  TCanvas& C = *Canvas();
  if (Down || Hot) {
    C.Pen()->SetColor(clBlack);
    C.Brush()->SetColor(Down ? BA.ColorDown() : BA.ColorHot());
    Glyph = Down ? clWhite : clBlack;
  } else {
    C.Pen()->SetColor(A.CaptionColor());
    C.Brush()->SetColor(A.CaptionColor());
    Glyph = clWhite;
  }
  C.Rectangle(R);
}

void TVadCustomToolBar::DrawCloseButton() {
  if (FData->FToolBarState != tsFloating || !FData->FShowClose) return;
  const TRect R = GetCloseButtonRect();
  TColor Glyph = clWhite;
  PaintCaptionButtonFace(R, FData->FDownCloseBtn, FData->FHotCloseBtn, Glyph);
  Lines(*Canvas(), Glyph, {R.Left + 4, R.Top + 4}, {{0, 7, 8, 0}, {1, 7, 7, 0}, {0, 1, 8, 8}, {1, 1, 7, 8}});
}

void TVadCustomToolBar::DrawCustomizeButton() {
  if (FData->FToolBarState != tsFloating || !FData->FShowOptionIndicator) return;
  const TRect R = GetCustomizeButtonRect();
  TColor Glyph = clWhite;
  PaintCaptionButtonFace(R, FData->FDownCustomizedBtn, FData->FHotCustomizedBtn, Glyph);
  Lines(*Canvas(), Glyph, {R.Left, R.Bottom}, {{5, -10, 12, -10}, {6, -9, 11, -9}, {7, -8, 10, -8}, {8, -7, 9, -7}});
}

}  // namespace vad_toolbar
