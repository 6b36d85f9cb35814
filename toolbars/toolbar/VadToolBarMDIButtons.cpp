// The minimise, restore and close buttons a full-size menu bar draws at its
// far end for the maximised child of its multi-document frame, and performs
// when clicked. A procedure in front of the form's own repaints the toolbar
// after every position change of the form; each toolbar's is its own entry
// in the form's hook chain, removed with the toolbar.
#include <algorithm>
#include <vector>

#include "platform/win/Messages.h"
#include "toolbarbase/VadToolBar.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

// PaintMDIButtons reads the form's active child, decides whether the buttons show and records the
// answer in FMDIButtonsVisible; until a paint has set it, the mouse handling and the actions do
// nothing. Button places come from MDIRect, which also refreshes FMDIChildForm, so a hit test that
// succeeds leaves a child to ask. MDIButtonsMouse turns messages into hot and down flags for the
// next paint, and a completed click goes to MDIClose, MDIRestore or MDIMinimize, which check the
// child again before acting.
constexpr int kSize = 18;
constexpr TColor kGreyGlyph = TColor(0x808080);

void Line(TCanvas& C, int X1, int Y1, int X2, int Y2) {
  C.MoveTo(X1, Y1);
  C.LineTo(X2, Y2);
}

// Each diagonal is two lines that start a pixel apart, which thickens the stroke.
void DrawClose(TCanvas& C, int X, int Y) {
  Line(C, X, Y + 7, X + 8, Y);
  Line(C, X + 1, Y + 7, X + 7, Y);
  Line(C, X, Y + 1, X + 8, Y + 8);
  Line(C, X + 1, Y + 1, X + 7, Y + 8);
}

