// Least-recently-used hiding: a docked toolbar shorter than its controls
// hides the ones used least recently (a separator goes with the last control
// of its group) and shows them again, most recently hidden first, when room
// returns.
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"

namespace vad_toolbar {

using namespace toolbar_internal;

int TVadCustomToolBar::AlongStart(const TControl* C) const { return IsHorizontalToolBar() ? C->Left() : C->Top(); }

int TVadCustomToolBar::AlongExtent(const TControl* C) const {
  return IsHorizontalToolBar() ? C->Width() : C->Height();
}

int TVadCustomToolBar::FitLimit() const {
  return (IsHorizontalToolBar() ? Width() : Height()) - FPopupIndicatorWidth;
}

TControl* TVadCustomToolBar::LastShownControl() const {
  for (int I = FVTBControls->Count() - 1; I >= 0; --I) {
    TControl* C = At(*FVTBControls, I);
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
  for (int I = Index + Step; I >= 0 && I < FVTBControls->Count(); I += Step) {
    TControl* C = At(*FVTBControls, I);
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
  const bool SavedUpdation = FInternalControlUpdation;
  const bool SavedUpdating = FUpdatingControls;
  FInternalControlUpdation = true;
  FUpdatingControls = true;
  Control->SetParent(this);
  FInternalControlUpdation = SavedUpdation;
  FUpdatingControls = SavedUpdating;
}

void TVadCustomToolBar::GiveBack(TControl* Control) {
  ReparentToToolBar(Control);
  FLUHidedControls->Remove(Control);
}

void TVadCustomToolBar::RestoreHiddenControls() {
  for (int I = 0; I < FLUHidedControls->Count(); ++I) ReparentToToolBar(At(*FLUHidedControls, I));
  FLUHidedControls->Clear();
}

void TVadCustomToolBar::MarkControlUsed(TControl* Control) {
  if (ComponentState().Contains(csDestroying) || FVTBControls->IndexOf(Control) < 0) return;
  if (FAutoArrangeButtons && FRUControls->IndexOf(Control) >= 0) FRUControls->Move(FRUControls->IndexOf(Control), 0);
  if (HiddenForRoom(Control)) {
    if (!IsSeparator(Control))
      if (TControl* Sep = SeparatorToShowWith(FVTBControls->IndexOf(Control))) GiveBack(Sep);
    FLUHidedControls->Remove(Control);
  }
  if (FAutoArrangeButtons) ReparentToToolBar(Control);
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
  for (int I = FVTBControls->Count() - 1; I >= 0; --I) {
    TControl* C = At(*FVTBControls, I);
    if (!C->Visible() || HiddenForRoom(C) || IsSeparator(C)) continue;
    for (int J = I - 1; J >= 0; --J)
      if (IsSeparator(At(*FVTBControls, J))) {
        if (HiddenForRoom(At(*FVTBControls, J))) FLUHidedControls->Add(C);
        break;
      }
    return;
  }
}

// Every control hidden: the latest hidden come back while they fit between
// the grip and the popup indicator.
void TVadCustomToolBar::ShowIntoEmptyToolBar() {
  if (FLUHidedControls->Count() == 0) return;
  int Room = FitLimit() - (GripShows() ? FDragGripWidth : 0);
  while (Room > 0 && FLUHidedControls->Count() > 0) {
    TControl* C = At(*FLUHidedControls, FLUHidedControls->Count() - 1);
    if (AlongExtent(C) > Room) break;
    GiveBack(C);
    Room -= AlongExtent(C);
  }
  PositionControls(false);
}

TControl* TVadCustomToolBar::LeastRecentlyUsedShown() const {
  for (int I = FRUControls->Count() - 1; I >= 0; --I) {
    TControl* C = At(*FRUControls, I);
    if (C->Visible() && !IsSeparator(C) && !HiddenForRoom(C)) return C;
  }
  return nullptr;
}

void TVadCustomToolBar::HideForRoom(int Over) {
  while (Over > 0) {
    TControl* C = LeastRecentlyUsedShown();
    if (!C) return;
    FLUHidedControls->Add(C);
    Over -= AlongExtent(C);
    const int Index = FVTBControls->IndexOf(C);
    TControl* Before = nullptr;
    TControl* After = nullptr;
    if (!GroupHiddenToward(Index, -1, true, Before) || !GroupHiddenToward(Index, 1, true, After)) continue;
    if (TControl* Sep = Before ? Before : After) {
      FLUHidedControls->Add(Sep);
      Over -= AlongExtent(Sep);
    }
  }
}

TControl* TVadCustomToolBar::LatestHiddenNonSeparator() const {
  for (int I = FLUHidedControls->Count() - 1; I >= 0; --I)
    if (!IsSeparator(At(*FLUHidedControls, I))) return At(*FLUHidedControls, I);
  return nullptr;
}

// One pass: the most recently hidden control comes back with its group's
// separator when both fit; false when nothing came back.
bool TVadCustomToolBar::ShowOneForRoom(int& Space) {
  TControl* C = LatestHiddenNonSeparator();
  if (!C || AlongExtent(C) > Space) return false;
  TControl* Sep = SeparatorToShowWith(FVTBControls->IndexOf(C));
  if (Sep && AlongExtent(C) + AlongExtent(Sep) > Space) return false;
  GiveBack(C);
  Space -= AlongExtent(C);
  if (!Sep) return true;
  // A vertical toolbar only takes the separator off the list.
  if (IsHorizontalToolBar()) GiveBack(Sep);
  else FLUHidedControls->Remove(Sep);
  Space -= AlongExtent(Sep);
  return true;
}

void TVadCustomToolBar::FitControls() {
  if (FToolBarState != tsDocked || !FVTBControls || FUpdateCount >= 1 || FUpdatingControls) return;
  if (FFullSize) {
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
  } else if (FLUHidedControls->Count() > 0) {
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
  const int Free = Width() - FPopupIndicatorWidth - (Last->Left() + Last->Width());
  if (Free <= 0) return;
  int I = FLUHidedControls->Count() - 1;
  while (I >= 0) {
    TControl* C = At(*FLUHidedControls, I);
    if (IsSeparator(C)) {
      --I;
      continue;
    }
    if (Free < C->Width()) return;
    const int Before = FLUHidedControls->Count();
    FitControls();
    if (FLUHidedControls->Count() == Before) return;
    I = FLUHidedControls->Count() - 1;
  }
}

}  // namespace vad_toolbar
