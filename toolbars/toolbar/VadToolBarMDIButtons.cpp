// The minimise, restore and close buttons a full-size menu bar draws at its
// far end for the maximised child of its multi-document frame, and performs
// when clicked. A procedure in front of the form's own repaints the toolbar
// after every position change of the form; each toolbar's is its own entry
// in the form's hook chain, removed with the toolbar.
#include <algorithm>
#include <vector>

#include "platform/win/Messages.h"
#include "toolbars/base/VadToolBar.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

constexpr int kSize = 18;
constexpr TColor kGreyGlyph = TColor(0x808080);

void Line(TCanvas& C, int X1, int Y1, int X2, int Y2) {
  C.MoveTo(X1, Y1);
  C.LineTo(X2, Y2);
}

void DrawClose(TCanvas& C, int X, int Y) {
  Line(C, X, Y + 7, X + 8, Y);
  Line(C, X + 1, Y + 7, X + 7, Y);
  Line(C, X, Y + 1, X + 8, Y + 8);
  Line(C, X + 1, Y + 1, X + 7, Y + 8);
}

void DrawRestore(TCanvas& C, int X, int Y, int R, bool Horizontal) {
  if (Horizontal) {
    Line(C, X + 2, Y, X + 8, Y);
    Line(C, X + 2, Y + 1, X + 8, Y + 1);
    Line(C, X + 8, Y, X + 8, Y + 6);
    Line(C, X, Y + 3, X + 7, Y + 3);
    Line(C, X, Y + 4, X + 7, Y + 4);
    const std::vector<TPoint> P = {{X, Y + 4}, {X, Y + 8}, {X + 6, Y + 8}, {X + 6, Y + 4}};
    C.Polyline(P);
    return;
  }
  Line(C, R - 5, Y + 2, R - 5, Y + 8);
  Line(C, R - 6, Y + 2, R - 6, Y + 8);
  Line(C, R - 5, Y + 8, R - 11, Y + 8);
  Line(C, R - 8, Y, R - 8, Y + 7);
  Line(C, R - 9, Y, R - 9, Y + 7);
  const std::vector<TPoint> P = {{R - 9, Y}, {R - 13, Y}, {R - 13, Y + 6}, {R - 9, Y + 6}};
  C.Polyline(P);
}

void DrawMinimize(TCanvas& C, const TRect& R, bool Horizontal) {
  if (Horizontal) {
    const int X = R.Left + (R.Width() - 6) / 2, Y = R.Bottom - 6;
    Line(C, X, Y, X + 6, Y);
    Line(C, X, Y + 1, X + 6, Y + 1);
    return;
  }
  const int Y = R.Top + (R.Height() - 6) / 2, X = R.Left + 5;
  Line(C, X, Y, X, Y + 6);
  Line(C, X + 1, Y, X + 1, Y + 6);
}

}  // namespace

void TVadCustomToolBar::SetAutoMDIButtons(bool Value) {
  if (Value == FAutoMDIButtons) return;
  if (Value && dynamic_cast<TVadToolBarPager*>(Parent())) return;
  FAutoMDIButtons = Value;
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  if (Value && FFullSize && FMenu) {
    if (!GetToolBarForm()) {
      FAutoMDIButtons = false;
    } else if (FHookedForm != GetToolBarForm()) {
      FMDIChildForm = nullptr;
      HookParentForm();
    }
    return;
  }
  if (FHookedForm) {
    UnhookParentForm();
    FMDIChildForm = nullptr;
    Invalidate();
  }
  FAutoMDIButtons = false;
}

// Back 0: the close button; 1: maximise (restore); 2: minimise.
TRect TVadCustomToolBar::MDIRect(int Back) {
  TCustomForm* Form = GetToolBarForm();
  FMDIChildForm = Form ? Form->ActiveMDIChild() : nullptr;
  if (!FMDIChildForm || !FMDIChildForm->BorderIcons().Contains(biSystemMenu)) return {};
  if (Back > 0 && FToolBarState == tsFloating) return {};
  const int Cut = FShowOptionIndicator && !FFullSize ? FPopupIndicatorWidth : 0;
  if (IsHorizontalToolBar()) {
    const int X = Width() - 21 - Cut - 19 * Back, Y = std::max(2, (Height() - kSize) / 2);
    return Rect(X, Y, X + kSize, Y + kSize);
  }
  const int Y = Height() - 21 - Cut - 19 * Back, X = std::max(2, (Width() - kSize) / 2);
  return Rect(X, Y, X + kSize, Y + kSize);
}

TRect TVadCustomToolBar::GetMDICloseRect() { return MDIRect(0); }

TRect TVadCustomToolBar::GetMDIMaxRect() { return MDIRect(1); }

TRect TVadCustomToolBar::GetMDIMinRect() { return MDIRect(2); }

bool TVadCustomToolBar::PtInMDIClose(TPoint P) { return PtInRect(GetMDICloseRect(), P); }

bool TVadCustomToolBar::PtInMDIMax(TPoint P) {
  return PtInRect(GetMDIMaxRect(), P) && FMDIChildForm->BorderIcons().Contains(biMaximize);
}

bool TVadCustomToolBar::PtInMDIMin(TPoint P) {
  return PtInRect(GetMDIMinRect(), P) && FMDIChildForm->BorderIcons().Contains(biMinimize);
}

