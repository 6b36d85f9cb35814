// Least-recently-used hiding: a docked toolbar shorter than its controls
// hides the ones used least recently (a separator goes with the last control
// of its group) and shows them again, most recently hidden first, when room
// returns.
#include <utility>

#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

int TVadCustomToolBar::AlongStart(const TControl* c) const { return IsHorizontalToolBar() ? c->Left() : c->Top(); }

int TVadCustomToolBar::AlongExtent(const TControl* c) const { return IsHorizontalToolBar() ? c->Width() : c->Height(); }

int TVadCustomToolBar::FitLimit() const {
  return (IsHorizontalToolBar() ? Width() : Height()) - FData->FPopupIndicatorWidth;
}

// The shown control reaching furthest along: a control aligned to the line's end stands last
// wherever the list has it.
TControl* TVadCustomToolBar::LastShownControl() const {
  TControl* last = nullptr;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (!c->Visible() || HiddenForRoom(c)) continue;
    if (!last || AlongStart(c) + AlongExtent(c) >= AlongStart(last) + AlongExtent(last)) last = c;
  }
  return last;
}

// Walks the group of the control at `index` one way. Hidden non-separators are
// passed over, and hidden separators too when `passHiddenSeparators`; the
// first other separator ends the walk and is answered in `sep`. False when a
// shown non-separator is met first (the group still shows something).
bool TVadCustomToolBar::GroupHiddenToward(int index, int step, bool passHiddenSeparators, TControl*& sep) const {
  sep = nullptr;
  for (int i = index + step; i >= 0 && i < FData->FVTBControls->Count(); i += step) {
    TControl* c = At(*FData->FVTBControls, i);
    const bool hidden = HiddenForRoom(c);
    if (IsSeparator(c)) {
      if (hidden && passHiddenSeparators) continue;
      sep = c;
      return true;
    }
    if (!hidden) return false;
  }
  return true;
}

// The hidden separator to show with the control at `index`: the one before
// it, else the one after it, when its whole group is hidden.
TControl* TVadCustomToolBar::SeparatorToShowWith(int index) const {
  TControl* before = nullptr;
  TControl* after = nullptr;
  if (!GroupHiddenToward(index, -1, false, before) || !GroupHiddenToward(index, 1, false, after)) return nullptr;
  if (before && HiddenForRoom(before)) return before;
  if (after && HiddenForRoom(after)) return after;
  return nullptr;
}

void TVadCustomToolBar::ReparentToToolBar(TControl* control) {
  const TComponentState state = ComponentState();
  if (state.Contains(csDesigning) || state.Contains(csLoading) || control->Parent() == this) return;
  const bool savedUpdation = FData->FInternalControlUpdation;
  const bool savedUpdating = FData->FUpdatingControls;
  FData->FInternalControlUpdation = true;
  FData->FUpdatingControls = true;
  control->SetParent(this);
  RestoreSizeBeforeListing(control);
  FData->FInternalControlUpdation = savedUpdation;
  FData->FUpdatingControls = savedUpdating;
}

void TVadCustomToolBar::RestoreSizeBeforeListing(TControl* control) {
  const auto kept = FData->FSizesBeforeListing.find(control);
  if (kept == FData->FSizesBeforeListing.end()) return;
  const TSize size = kept->second;
  FData->FSizesBeforeListing.erase(kept);
  const bool positioning = std::exchange(FData->FInternalControlPositioning, true);
  control->SetBounds(control->Left(), control->Top(), size.cx, size.cy);
  FData->FInternalControlPositioning = positioning;
}

void TVadCustomToolBar::GiveBack(TControl* control) {
  ReparentToToolBar(control);
  FData->FLUHidedControls->Remove(control);
}

void TVadCustomToolBar::RestoreHiddenControls() {
  for (int i = 0; i < FData->FLUHidedControls->Count(); ++i) ReparentToToolBar(At(*FData->FLUHidedControls, i));
  FData->FLUHidedControls->Clear();
}

void TVadCustomToolBar::MarkControlUsed(TControl* control) {
  if (ComponentState().Contains(csDestroying) || FData->FVTBControls->IndexOf(control) < 0) return;
  if (FData->FAutoArrangeButtons && FData->FRUControls->IndexOf(control) >= 0)
    FData->FRUControls->Move(FData->FRUControls->IndexOf(control), 0);
  if (HiddenForRoom(control)) {
    if (!IsSeparator(control))
      if (TControl* sep = SeparatorToShowWith(FData->FVTBControls->IndexOf(control))) GiveBack(sep);
    FData->FLUHidedControls->Remove(control);
  }
  if (FData->FAutoArrangeButtons) ReparentToToolBar(control);
  HideOptionWindow();
  FitControls();
}

