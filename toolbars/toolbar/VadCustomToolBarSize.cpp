// The size the toolbar gives itself: its minimum and full length, its
// thickness, the constraints the dock rows read, and turning it.
#include <algorithm>

#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"

namespace vad_toolbar {

using namespace toolbar_internal;

void TVadCustomToolBar::UpdateSize() {
  if (FToolBarState == tsFloating) UpdateFloatingSize();
  else if (IsHorizontalToolBar()) UpdateHorizontalSize();
  else if (!FFullSize) UpdateVerticalSize();
}

void TVadCustomToolBar::UpdateFloatingSize() {
  Constraints()->SetMinWidth(0);
  Constraints()->SetMaxWidth(0);
  Constraints()->SetMinHeight(0);
  Constraints()->SetMaxHeight(0);
  if (FFloatingRows > 1) {
    int W = 0, H = 0;
    GetFloatingSize(W, H);
    SetBounds(Left(), Top(), W, H);
  } else {
    int Right = 0;
    for (int I = 0; I < FVTBControls->Count(); ++I) {
      TControl* C = At(*FVTBControls, I);
      if (C->Visible()) Right = C->Left() + C->Width();
    }
    SetBounds(Left(), Top(), std::max(FMinLength, Right + 2), FSizeAtDock + FCaptionHeight);
  }
  FitFloatingWindow();
}

// M: where the last shown control ends (in a ribbon group, its last column),
// with the popup indicator; the toolbar may be shortened down to it.
int TVadCustomToolBar::ShownLength() const {
  const int Count = FVTBControls->Count();
  if (Count == 0) return FMinLength;
  const bool Horizontal = IsHorizontalToolBar();
  int LastShown = -1;
  for (int I = 0; I < Count; ++I)
    if (Counted(At(*FVTBControls, I)) && !HiddenForRoom(At(*FVTBControls, I))) LastShown = I;
  int M = 15;
  if (LastShown >= 0) M = AlongStart(At(*FVTBControls, LastShown)) + AlongExtent(At(*FVTBControls, LastShown));
  if (Horizontal && LastShown >= 0 && (OnRibbonPage() || InCompactWindow())) {
    M = 0;
    for (int I = LastShown, Small = 0; I >= 0 && Small < 3; --I) {
      TControl* C = At(*FVTBControls, I);
      if (!Counted(C)) continue;
      M = std::max(M, C->Left() + C->Width());
      if (!IsSmallGlowButton(C)) break;
      ++Small;
    }
  }
  return M + (FShowPopupIndicator ? FPopupIndicatorWidth : 0);
}

// Once controls are hidden for room, what still shows is the least the
// toolbar needs, so a row of a narrow window can shorten it that far.
void TVadCustomToolBar::FitMinimumLength() {
  if (FToolBarState != tsDocked || FFullSize || !FAutoSize || !Visible()) return;
  const int Minimum = std::min(FMinLength, ShownLength());
  if (IsHorizontalToolBar()) Constraints()->SetMinWidth(Minimum);
  else Constraints()->SetMinHeight(Minimum);
}

void TVadCustomToolBar::UpdateHorizontalSize() {
  const bool Group = OnRibbonPage() || InCompactWindow();
  int Sum = GripOffset() + (FShowPopupIndicator ? FPopupIndicatorWidth : 0);
  int T = 26;
  bool AnyShown = false;
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    TControl* C = At(*FVTBControls, I);
    if (!Counted(C)) continue;
    Sum += C->Width();
    if (!IsSeparator(C)) T = std::max(T, C->Height() + 4);
    AnyShown = AnyShown || !HiddenForRoom(C);
  }
  int M = ShownLength();
  int Full = Group ? M : std::max(Sum, M);
  const bool Designing = ComponentState().Contains(csDesigning);
  if (!Visible() || (!AnyShown && FHideOnEmpty && !Designing && OnRibbonPage())) M = Full = 0;
  FMaxLength = Full;
  if (FToolBarState == tsFloating || FFullSize || !FAutoSize) return;
  Constraints()->SetMinHeight(0);
  Constraints()->SetMaxHeight(0);
  Constraints()->SetMinWidth(std::min(FMinLength, M));
  if (FDoCheckBoundChange && Constraints()->MaxWidth() != FMaxLength && Width() > FMaxLength && Width() != M)
    SetWidth(M);
  Constraints()->SetMaxWidth(FMaxLength);
  if (Width() < M) {
    SetWidth(M);
  } else if (Width() > M && Width() > FMaxLength) {
    const bool Saved = FAllowBoundChange;
    FAllowBoundChange = !FDoCheckBoundChange;
    SetWidth(M);
    FAllowBoundChange = Saved;
  }
  const int H = T + (FShowCaption ? FCaptionHeight : 0);
  if (H != Height()) SetHeight(H);
}

