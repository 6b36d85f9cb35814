// The toolbar's control list and its upkeep as child controls come and go.
#include <algorithm>

#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

// After the last entry left of `c`, or level with it and not below it.
void InsertByLeftThenTop(TList& list, TControl* c) {
  // Searching from the end keeps equal places in order of arrival. With entries at (0,0), (40,0)
  // and (40,24), a control at (40,10) passes only the last one and goes in at index 2.
  int j = list.Count();
  while (j > 0 && (At(list, j - 1)->Left() > c->Left() ||
                   (At(list, j - 1)->Left() == c->Left() && At(list, j - 1)->Top() > c->Top())))
    --j;
  list.Insert(j, c);
}

}  // namespace

TControl* TVadCustomToolBar::GetToolBarControls(int index) const {
  if (index < 0 || index >= FData->FVTBControls->Count()) return nullptr;
  return At(*FData->FVTBControls, index);
}

int TVadCustomToolBar::AddToolBarControl(TControl* control) {
  if (!control || FData->FVTBControls->IndexOf(control) >= 0 || control->Parent() == this) return -1;
  control->SetParent(this);
  // Nothing is added here: the entry comes from ControlInserted, which places it by its
  // coordinates. It is therefore looked up again, then moved to the end; -1 means it did not get
  // listed.
  const int index = FData->FVTBControls->IndexOf(control);
  if (index < 0) return -1;
  FData->FVTBControls->Move(index, FData->FVTBControls->Count() - 1);
  PositionControls(true);
  return FData->FVTBControls->Count() - 1;
}

int TVadCustomToolBar::InsertToolBarControl(int index, TControl* control) {
  if (!control || FData->FVTBControls->IndexOf(control) >= 0 || control->Parent() == this) return -1;
  control->SetParent(this);
  const int current = FData->FVTBControls->IndexOf(control);
  if (current < 0) return -1;
  // The count already includes the new control, so the upper bound is never negative. With four
  // entries an index of 99 becomes 3.
  const int target = std::clamp(index, 0, FData->FVTBControls->Count() - 1);
  FData->FVTBControls->Move(current, target);
  PositionControls(true);
  return target;
}

void TVadCustomToolBar::MoveToolBarControl(int fromIndex, int toIndex) {
  const int count = FData->FVTBControls->Count();
  if (fromIndex < 0 || fromIndex >= count || toIndex < 0 || toIndex >= count || fromIndex == toIndex) return;
  void* control = FData->FVTBControls->Get(fromIndex);
  // The moved control leaves both usage lists before the toolbar is laid out and fitted again, so
  // its earlier place in them no longer counts.
  FData->FRUControls->Remove(control);
  FData->FLUHidedControls->Remove(control);
  FData->FVTBControls->Move(fromIndex, toIndex);
  PositionControls(true);
  FitControls();
}

void TVadCustomToolBar::EnableAllControls(bool value) {
  if (ComponentState().Contains(csDesigning)) return;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Hidden controls and separators keep their enabled state, whichever value is passed.
    if (c->Visible() && !dynamic_cast<TVadToolBarSeparator*>(c)) c->SetEnabled(value);
  }
}

// Pass -1 for a control that is not listed yet; a listed one passes its own index and is skipped
// in the search. With lefts of 0, 50 and 100 on a horizontal toolbar, x = 60 gives 2. A zero in
// either coordinate means the end of the list.
int TVadCustomToolBar::GetInsertIndex(int index, int x, int y) const {
  const int count = FData->FVTBControls->Count();
  if (index >= 0 && count <= 1) return index;
  if (x == 0 || y == 0) return count;
  const bool horizontal = IsHorizontalToolBar();
  for (int i = 0; i < count; ++i) {
    if (i == index) continue;
    const TControl* c = At(*FData->FVTBControls, i);
    if ((horizontal ? c->Left() : c->Top()) >= (horizontal ? x : y)) return i;
  }
  return count;
}

int TVadCustomToolBar::MoveControlToPosition(int index, int x, int y) {
  const int k = GetInsertIndex(index, x, y);
  if (k != index) {
    void* control = FData->FVTBControls->Get(index);
    FData->FVTBControls->Delete(index);
    // Taking the control out shifts later entries down by one: from index 0 to k = 2 it goes in at
    // 1. The value returned is k, counted before the removal.
    FData->FVTBControls->Insert(index < k ? k - 1 : k, control);
  }
  return k;
}

