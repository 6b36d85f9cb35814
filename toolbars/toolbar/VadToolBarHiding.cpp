// Least-recently-used hiding: a docked toolbar shorter than its controls
// hides the ones used least recently (a separator goes with the last control
// of its group) and shows them again, most recently hidden first, when room
// returns.
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

int TVadCustomToolBar::AlongStart(const TControl* C) const { return IsHorizontalToolBar() ? C->Left() : C->Top(); }

int TVadCustomToolBar::AlongExtent(const TControl* C) const {
  return IsHorizontalToolBar() ? C->Width() : C->Height();
}

int TVadCustomToolBar::FitLimit() const {
  return (IsHorizontalToolBar() ? Width() : Height()) - FData->FPopupIndicatorWidth;
}

TControl* TVadCustomToolBar::LastShownControl() const {
  for (int I = FData->FVTBControls->Count() - 1; I >= 0; --I) {
    TControl* C = At(*FData->FVTBControls, I);
    if (C->Visible() && !HiddenForRoom(C)) return C;
  }
  return nullptr;
}

// Walks the group of the control at Index one way. Hidden non-separators are
// passed over, and hidden separators too when PassHiddenSeparators; the
// first other separator ends the walk and is answered in Sep. False when a
// shown non-separator is met first (the group still shows something).
bool TVadCustomToolBar::GroupHiddenToward(int Index, int Step, bool PassHiddenSeparators, TControl*& Sep) const {
  Sep = nullptr;
  for (int I = Index + Step; I >= 0 && I < FData->FVTBControls->Count(); I += Step) {
    TControl* C = At(*FData->FVTBControls, I);
    const bool Hidden = HiddenForRoom(C);
    if (IsSeparator(C)) {
      if (Hidden && PassHiddenSeparators) continue;
      Sep = C;
      return true;
    }
    if (!Hidden) return false;
  }
  return true;
}

// The hidden separator to show with the control at Index: the one before
// it, else the one after it, when its whole group is hidden.
TControl* TVadCustomToolBar::SeparatorToShowWith(int Index) const {
  TControl* Before = nullptr;
  TControl* After = nullptr;
  if (!GroupHiddenToward(Index, -1, false, Before) || !GroupHiddenToward(Index, 1, false, After)) return nullptr;
  if (Before && HiddenForRoom(Before)) return Before;
  if (After && HiddenForRoom(After)) return After;
  return nullptr;
}

void TVadCustomToolBar::ReparentToToolBar(TControl* Control) {
  const TComponentState State = ComponentState();
  if (State.Contains(csDesigning) || State.Contains(csLoading) || Control->Parent() == this) return;
  const bool SavedUpdation = FData->FInternalControlUpdation;
  const bool SavedUpdating = FData->FUpdatingControls;
  FData->FInternalControlUpdation = true;
  FData->FUpdatingControls = true;
  Control->SetParent(this);
  FData->FInternalControlUpdation = SavedUpdation;
  FData->FUpdatingControls = SavedUpdating;
}

void TVadCustomToolBar::GiveBack(TControl* Control) {
  ReparentToToolBar(Control);
  FData->FLUHidedControls->Remove(Control);
}

void TVadCustomToolBar::RestoreHiddenControls() {
  for (int I = 0; I < FData->FLUHidedControls->Count(); ++I) ReparentToToolBar(At(*FData->FLUHidedControls, I));
  FData->FLUHidedControls->Clear();
}

void TVadCustomToolBar::MarkControlUsed(TControl* Control) {
  if (ComponentState().Contains(csDestroying) || FData->FVTBControls->IndexOf(Control) < 0) return;
  if (FData->FAutoArrangeButtons && FData->FRUControls->IndexOf(Control) >= 0)
    FData->FRUControls->Move(FData->FRUControls->IndexOf(Control), 0);
  if (HiddenForRoom(Control)) {
    if (!IsSeparator(Control))
      if (TControl* Sep = SeparatorToShowWith(FData->FVTBControls->IndexOf(Control))) GiveBack(Sep);
    FData->FLUHidedControls->Remove(Control);
  }
  if (FData->FAutoArrangeButtons) ReparentToToolBar(Control);
  HideOptionWindow();
  FitControls();
}

void TVadCustomToolBar::MoveUpInRUList(TControl* Control) {
  MarkControlUsed(Control);
  FitControls();
}

// A last shown control whose separator went with the group before it goes
// the same way, so no control shows after a hidden separator.
void TVadCustomToolBar::HideAfterHiddenSeparator() {
  for (int I = FData->FVTBControls->Count() - 1; I >= 0; --I) {
    TControl* C = At(*FData->FVTBControls, I);
    if (!C->Visible() || HiddenForRoom(C) || IsSeparator(C)) continue;
    for (int J = I - 1; J >= 0; --J)
      if (IsSeparator(At(*FData->FVTBControls, J))) {
        if (HiddenForRoom(At(*FData->FVTBControls, J))) FData->FLUHidedControls->Add(C);
        break;
      }
    return;
  }
}

