// Where the toolbar places its controls.
#include <algorithm>

#include "platform/classes/TypInfo.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/popup/VadOptionSelector.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

// The integer a control publishes as "LabelMargin", 0 when it has none.
int LabelMargin(const TControl* C) {
  const TPropInfo* Prop = GetPropInfo(*C, u"LabelMargin");
  if (!Prop || !Prop->PropType || Prop->PropType->Kind != tkInteger) return 0;
  return static_cast<int>(GetOrdProp(*C, Prop));
}

}  // namespace

bool TVadCustomToolBar::GripShows() const {
  return FData->FCurrentToolBarStyler->DragGripStyle() != dsNone && !OnRibbonPage() && !InCompactWindow() &&
         FData->FToolBarState != tsFloating;
}

int TVadCustomToolBar::GripOffset() const { return GripShows() ? FData->FDragGripWidth + 2 : 2; }

int TVadCustomToolBar::CaptionOffset() const {
  if (FData->FToolBarState == tsFloating || (FData->FShowCaption && FData->FCaptionPosition == cpTop))
    return FData->FCaptionHeight + 2;
  return 2;
}

bool TVadCustomToolBar::HiddenForRoom(TControl* Control) const {
  return FData->FLUHidedControls->IndexOf(Control) >= 0;
}

bool TVadCustomToolBar::Counted(TControl* Control) const {
  return Control->Visible() || ComponentState().Contains(csDesigning);
}

void TVadCustomToolBar::PlaceOutOfSight(TControl* Control) {
  if (Control->Parent() != this) return;
  if (IsHorizontalToolBar() || FData->FToolBarState == tsFloating) Control->SetTop(Height() + 2);
  else Control->SetLeft(Width() + 2);
}

void TVadCustomToolBar::PositionControls(bool DoUpdateSize) {
  if (ComponentState().Contains(csLoading) || FData->FUpdateCount > 0 || !FData->FVTBControls) return;
  if (!FData->FAutoPositionControls && FixedOutsideDock()) return;
  FData->FInternalControlPositioning = true;
  const bool Floating = FData->FToolBarState == tsFloating;
  if (OnRibbonPage() && !FData->FAutoSize && FData->FAutoPositionMultiRow) {
    PlaceInGroup();
    FData->FInternalControlPositioning = false;
    return;
  }
  if (Floating && FData->FFloatingRows > 1 && DoUpdateSize) UpdateSize();
  if (Floating) PlaceFloating();
  else if (IsHorizontalToolBar() && (OnRibbonPage() || InCompactWindow())) PlaceInGroup();
  else PlaceInLine();
  if (DoUpdateSize && !(Floating && FData->FFloatingRows > 1)) UpdateSize();
  FData->FInternalControlPositioning = false;
}

void TVadCustomToolBar::PlaceFloating() {
  int X = 2;
  int Y = FData->FCaptionHeight + 2;
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = At(*FData->FVTBControls, I);
    if (!C->Visible()) {
      PlaceOutOfSight(C);
      continue;
    }
    if (FData->FFloatingRows > 1 && C->Width() > Width() - X - 2 && X > 2) {
      X = 2;
      Y += FData->FSizeAtDock;
    }
    C->SetBounds(X, Y, C->Width(), C->Height());
    X += C->Width();
  }
}

// Ribbon groups: small glow buttons in columns of up to three; with
// AutoPositionMultiRow (and no auto size) every control wraps into rows.
void TVadCustomToolBar::PlaceInGroup() {
  const bool MultiRow = !FData->FAutoSize && FData->FAutoPositionMultiRow;
  const bool Designing = ComponentState().Contains(csDesigning);
  const int C0 = MultiRow ? 0 : CaptionOffset();
  int X = MultiRow ? 2 : GripOffset();
  int Y = C0;
  int ColumnX = X, ColumnWidth = 0, InColumn = 0;
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = At(*FData->FVTBControls, I);
    if (!C->Visible() && !(Designing && !MultiRow)) {
      PlaceOutOfSight(C);
      continue;
    }
    if (MultiRow) {
      if (C->Width() > Width() - X - 2) {
        X = 2;
        for (int J = 0; J < I; ++J) {
          TControl* E = At(*FData->FVTBControls, J);
          if (E->Visible() && E->Height() > C->Height()) X = std::max(X, E->Left() + E->Width());
        }
        Y += C->Height();
      }
      C->SetBounds(X, Y, C->Width(), C->Height());
      X += C->Width();
    } else if (IsSmallGlowButton(C)) {
      if (InColumn == 0 || InColumn == 3) {
        ColumnX = X;
        ColumnWidth = 0;
        InColumn = 0;
      }
      C->SetBounds(ColumnX, C0 + InColumn * C->Height(), C->Width(), C->Height());
      if (C->Width() > ColumnWidth) {
        X += C->Width() - ColumnWidth;
        ColumnWidth = C->Width();
      }
      ++InColumn;
    } else {
      InColumn = 0;
      if (!dynamic_cast<TVadCustomGlowButton*>(C)) X += LabelMargin(C);
      C->SetBounds(X, C0, C->Width(), C->Height());
      X += C->Width();
    }
  }
}