// Copes with a control that is already listed, which is moved to match its coordinates instead of
// being added twice.
void TVadCustomToolBar::ControlInserted(TControl* control) {
  const bool quiet = ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning);
  if (auto* tbControl = dynamic_cast<TVadCustomToolBarControl*>(control)) {
    tbControl->RegisteredWith(this);
    tbControl->SetPosition(FData->FPosition);
    if (!quiet) tbControl->AdjustSize();
  }
  if (auto* glow = dynamic_cast<TVadCustomGlowButton*>(control)) {
    GiveGlowButtonLooks(*this, *FData, *glow);
    if (!ComponentState().Contains(csDesigning)) HookGlowButton(*this, *FData, *glow);
  }
  const int index = FData->FVTBControls->IndexOf(control);
  if (index < 0) FData->FVTBControls->Insert(GetInsertIndex(-1, control->Left(), control->Top()), control);
  else MoveControlToPosition(index, control->Left(), control->Top());
  if (FData->FAutoRUL && FData->FRUControls->IndexOf(control) < 0) FData->FRUControls->Add(control);
  PositionControls(true);
}

// Controls that were never listed are ignored. For the others, every list that may hold the
// pointer must drop it before PositionControls runs, or the layout could touch a control that is
// gone.
void TVadCustomToolBar::ControlRemoved(TControl* control) {
  if (FData->FVTBControls->IndexOf(control) < 0) return;
  if (auto* tbControl = dynamic_cast<TVadCustomToolBarControl*>(control)) tbControl->UnregisteredFrom(this);
  FData->FVTBControls->Remove(control);
  FData->FArrangedHidden->Remove(control);
  // The sizes are keyed by pointer, so a stale entry could be taken for that of a later control
  // created at the same address.
  FData->FSizesBeforeListing.erase(control);
  if (FData->FAutoRUL) {
    FData->FRUControls->Remove(control);
    FData->FLUHidedControls->Remove(control);
  }
  PositionControls(true);
}

namespace {

// Along the line; a toolbar read floating in several rows stands row after row.
bool StandsAfter(const TToolBarFields& f, const TControl* a, const TControl* b, bool horizontal) {
  if (f.FStreamedFloatingRows > 1) return a->Top() > b->Top() || (a->Top() == b->Top() && a->Left() > b->Left());
  return horizontal ? a->Left() > b->Left() : a->Top() > b->Top();
}

}  // namespace

// Rebuilds the list from the child controls' present positions, so any order set by
// MoveToolBarControl is lost unless the positions reflect it. Children that are windows of the
// toolbar's own are left out.
void TVadCustomToolBar::BuildControlList() {
  FData->FVTBControls->Clear();
  const bool page = OnRibbonPage();
  const bool horizontal = IsHorizontalToolBar();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (dynamic_cast<IVadToolBarOwnWindow*>(c)) continue;
    if (page) {
      InsertByLeftThenTop(*FData->FVTBControls, c);
      continue;
    }
    // Controls at the same place keep their child order, since only entries strictly after the new
    // one are passed.
    int j = FData->FVTBControls->Count();
    while (j > 0 && StandsAfter(*FData, At(*FData->FVTBControls, j - 1), c, horizontal)) --j;
    FData->FVTBControls->Insert(j, c);
  }
  if (FData->FAutoRUL) FData->FRUControls->AssignList(*FData->FVTBControls);
}

// Works from the child controls and leaves FVTBControls alone. Only a horizontal toolbar is sorted
// by position; otherwise each child goes in at the front, giving the reverse of child order.
void TVadCustomToolBar::GetSortedControls(TList& list, bool visibleOnly) const {
  list.Clear();
  const bool horizontal = IsHorizontalToolBar();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if ((visibleOnly && !c->Visible()) || dynamic_cast<IVadToolBarOwnWindow*>(c)) continue;
    if (horizontal) InsertByLeftThenTop(list, c);
    else list.Insert(0, c);
  }
}

}  // namespace vad_toolbar
