// The size the toolbar gives itself: its minimum and full length, its
// thickness, the constraints the dock rows read, and turning it.
#include <algorithm>

#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

void TVadCustomToolBar::UpdateSize() {
  if (FData->FToolBarState == tsFloating) UpdateFloatingSize();
  else if (IsHorizontalToolBar()) UpdateHorizontalSize();
  else if (!FData->FFullSize) UpdateVerticalSize();
}

void TVadCustomToolBar::UpdateFloatingSize() {
  Constraints()->SetMinWidth(0);
  Constraints()->SetMaxWidth(0);
  Constraints()->SetMinHeight(0);
  Constraints()->SetMaxHeight(0);
  if (FData->FFloatingRows > 1) {
    int W = 0, H = 0;
    GetFloatingSize(W, H);
    SetBounds(Left(), Top(), W, H);
  } else {
    int Right = 0;
    for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
      TControl* C = At(*FData->FVTBControls, I);
      if (C->Visible()) Right = C->Left() + C->Width();
    }
    SetBounds(Left(), Top(), std::max(FData->FMinLength, Right + 2), FData->FSizeAtDock + FData->FCaptionHeight);
  }
  FitFloatingWindow();
}

// M: where the last shown control ends (in a ribbon group, its last column),
// with the popup indicator; the toolbar may be shortened down to it.
int TVadCustomToolBar::ShownLength() const {
  const int Count = FData->FVTBControls->Count();
  if (Count == 0) return FData->FMinLength;
  const bool Horizontal = IsHorizontalToolBar();
  int LastShown = -1;
  for (int I = 0; I < Count; ++I)
    if (Counted(At(*FData->FVTBControls, I)) && !HiddenForRoom(At(*FData->FVTBControls, I))) LastShown = I;
  int M = 15;
  if (LastShown >= 0)
    M = AlongStart(At(*FData->FVTBControls, LastShown)) + AlongExtent(At(*FData->FVTBControls, LastShown));
  if (Horizontal && LastShown >= 0 && (OnRibbonPage() || InCompactWindow())) {
    M = 0;
    for (int I = LastShown, Small = 0; I >= 0 && Small < 3; --I) {
      TControl* C = At(*FData->FVTBControls, I);
      if (!Counted(C)) continue;
      M = std::max(M, C->Left() + C->Width());
      if (!IsSmallGlowButton(C)) break;
      ++Small;
    }
  }
  return M + (FData->FShowPopupIndicator ? FData->FPopupIndicatorWidth : 0);
}

// Once controls are hidden for room, what still shows is the least the
// toolbar needs, so a row of a narrow window can shorten it that far.
void TVadCustomToolBar::FitMinimumLength() {
  if (FData->FToolBarState != tsDocked || FData->FFullSize || !FData->FAutoSize || !Visible()) return;
  const int Minimum = std::min(FData->FMinLength, ShownLength());
  if (IsHorizontalToolBar()) Constraints()->SetMinWidth(Minimum);
  else Constraints()->SetMinHeight(Minimum);
}

void TVadCustomToolBar::UpdateHorizontalSize() {
  const bool Group = OnRibbonPage() || InCompactWindow();
  int Sum = GripOffset() + (FData->FShowPopupIndicator ? FData->FPopupIndicatorWidth : 0);
  int T = 26;
  bool AnyShown = false;
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = At(*FData->FVTBControls, I);
    if (!Counted(C)) continue;
    Sum += C->Width();
    if (!IsSeparator(C)) T = std::max(T, C->Height() + 4);
    AnyShown = AnyShown || !HiddenForRoom(C);
  }
  int M = ShownLength();
  int Full = Group ? M : std::max(Sum, M);
  const bool Designing = ComponentState().Contains(csDesigning);
  if (!Visible() || (!AnyShown && FData->FHideOnEmpty && !Designing && OnRibbonPage())) M = Full = 0;
  FData->FMaxLength = Full;
  if (FData->FToolBarState == tsFloating || FData->FFullSize || !FData->FAutoSize) return;
  Constraints()->SetMinHeight(0);
  Constraints()->SetMaxHeight(0);
  Constraints()->SetMinWidth(std::min(FData->FMinLength, M));
  if (FData->FDoCheckBoundChange && Constraints()->MaxWidth() != FData->FMaxLength && Width() > FData->FMaxLength &&
      Width() != M)
    SetWidth(M);
  Constraints()->SetMaxWidth(FData->FMaxLength);
  if (Width() < M) {
    SetWidth(M);
  } else if (Width() > M && Width() > FData->FMaxLength) {
    const bool Saved = FData->FAllowBoundChange;
    FData->FAllowBoundChange = !FData->FDoCheckBoundChange;
    SetWidth(M);
    FData->FAllowBoundChange = Saved;
  }
  const int H = T + (FData->FShowCaption ? FData->FCaptionHeight : 0);
  if (H != Height()) SetHeight(H);
}