// The horizontal form is laid out from X, the vertical one from the button's right edge R, and X
// is then ignored. For an 18-pixel button both start at the same place: Glyph gives X = Left + 5,
// which is R - 13.
void DrawRestore(TCanvas& C, int X, int Y, int R, bool Horizontal) {
  if (Horizontal) {
    Line(C, X + 2, Y, X + 8, Y);
    Line(C, X + 2, Y + 1, X + 8, Y + 1);
    Line(C, X + 8, Y, X + 8, Y + 6);
    Line(C, X, Y + 3, X + 7, Y + 3);
    Line(C, X, Y + 4, X + 7, Y + 4);
    // Three sides of the front window; the double line drawn just above is its fourth.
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

// Places itself from the whole button, not from the 8-pixel glyph box: the bar lies 6 pixels above
// the bottom edge, or 5 pixels from the left edge on a vertical bar.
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
  if (Value == FData->FAutoMDIButtons) return;
  // A toolbar inside a pager refuses the switch silently.
  if (Value && dynamic_cast<TVadToolBarPager*>(Parent())) return;
  FData->FAutoMDIButtons = Value;
  // At design time and while loading the value is only stored; no form is hooked.
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  if (Value && FData->FFullSize && FData->FMenu) {
    if (!GetToolBarForm()) {
      // Without a form there is nothing to hook, so the switch goes back to off.
      FData->FAutoMDIButtons = false;
    } else if (FData->FHookedForm != GetToolBarForm()) {
      FData->FMDIChildForm = nullptr;
      HookParentForm();
    }
    return;
  }
  if (FData->FHookedForm) {
    UnhookParentForm();
    FData->FMDIChildForm = nullptr;
    Invalidate();
  }
  // Also reached with Value true when the bar is not full size or has no menu: the switch then
  // stays off.
  FData->FAutoMDIButtons = false;
}

// Back 0: the close button; 1: maximise (restore); 2: minimise.
TRect TVadCustomToolBar::MDIRect(int Back) {
  TCustomForm* Form = GetToolBarForm();
  FData->FMDIChildForm = Form ? Form->ActiveMDIChild() : nullptr;
  // An empty rectangle contains no point, so every hit test fails when there is no child or it
  // lacks the system menu icon.
  if (!FData->FMDIChildForm || !FData->FMDIChildForm->BorderIcons().Contains(biSystemMenu)) return {};
  // A floating bar has room for the close button alone.
  if (Back > 0 && FData->FToolBarState == tsFloating) return {};
  const int Cut = FData->FShowOptionIndicator && !FData->FFullSize ? FData->FPopupIndicatorWidth : 0;
  if (IsHorizontalToolBar()) {
    // Counted from the far end with a 3-pixel margin and 1-pixel gaps: at width 400 without an
    // indicator, close spans 379 to 397, restore 360 to 378 and minimise 341 to 359. Across the
    // bar the button is centred but stays at least 2 pixels in.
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
  // The order matters: a hit means MDIRect has just found a child, so FMDIChildForm can be
  // dereferenced. A button whose border icon is missing never counts as hit, and so never turns
  // hot or down.
  return PtInRect(GetMDIMaxRect(), P) && FData->FMDIChildForm->BorderIcons().Contains(biMaximize);
}

bool TVadCustomToolBar::PtInMDIMin(TPoint P) {
  return PtInRect(GetMDIMinRect(), P) && FData->FMDIChildForm->BorderIcons().Contains(biMinimize);
}

// Asks the form for its child afresh, because the active child or its state may have changed since
// the last paint.
bool TVadCustomToolBar::MDIButtonsUsable() {
  TCustomForm* Form = GetToolBarForm();
  FData->FMDIChildForm = Form ? Form->ActiveMDIChild() : nullptr;
  return FData->FAutoMDIButtons && FData->FMDIChildForm && FData->FMDIChildForm->WindowState() == wsMaximized &&
         FData->FMDIButtonsVisible && FData->FToolBarState != tsFloating;
}

void TVadCustomToolBar::MDIClose() {
  if (MDIButtonsUsable()) FData->FMDIChildForm->Close();
}

void TVadCustomToolBar::MDIRestore() {
  if (MDIButtonsUsable() && FData->FMDIChildForm->BorderIcons().Contains(biMaximize))
    FData->FMDIChildForm->SetWindowState(wsNormal);
}

void TVadCustomToolBar::MDIMinimize() {
  if (MDIButtonsUsable() && FData->FMDIChildForm->BorderIcons().Contains(biMinimize))
    FData->FMDIChildForm->SetWindowState(wsMinimized);
}

// Down wins over hot; with neither, the colours stay clNone and nothing is drawn behind the glyph.
void TVadCustomToolBar::PaintMDIButton(const TRect& R, bool Down, bool Hot) {
  const TButtonAppearance& A = *FData->FCurrentToolBarStyler->ButtonAppearance();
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
    // The pen takes the fill colour too, or the rectangle would get an edge in whatever colour was
    // left.
    C.Pen()->SetColor(From);
    C.Rectangle(R);
  }
  if (Border == clNone) return;
  // A clear brush keeps the outline from covering the fill; it is set back to solid for the
  // drawing that follows.
  C.Brush()->SetStyle(bsClear);
  C.Pen()->SetColor(Border);
  C.Rectangle(R);
  C.Brush()->SetStyle(bsSolid);
}

void TVadCustomToolBar::PaintMDIButtons() {
  TCustomForm* Form = GetToolBarForm();
  FData->FMDIChildForm = Form ? Form->ActiveMDIChild() : nullptr;
  if (!FData->FAutoMDIButtons || !FData->FMDIChildForm || FData->FMDIChildForm->WindowState() != wsMaximized ||
      FData->FToolBarState == tsFloating) {
    FData->FMDIButtonsVisible = false;
    return;
  }
  FData->FMDIButtonsVisible = true;
  const bool Horizontal = IsHorizontalToolBar();
  const TBorderIcons Icons = FData->FMDIChildForm->BorderIcons();
  TCanvas& C = *Canvas();
  // Sets the pen for the glyph and returns the corner of a centred 8-pixel box. It has to run
  // after PaintMDIButton, which leaves its own pen colour behind.
  const auto Glyph = [&C](const TRect& R, bool Grey) {
    C.Pen()->SetColor(Grey ? kGreyGlyph : clBlack);
    return TPoint(R.Left + (R.Width() - 8) / 2, R.Top + (R.Height() - 8) / 2);
  };
  const TRect Close = GetMDICloseRect(), Max = GetMDIMaxRect(), Min = GetMDIMinRect();
  PaintMDIButton(Close, FData->FMDIDownCloseBtn, FData->FMDIHotCloseBtn);
  TPoint P = Glyph(Close, false);
  DrawClose(C, P.X, P.Y);
  PaintMDIButton(Max, FData->FMDIDownMaxBtn, FData->FMDIHotMaxBtn);
  P = Glyph(Max, !Icons.Contains(biMaximize));
  DrawRestore(C, P.X, P.Y, Max.Right, Horizontal);
  PaintMDIButton(Min, FData->FMDIDownMinBtn, FData->FMDIHotMinBtn);
  // Called for the pen colour alone; DrawMinimize finds its own place.
  Glyph(Min, !Icons.Contains(biMinimize));
  DrawMinimize(C, Min, Horizontal);
}

// Hot while under the mouse, down from a press over it; the release over the
// pressed button performs it.
void TVadCustomToolBar::MDIButtonsMouse(UINT Msg, TPoint P) {
  if (!FData->FAutoMDIButtons || !FData->FMDIButtonsVisible) return;
  const bool InClose = PtInMDIClose(P), InMax = PtInMDIMax(P), InMin = PtInMDIMin(P);
  // The flags as they were, compared at the end so that moving within one button does not repaint
  // the bar.
  const bool Was[] = {FData->FMDIHotCloseBtn,  FData->FMDIHotMaxBtn,  FData->FMDIHotMinBtn,
                      FData->FMDIDownCloseBtn, FData->FMDIDownMaxBtn, FData->FMDIDownMinBtn};
  FData->FMDIHotCloseBtn = InClose, FData->FMDIHotMaxBtn = InMax, FData->FMDIHotMinBtn = InMin;
  if (Msg == WM_LBUTTONDOWN)
    FData->FMDIDownCloseBtn = InClose, FData->FMDIDownMaxBtn = InMax, FData->FMDIDownMinBtn = InMin;
  if (Msg == WM_LBUTTONUP) {
    // Press and release must be on the same button; dragging off before the release cancels the
    // click.
    const bool Close = FData->FMDIDownCloseBtn && InClose, Max = FData->FMDIDownMaxBtn && InMax,
               Min = FData->FMDIDownMinBtn && InMin;
    // Cleared before the action runs, since that may close the child or change its window state.
    FData->FMDIDownCloseBtn = FData->FMDIDownMaxBtn = FData->FMDIDownMinBtn = false;
    Invalidate();
    if (Close) MDIClose();
    else if (Max) MDIRestore();
    else if (Min) MDIMinimize();
    return;
  }
  const bool Now[] = {FData->FMDIHotCloseBtn,  FData->FMDIHotMaxBtn,  FData->FMDIHotMinBtn,
                      FData->FMDIDownCloseBtn, FData->FMDIDownMaxBtn, FData->FMDIDownMinBtn};
  if (!std::equal(std::begin(Was), std::end(Was), std::begin(Now))) Invalidate();
}

}  // namespace vad_toolbar