void TVadCustomToolBar::UpdateVerticalSize() {
  int Sum = GripOffset() + (FShowPopupIndicator ? FPopupIndicatorWidth : 0);
  int T = 26;
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    TControl* C = At(*FVTBControls, I);
    if (!Counted(C)) continue;
    Sum += C->Height();
    if (!IsSeparator(C)) T = std::max(T, C->Width() + 4);
  }
  const int M = ShownLength();
  FMaxLength = std::max(Sum, M);
  if (!FAutoSize) return;
  Constraints()->SetMinWidth(0);
  Constraints()->SetMaxWidth(0);
  Constraints()->SetMinHeight(std::min(FMinLength, M));
  Constraints()->SetMaxHeight(FMaxLength);
  if (Height() < M || (Height() > M && Height() > FMaxLength)) SetHeight(M);
  const int W = T + (FShowCaption ? FCaptionHeight : 0);
  if (W != Width()) SetWidth(W);
}

int TVadCustomToolBar::FullLengthFor(bool Horizontal) const {
  int Length = GripOffset() + (FShowPopupIndicator ? FPopupIndicatorWidth : 0);
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    TControl* C = At(*FVTBControls, I);
    if (C->Visible()) Length += Horizontal ? C->Width() : C->Height();
  }
  return std::max(Length, FMinLength);
}

void TVadCustomToolBar::SetPosition(TDockAlign Value) {
  if (Value == FPosition || Value > daBottom) return;
  FPosition = Value;
  const bool Horizontal = IsHorizontal(Value);
  const auto Turn = [this, Horizontal] {
    const bool Saved = FAllowBoundChange;
    FAllowBoundChange = true;
    Constraints()->SetMinWidth(Horizontal ? FMinLength : 0);
    Constraints()->SetMaxWidth(Horizontal ? FMaxLength : 0);
    Constraints()->SetMinHeight(Horizontal ? 0 : FMinLength);
    Constraints()->SetMaxHeight(Horizontal ? 0 : FMaxLength);
    if (Horizontal) SetBounds(Left(), Top(), FMaxLength, FSizeAtDock);
    else SetBounds(Left(), Top(), FSizeAtDock, FMaxLength);
    FAllowBoundChange = Saved;
  };
  Turn();
  if (FInternalControlPositioning)
    for (int I = 0; I < ControlCount(); ++I)
      if (auto* C = dynamic_cast<TVadCustomToolBarControl*>(Controls(I))) C->SetPosition(Value);
  FMaxLength = FullLengthFor(Horizontal);
  Turn();
  PositionControls(false);
  FitControls();
}

void TVadCustomToolBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (FToolBarState == tsDocked && FCurrentDock && !FAllowBoundChange)
    FCurrentDock->AdjustToolBarBounds(this, ALeft, ATop, AWidth, AHeight);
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
  const bool Turning = !IsHorizontalToolBar() && (ForFloating || FToolBarState == tsFloating);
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
  if (Value == FFullSize) return;
  FFullSize = Value;
  if (FToolBarState != tsDocked || !FCurrentDock) return;
  if (Value) {
    SetParentStyler(true);
    FCurrentDock->InsertRowForToolBar(this);
    FitControls();
    PositionControls(false);
  } else {
    UpdateSize();
  }
}

}  // namespace vad_toolbar