void TVadCustomToolBar::PlaceInLine() {
  const bool Horizontal = IsHorizontalToolBar();
  const int Across = CaptionOffset();
  int Along = GripOffset();
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = At(*FData->FVTBControls, I);
    if (!Counted(C) || HiddenForRoom(C)) {
      PlaceOutOfSight(C);
      continue;
    }
    if (Horizontal) {
      C->SetBounds(Along, Across, C->Width(), C->Height());
      Along += C->Width();
    } else {
      C->SetBounds(Across, Along, C->Width(), C->Height());
      Along += C->Height();
    }
  }
}

void TVadCustomToolBar::AlignControls(TControl* Control, TRect& Rect) {
  Inherited::AlignControls(Control, Rect);
  if (Control && !FData->FInternalControlPositioning && !FData->FArrangingSeparators) ControlMoved(Control);
  UpdateButtonRows();
}

void TVadCustomToolBar::ControlMoved(TControl* Control) {
  const int Index = FData->FVTBControls->IndexOf(Control);
  if (Index < 0) return;
  const TComponentState State = ComponentState();
  if (State.Contains(csDesigning) || State.Contains(csLoading)) {
    MoveControlToPosition(Index, Control->Left(), Control->Top());
    return;
  }
  const bool Docked = FData->FToolBarState == tsDocked && FData->FCurrentDock;
  FData->FDoCheckBoundChange = Docked;
  PositionControls(true);
  if (Docked) FitControls();
  FData->FDoCheckBoundChange = false;
  if (Docked && !FData->FAllowBoundChange) FData->FCurrentDock->ArrangeRow(FData->FRow);
  if (FData->FAutoOptionMenu && FData->FOptionWindow && FData->FOptionWindow->Visible()) BuildOptionWindow();
}

void TVadCustomToolBar::AdjustClientRect(TRect& Rect) {
  Inherited::AdjustClientRect(Rect);
  if (IsHorizontalToolBar() && !FData->FAutoPositionControls && FData->FToolBarState != tsFloating &&
      FData->FShowCaption && OnRibbonPage())
    Rect = GetControlAreaRect();
  if (FData->FAutoPositionControls) ArrangeSeparators();
}

// Visits the controls in layout order (the order of their Left once placed;
// a control being added has no place yet, and a vertical toolbar's controls
// share one Left). Separators this pass hid are visited again, so one comes
// back once a control precedes it.
void TVadCustomToolBar::ArrangeSeparators() {
  if (FData->FArrangingSeparators) return;
  FData->FArrangingSeparators = true;
  int Seen = 0;
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = At(*FData->FVTBControls, I);
    auto* Sep = dynamic_cast<TVadToolBarSeparator*>(C);
    if (!Sep) {
      if (C->Visible()) ++Seen;
      continue;
    }
    if (!Sep->Visible() && FData->FArrangedHidden->IndexOf(Sep) < 0) continue;
    if (Seen > 0) {
      FData->FArrangedHidden->Remove(Sep);
      if (!Sep->Visible()) Sep->SetVisible(true);
    } else if (Sep->Visible()) {
      FData->FArrangedHidden->Add(Sep);
      Sep->SetVisible(false);
    }
    Seen = 0;
  }
  FData->FArrangingSeparators = false;
}

}  // namespace vad_toolbar