bool TVadCustomToolBar::MDIButtonsUsable() {
  TCustomForm* Form = GetToolBarForm();
  FMDIChildForm = Form ? Form->ActiveMDIChild() : nullptr;
  return FAutoMDIButtons && FMDIChildForm && FMDIChildForm->WindowState() == wsMaximized && FMDIButtonsVisible &&
         FToolBarState != tsFloating;
}

void TVadCustomToolBar::MDIClose() {
  if (MDIButtonsUsable()) FMDIChildForm->Close();
}

void TVadCustomToolBar::MDIRestore() {
  if (MDIButtonsUsable() && FMDIChildForm->BorderIcons().Contains(biMaximize)) FMDIChildForm->SetWindowState(wsNormal);
}

void TVadCustomToolBar::MDIMinimize() {
  if (MDIButtonsUsable() && FMDIChildForm->BorderIcons().Contains(biMinimize))
    FMDIChildForm->SetWindowState(wsMinimized);
}

void TVadCustomToolBar::PaintMDIButton(const TRect& R, bool Down, bool Hot) {
  const TButtonAppearance& A = *FCurrentToolBarStyler->ButtonAppearance();
  TColor From = clNone, To = clNone, Border = clNone;
  TGradientDirection Dir = A.GradientDirection();
  if (Down) {
    From = A.ColorDown(), To = A.ColorDownTo(), Border = A.BorderDownColor(), Dir = A.GradientDirectionDown();
  } else if (Hot) {
    From = A.ColorHot(), To = A.ColorHotTo(), Border = A.BorderHotColor(), Dir = A.GradientDirectionHot();
  }
  TCanvas& C = *Canvas();
  if (From != clNone && To != clNone) {
    DrawGradient(&C, From, To, 40, R, Dir == gdHorizontal);
  } else if (From != clNone) {
    C.Brush()->SetColor(From);
    C.Pen()->SetColor(From);
    C.Rectangle(R);
  }
  if (Border == clNone) return;
  C.Brush()->SetStyle(bsClear);
  C.Pen()->SetColor(Border);
  C.Rectangle(R);
  C.Brush()->SetStyle(bsSolid);
}

void TVadCustomToolBar::PaintMDIButtons() {
  TCustomForm* Form = GetToolBarForm();
  FMDIChildForm = Form ? Form->ActiveMDIChild() : nullptr;
  if (!FAutoMDIButtons || !FMDIChildForm || FMDIChildForm->WindowState() != wsMaximized ||
      FToolBarState == tsFloating) {
    FMDIButtonsVisible = false;
    return;
  }
  FMDIButtonsVisible = true;
  const bool Horizontal = IsHorizontalToolBar();
  const TBorderIcons Icons = FMDIChildForm->BorderIcons();
  TCanvas& C = *Canvas();
  const auto Glyph = [&C](const TRect& R, bool Grey) {
    C.Pen()->SetColor(Grey ? kGreyGlyph : clBlack);
    return TPoint(R.Left + (R.Width() - 8) / 2, R.Top + (R.Height() - 8) / 2);
  };
  const TRect Close = GetMDICloseRect(), Max = GetMDIMaxRect(), Min = GetMDIMinRect();
  PaintMDIButton(Close, FMDIDownCloseBtn, FMDIHotCloseBtn);
  TPoint P = Glyph(Close, false);
  DrawClose(C, P.X, P.Y);
  PaintMDIButton(Max, FMDIDownMaxBtn, FMDIHotMaxBtn);
  P = Glyph(Max, !Icons.Contains(biMaximize));
  DrawRestore(C, P.X, P.Y, Max.Right, Horizontal);
  PaintMDIButton(Min, FMDIDownMinBtn, FMDIHotMinBtn);
  Glyph(Min, !Icons.Contains(biMinimize));
  DrawMinimize(C, Min, Horizontal);
}

// Hot while under the mouse, down from a press over it; the release over the
// pressed button performs it.
void TVadCustomToolBar::MDIButtonsMouse(UINT Msg, TPoint P) {
  if (!FAutoMDIButtons || !FMDIButtonsVisible) return;
  const bool InClose = PtInMDIClose(P), InMax = PtInMDIMax(P), InMin = PtInMDIMin(P);
  const bool Was[] = {FMDIHotCloseBtn, FMDIHotMaxBtn, FMDIHotMinBtn, FMDIDownCloseBtn, FMDIDownMaxBtn, FMDIDownMinBtn};
  FMDIHotCloseBtn = InClose, FMDIHotMaxBtn = InMax, FMDIHotMinBtn = InMin;
  if (Msg == WM_LBUTTONDOWN) FMDIDownCloseBtn = InClose, FMDIDownMaxBtn = InMax, FMDIDownMinBtn = InMin;
  if (Msg == WM_LBUTTONUP) {
    const bool Close = FMDIDownCloseBtn && InClose, Max = FMDIDownMaxBtn && InMax, Min = FMDIDownMinBtn && InMin;
    FMDIDownCloseBtn = FMDIDownMaxBtn = FMDIDownMinBtn = false;
    Invalidate();
    if (Close) MDIClose();
    else if (Max) MDIRestore();
    else if (Min) MDIMinimize();
    return;
  }
  const bool Now[] = {FMDIHotCloseBtn, FMDIHotMaxBtn, FMDIHotMinBtn, FMDIDownCloseBtn, FMDIDownMaxBtn, FMDIDownMinBtn};
  if (!std::equal(std::begin(Was), std::end(Was), std::begin(Now))) Invalidate();
}

}  // namespace vad_toolbar