void TVadCustomToolBar::UpdateVerticalSize() {
  int Sum = GripOffset() + (FData->FShowPopupIndicator ? FData->FPopupIndicatorWidth : 0);
  int T = 26;
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = At(*FData->FVTBControls, I);
    if (!Counted(C)) continue;
    Sum += C->Height();
    if (!IsSeparator(C)) T = std::max(T, C->Width() + 4);
  }
  const int M = ShownLength();
  FData->FMaxLength = std::max(Sum, M);
  if (!FData->FAutoSize) return;
  Constraints()->SetMinWidth(0);
  Constraints()->SetMaxWidth(0);
  Constraints()->SetMinHeight(std::min(FData->FMinLength, M));
  Constraints()->SetMaxHeight(FData->FMaxLength);
  if (Height() < M || (Height() > M && Height() > FData->FMaxLength)) SetHeight(M);
  const int W = T + (FData->FShowCaption ? FData->FCaptionHeight : 0);
  if (W != Width()) SetWidth(W);
}

int TVadCustomToolBar::FullLengthFor(bool Horizontal) const {
  int Length = GripOffset() + (FData->FShowPopupIndicator ? FData->FPopupIndicatorWidth : 0);
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = At(*FData->FVTBControls, I);
    if (C->Visible()) Length += Horizontal ? C->Width() : C->Height();
  }
  return std::max(Length, FData->FMinLength);
}

void TVadCustomToolBar::SetPosition(TDockAlign Value) {
  if (Value == FData->FPosition || Value > daBottom) return;
  FData->FPosition = Value;
  const bool Horizontal = IsHorizontal(Value);
  const auto Turn = [this, Horizontal] {
    const bool Saved = FData->FAllowBoundChange;
    FData->FAllowBoundChange = true;
    Constraints()->SetMinWidth(Horizontal ? FData->FMinLength : 0);
    Constraints()->SetMaxWidth(Horizontal ? FData->FMaxLength : 0);
    Constraints()->SetMinHeight(Horizontal ? 0 : FData->FMinLength);
    Constraints()->SetMaxHeight(Horizontal ? 0 : FData->FMaxLength);
    if (Horizontal) SetBounds(Left(), Top(), FData->FMaxLength, FData->FSizeAtDock);
    else SetBounds(Left(), Top(), FData->FSizeAtDock, FData->FMaxLength);
    FData->FAllowBoundChange = Saved;
  };
  Turn();
  if (FData->FInternalControlPositioning)
    for (int I = 0; I < ControlCount(); ++I)
      if (auto* C = dynamic_cast<TVadCustomToolBarControl*>(Controls(I))) C->SetPosition(Value);
  FData->FMaxLength = FullLengthFor(Horizontal);
  Turn();
  PositionControls(false);
  FitControls();
}

void TVadCustomToolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (FData->FToolBarState == tsDocked && FData->FCurrentDock && !FData->FAllowBoundChange)
    FData->FCurrentDock->AdjustToolBarBounds(this, ALeft, ATop, AWidth, AHeight);
  const int OldLength = IsHorizontalToolBar() ? Width() : Height();
  Inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!ComponentState().Contains(csLoading) && OldLength != (IsHorizontalToolBar() ? Width() : Height()))
    FitControls();
}

int TVadCustomToolBar::GetGrowableLength() const {
  if (IsHorizontalToolBar()) return Constraints()->MaxWidth() - Width();
  return Constraints()->MaxHeight() - Height();
}

int TVadCustomToolBar::GetShrinkableLength() const {
  if (IsHorizontalToolBar()) return Width() - Constraints()->MinWidth();
  return Height() - Constraints()->MinHeight();
}

int TVadCustomToolBar::GetSizeAtDock(bool ForFloating) const {
  const bool Turning = !IsHorizontalToolBar() && (ForFloating || FData->FToolBarState == tsFloating);
  int Largest = 0;
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (IsSeparator(C)) continue;
    if (IsHorizontalToolBar()) Largest = std::max(Largest, C->Height());
    else if (!Turning) Largest = std::max(Largest, C->Width());
    else if (dynamic_cast<TVadCustomToolBarControl*>(C)) Largest = std::max(Largest, C->Width());
    else Largest = std::max(Largest, C->Height());
  }
  return std::max(26, Largest + 4);
}

void TVadCustomToolBar::SetFullSize(bool Value) {
  if (Value == FData->FFullSize) return;
  FData->FFullSize = Value;
  if (FData->FToolBarState != tsDocked || !FData->FCurrentDock) return;
  if (Value) {
    SetParentStyler(true);
    FData->FCurrentDock->InsertRowForToolBar(this);
    FitControls();
    PositionControls(false);
  } else {
    UpdateSize();
  }
}

}  // namespace vad_toolbar