void TVadCustomToolBar::MoveUpInRUList(TControl* control) {
  MarkControlUsed(control);
  FitControls();
}

// A last shown control whose separator went with the group before it goes
// the same way, so no control shows after a hidden separator.
void TVadCustomToolBar::HideAfterHiddenSeparator() {
  for (int i = FData->FVTBControls->Count() - 1; i >= 0; --i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (!c->Visible() || HiddenForRoom(c) || IsSeparator(c)) continue;
    for (int j = i - 1; j >= 0; --j)
      if (IsSeparator(At(*FData->FVTBControls, j))) {
        if (HiddenForRoom(At(*FData->FVTBControls, j))) FData->FLUHidedControls->Add(c);
        break;
      }
    return;
  }
}

// Every control hidden: the latest hidden come back while they fit between
// the grip and the popup indicator.
void TVadCustomToolBar::ShowIntoEmptyToolBar() {
  if (FData->FLUHidedControls->Count() == 0) return;
  int room = FitLimit() - (GripShows() ? FData->FDragGripWidth : 0);
  while (room > 0 && FData->FLUHidedControls->Count() > 0) {
    TControl* c = At(*FData->FLUHidedControls, FData->FLUHidedControls->Count() - 1);
    if (AlongExtent(c) > room) break;
    GiveBack(c);
    room -= AlongExtent(c);
  }
  PositionControls(false);
}

TControl* TVadCustomToolBar::LeastRecentlyUsedShown() const {
  for (int i = FData->FRUControls->Count() - 1; i >= 0; --i) {
    TControl* c = At(*FData->FRUControls, i);
    if (c->Visible() && !IsSeparator(c) && !HiddenForRoom(c)) return c;
  }
  return nullptr;
}

void TVadCustomToolBar::HideForRoom(int over) {
  while (over > 0) {
    TControl* c = LeastRecentlyUsedShown();
    if (!c) return;
    FData->FLUHidedControls->Add(c);
    over -= AlongExtent(c);
    const int index = FData->FVTBControls->IndexOf(c);
    TControl* before = nullptr;
    TControl* after = nullptr;
    if (!GroupHiddenToward(index, -1, true, before) || !GroupHiddenToward(index, 1, true, after)) continue;
    if (TControl* sep = before ? before : after) {
      FData->FLUHidedControls->Add(sep);
      over -= AlongExtent(sep);
    }
  }
}

TControl* TVadCustomToolBar::LatestHiddenNonSeparator() const {
  for (int i = FData->FLUHidedControls->Count() - 1; i >= 0; --i)
    if (!IsSeparator(At(*FData->FLUHidedControls, i))) return At(*FData->FLUHidedControls, i);
  return nullptr;
}

// One pass: the most recently hidden control comes back with its group's
// separator when both fit; false when nothing came back.
bool TVadCustomToolBar::ShowOneForRoom(int& space) {
  TControl* c = LatestHiddenNonSeparator();
  if (!c || AlongExtent(c) > space) return false;
  TControl* sep = SeparatorToShowWith(FData->FVTBControls->IndexOf(c));
  if (sep && AlongExtent(c) + AlongExtent(sep) > space) return false;
  GiveBack(c);
  space -= AlongExtent(c);
  if (!sep) return true;
  // A vertical toolbar only takes the separator off the list.
  if (IsHorizontalToolBar()) GiveBack(sep);
  else FData->FLUHidedControls->Remove(sep);
  space -= AlongExtent(sep);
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
  TControl* last = LastShownControl();
  if (!last) {
    ShowIntoEmptyToolBar();
    FitMinimumLength();
    return;
  }
  const int end = AlongStart(last) + AlongExtent(last);
  const int limit = FitLimit();
  if (end >= limit) {
    HideForRoom(end - limit);
  } else if (FData->FLUHidedControls->Count() > 0) {
    int space = limit - end;
    while (space > 0 && ShowOneForRoom(space)) {
    }
  }
  PositionControls(false);
  FitMinimumLength();
}

// The free room is measured once, along the width in both orientations.
void TVadCustomToolBar::RestoreFittingControls() {
  TControl* last = LastShownControl();
  if (!last) return;
  const int free = Width() - FData->FPopupIndicatorWidth - (last->Left() + last->Width());
  if (free <= 0) return;
  int i = FData->FLUHidedControls->Count() - 1;
  while (i >= 0) {
    TControl* c = At(*FData->FLUHidedControls, i);
    if (IsSeparator(c)) {
      --i;
      continue;
    }
    if (free < c->Width()) return;
    const int before = FData->FLUHidedControls->Count();
    FitControls();
    if (FData->FLUHidedControls->Count() == before) return;
    i = FData->FLUHidedControls->Count() - 1;
  }
}

}  // namespace vad_toolbar