// Every control hidden: the latest hidden come back while they fit between
// the grip and the popup indicator.
void TVadCustomToolBar::ShowIntoEmptyToolBar() {
  if (FData->FLUHidedControls->Count() == 0) return;
  int Room = FitLimit() - (GripShows() ? FData->FDragGripWidth : 0);
  while (Room > 0 && FData->FLUHidedControls->Count() > 0) {
    TControl* C = At(*FData->FLUHidedControls, FData->FLUHidedControls->Count() - 1);
    if (AlongExtent(C) > Room) break;
    GiveBack(C);
    Room -= AlongExtent(C);
  }
  PositionControls(false);
}

TControl* TVadCustomToolBar::LeastRecentlyUsedShown() const {
  for (int I = FData->FRUControls->Count() - 1; I >= 0; --I) {
    TControl* C = At(*FData->FRUControls, I);
    if (C->Visible() && !IsSeparator(C) && !HiddenForRoom(C)) return C;
  }
  return nullptr;
}

void TVadCustomToolBar::HideForRoom(int Over) {
  while (Over > 0) {
    TControl* C = LeastRecentlyUsedShown();
    if (!C) return;
    FData->FLUHidedControls->Add(C);
    Over -= AlongExtent(C);
    const int Index = FData->FVTBControls->IndexOf(C);
    TControl* Before = nullptr;
    TControl* After = nullptr;
    if (!GroupHiddenToward(Index, -1, true, Before) || !GroupHiddenToward(Index, 1, true, After)) continue;
    if (TControl* Sep = Before ? Before : After) {
      FData->FLUHidedControls->Add(Sep);
      Over -= AlongExtent(Sep);
    }
  }
}

TControl* TVadCustomToolBar::LatestHiddenNonSeparator() const {
  for (int I = FData->FLUHidedControls->Count() - 1; I >= 0; --I)
    if (!IsSeparator(At(*FData->FLUHidedControls, I))) return At(*FData->FLUHidedControls, I);
  return nullptr;
}

// One pass: the most recently hidden control comes back with its group's
// separator when both fit; false when nothing came back.
bool TVadCustomToolBar::ShowOneForRoom(int& Space) {
  TControl* C = LatestHiddenNonSeparator();
  if (!C || AlongExtent(C) > Space) return false;
  TControl* Sep = SeparatorToShowWith(FData->FVTBControls->IndexOf(C));
  if (Sep && AlongExtent(C) + AlongExtent(Sep) > Space) return false;
  GiveBack(C);
  Space -= AlongExtent(C);
  if (!Sep) return true;
  // A vertical toolbar only takes the separator off the list.
  if (IsHorizontalToolBar()) GiveBack(Sep);
  else FData->FLUHidedControls->Remove(Sep);
  Space -= AlongExtent(Sep);
  return true;
}

void TVadCustomToolBar::FitControls() {
  if (FData->FToolBarState != tsDocked || !FData->FVTBControls || FData->FUpdateCount >= 1 || FData->FUpdatingControls)
    return;
  if (FData->FFullSize) {
    RestoreHiddenControls();
    return;
  }
  HideAfterHiddenSeparator();
  TControl* Last = LastShownControl();
  if (!Last) {
    ShowIntoEmptyToolBar();
    FitMinimumLength();
    return;
  }
  const int End = AlongStart(Last) + AlongExtent(Last);
  const int Limit = FitLimit();
  if (End >= Limit) {
    HideForRoom(End - Limit);
  } else if (FData->FLUHidedControls->Count() > 0) {
    int Space = Limit - End;
    while (Space > 0 && ShowOneForRoom(Space)) {
    }
  }
  PositionControls(false);
  FitMinimumLength();
}

// The free room is measured once, along the width in both orientations.
void TVadCustomToolBar::RestoreFittingControls() {
  TControl* Last = LastShownControl();
  if (!Last) return;
  const int Free = Width() - FData->FPopupIndicatorWidth - (Last->Left() + Last->Width());
  if (Free <= 0) return;
  int I = FData->FLUHidedControls->Count() - 1;
  while (I >= 0) {
    TControl* C = At(*FData->FLUHidedControls, I);
    if (IsSeparator(C)) {
      --I;
      continue;
    }
    if (Free < C->Width()) return;
    const int Before = FData->FLUHidedControls->Count();
    FitControls();
    if (FData->FLUHidedControls->Count() == Before) return;
    I = FData->FLUHidedControls->Count() - 1;
  }
}

}  // namespace vad_toolbar
