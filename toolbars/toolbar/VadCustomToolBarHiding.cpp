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

int AlongStart(const TVadCustomToolBar& toolBar, const TControl* c) {
  return toolBar.IsHorizontalToolBar() ? c->Left() : c->Top();
}

int AlongExtent(const TVadCustomToolBar& toolBar, const TControl* c) {
  return toolBar.IsHorizontalToolBar() ? c->Width() : c->Height();
}

namespace {

int FitLimit(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  return (toolBar.IsHorizontalToolBar() ? toolBar.Width() : toolBar.Height()) - f.FPopupIndicatorWidth;
}

// The shown control reaching furthest along: a control aligned to the line's end stands last
// wherever the list has it.
TControl* LastShownControl(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  TControl* last = nullptr;
  for (int i = 0; i < f.FVTBControls->Count(); ++i) {
    TControl* c = At(*f.FVTBControls, i);
    if (!c->Visible() || HiddenForRoom(f, c)) continue;
    if (!last ||
        AlongStart(toolBar, c) + AlongExtent(toolBar, c) >= AlongStart(toolBar, last) + AlongExtent(toolBar, last))
      last = c;
  }
  return last;
}

// Walks the group of the control at `index` one way. Hidden non-separators are
// passed over, and hidden separators too when `passHiddenSeparators`; the
// first other separator ends the walk and is answered in `sep`. False when a
// shown non-separator is met first (the group still shows something).
bool GroupHiddenToward(const TToolBarFields& f, int index, int step, bool passHiddenSeparators, TControl*& sep) {
  sep = nullptr;
  for (int i = index + step; i >= 0 && i < f.FVTBControls->Count(); i += step) {
    TControl* c = At(*f.FVTBControls, i);
    const bool hidden = HiddenForRoom(f, c);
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
TControl* SeparatorToShowWith(const TToolBarFields& f, int index) {
  TControl* before = nullptr;
  TControl* after = nullptr;
  if (!GroupHiddenToward(f, index, -1, false, before) || !GroupHiddenToward(f, index, 1, false, after)) return nullptr;
  if (before && HiddenForRoom(f, before)) return before;
  if (after && HiddenForRoom(f, after)) return after;
  return nullptr;
}

void RestoreSizeBeforeListing(TToolBarFields& f, TControl* control) {
  const auto kept = f.FSizesBeforeListing.find(control);
  if (kept == f.FSizesBeforeListing.end()) return;
  const TSize size = kept->second;
  f.FSizesBeforeListing.erase(kept);
  const bool positioning = std::exchange(f.FInternalControlPositioning, true);
  control->SetBounds(control->Left(), control->Top(), size.cx, size.cy);
  f.FInternalControlPositioning = positioning;
}

void GiveBack(TVadCustomToolBar& toolBar, TToolBarFields& f, TControl* control) {
  ReparentToToolBar(toolBar, f, control);
  f.FLUHidedControls->Remove(control);
}

// A last shown control whose separator went with the group before it goes
// the same way, so no control shows after a hidden separator.
void HideAfterHiddenSeparator(TToolBarFields& f) {
  for (int i = f.FVTBControls->Count() - 1; i >= 0; --i) {
    TControl* c = At(*f.FVTBControls, i);
    if (!c->Visible() || HiddenForRoom(f, c) || IsSeparator(c)) continue;
    for (int j = i - 1; j >= 0; --j)
      if (IsSeparator(At(*f.FVTBControls, j))) {
        if (HiddenForRoom(f, At(*f.FVTBControls, j))) f.FLUHidedControls->Add(c);
        break;
      }
    return;
  }
}

// Every control hidden: the latest hidden come back while they fit between
// the grip and the popup indicator.
void ShowIntoEmptyToolBar(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  if (f.FLUHidedControls->Count() == 0) return;
  int room = FitLimit(toolBar, f) - (toolBar.GripShows() ? f.FDragGripWidth : 0);
  while (room > 0 && f.FLUHidedControls->Count() > 0) {
    TControl* c = At(*f.FLUHidedControls, f.FLUHidedControls->Count() - 1);
    if (AlongExtent(toolBar, c) > room) break;
    GiveBack(toolBar, f, c);
    room -= AlongExtent(toolBar, c);
  }
  toolBar.PositionControls(false);
}

TControl* LeastRecentlyUsedShown(const TToolBarFields& f) {
  for (int i = f.FRUControls->Count() - 1; i >= 0; --i) {
    TControl* c = At(*f.FRUControls, i);
    if (c->Visible() && !IsSeparator(c) && !HiddenForRoom(f, c)) return c;
  }
  return nullptr;
}

void HideForRoom(TVadCustomToolBar& toolBar, TToolBarFields& f, int over) {
  while (over > 0) {
    TControl* c = LeastRecentlyUsedShown(f);
    if (!c) return;
    f.FLUHidedControls->Add(c);
    over -= AlongExtent(toolBar, c);
    const int index = f.FVTBControls->IndexOf(c);
    TControl* before = nullptr;
    TControl* after = nullptr;
    if (!GroupHiddenToward(f, index, -1, true, before) || !GroupHiddenToward(f, index, 1, true, after)) continue;
    if (TControl* sep = before ? before : after) {
      f.FLUHidedControls->Add(sep);
      over -= AlongExtent(toolBar, sep);
    }
  }
}

TControl* LatestHiddenNonSeparator(const TToolBarFields& f) {
  for (int i = f.FLUHidedControls->Count() - 1; i >= 0; --i)
    if (!IsSeparator(At(*f.FLUHidedControls, i))) return At(*f.FLUHidedControls, i);
  return nullptr;
}

// One pass: the most recently hidden control comes back with its group's
// separator when both fit; false when nothing came back.
bool ShowOneForRoom(TVadCustomToolBar& toolBar, TToolBarFields& f, int& space) {
  TControl* c = LatestHiddenNonSeparator(f);
  if (!c || AlongExtent(toolBar, c) > space) return false;
  TControl* sep = SeparatorToShowWith(f, f.FVTBControls->IndexOf(c));
  if (sep && AlongExtent(toolBar, c) + AlongExtent(toolBar, sep) > space) return false;
  GiveBack(toolBar, f, c);
  space -= AlongExtent(toolBar, c);
  if (!sep) return true;
  // A vertical toolbar only takes the separator off the list.
  if (toolBar.IsHorizontalToolBar()) GiveBack(toolBar, f, sep);
  else f.FLUHidedControls->Remove(sep);
  space -= AlongExtent(toolBar, sep);
  return true;
}

}  // namespace

void ReparentToToolBar(TVadCustomToolBar& toolBar, TToolBarFields& f, TControl* control) {
  const TComponentState state = toolBar.ComponentState();
  if (state.Contains(csDesigning) || state.Contains(csLoading) || control->Parent() == &toolBar) return;
  const bool savedUpdation = f.FInternalControlUpdation;
  const bool savedUpdating = f.FUpdatingControls;
  f.FInternalControlUpdation = true;
  f.FUpdatingControls = true;
  control->SetParent(&toolBar);
  RestoreSizeBeforeListing(f, control);
  f.FInternalControlUpdation = savedUpdation;
  f.FUpdatingControls = savedUpdating;
}

void TVadCustomToolBar::RestoreHiddenControls() {
  for (int i = 0; i < FData->FLUHidedControls->Count(); ++i)
    ReparentToToolBar(*this, *FData, At(*FData->FLUHidedControls, i));
  FData->FLUHidedControls->Clear();
}

void TVadCustomToolBar::MarkControlUsed(TControl* control) {
  if (ComponentState().Contains(csDestroying) || FData->FVTBControls->IndexOf(control) < 0) return;
  if (FData->FAutoArrangeButtons && FData->FRUControls->IndexOf(control) >= 0)
    FData->FRUControls->Move(FData->FRUControls->IndexOf(control), 0);
  if (HiddenForRoom(*FData, control)) {
    if (!IsSeparator(control))
      if (TControl* sep = SeparatorToShowWith(*FData, FData->FVTBControls->IndexOf(control)))
        GiveBack(*this, *FData, sep);
    FData->FLUHidedControls->Remove(control);
  }
  if (FData->FAutoArrangeButtons) ReparentToToolBar(*this, *FData, control);
  HideOptionWindow();
  FitControls();
}

void TVadCustomToolBar::MoveUpInRUList(TControl* control) {
  MarkControlUsed(control);
  FitControls();
}

void TVadCustomToolBar::FitControls() {
  if (FData->FToolBarState != tsDocked || !FData->FVTBControls || FData->FUpdateCount >= 1 || FData->FUpdatingControls)
    return;
  if (FData->FFullSize) {
    RestoreHiddenControls();
    return;
  }
  HideAfterHiddenSeparator(*FData);
  TControl* last = LastShownControl(*this, *FData);
  if (!last) {
    ShowIntoEmptyToolBar(*this, *FData);
    FitMinimumLength(*this, *FData);
    return;
  }
  const int end = AlongStart(*this, last) + AlongExtent(*this, last);
  const int limit = FitLimit(*this, *FData);
  if (end >= limit) {
    HideForRoom(*this, *FData, end - limit);
  } else if (FData->FLUHidedControls->Count() > 0) {
    int space = limit - end;
    while (space > 0 && ShowOneForRoom(*this, *FData, space)) {
    }
  }
  PositionControls(false);
  FitMinimumLength(*this, *FData);
}

// The free room is measured once, along the width in both orientations.
void TVadCustomToolBar::RestoreFittingControls() {
  TControl* last = LastShownControl(*this, *FData);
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
