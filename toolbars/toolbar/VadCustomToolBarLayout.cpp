// Where the toolbar places its controls.
#include <algorithm>
#include <functional>
#include <utility>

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
int LabelMargin(const TControl* c) {
  const TPropInfo* prop = GetPropInfo(*c, u"LabelMargin");
  if (!prop || !prop->PropType || prop->PropType->Kind != tkInteger) return 0;
  return static_cast<int>(GetOrdProp(*c, prop));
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

bool TVadCustomToolBar::HiddenForRoom(TControl* control) const {
  return FData->FLUHidedControls->IndexOf(control) >= 0;
}

bool TVadCustomToolBar::Counted(TControl* control) const {
  return control->Visible() || ComponentState().Contains(csDesigning);
}

// A separator the toolbar hid for want of a control before it keeps its place, where it is
// written shown and read back.
void TVadCustomToolBar::PlaceOutOfSight(TControl* control) {
  if (control->Parent() != this || FData->FArrangedHidden->IndexOf(control) >= 0) return;
  if (IsHorizontalToolBar() || FData->FToolBarState == tsFloating) control->SetTop(Height() + 2);
  else control->SetLeft(Width() + 2);
}

void TVadCustomToolBar::PositionControls(bool doUpdateSize) {
  if (ComponentState().Contains(csLoading) || FData->FUpdateCount > 0 || !FData->FVTBControls) return;
  if (!FData->FAutoPositionControls && FixedOutsideDock()) return;
  FData->FInternalControlPositioning = true;
  const bool floating = FData->FToolBarState == tsFloating;
  if (OnRibbonPage() && !FData->FAutoSize && FData->FAutoPositionMultiRow) {
    PlaceInGroup();
    FData->FInternalControlPositioning = false;
    return;
  }
  if (floating && FData->FFloatingRows > 1 && doUpdateSize) UpdateSize();
  if (floating) PlaceFloating();
  else if (IsHorizontalToolBar() && (OnRibbonPage() || InCompactWindow())) PlaceInGroup();
  else PlaceInLine();
  if (doUpdateSize && !(floating && FData->FFloatingRows > 1)) UpdateSize();
  FData->FInternalControlPositioning = false;
}

void TVadCustomToolBar::PlaceFloating() {
  int x = 2;
  int y = FData->FCaptionHeight + 2;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (!c->Visible()) {
      PlaceOutOfSight(c);
      continue;
    }
    if (FData->FFloatingRows > 1 && c->Width() > Width() - x - 2 && x > 2) {
      x = 2;
      y += FData->FSizeAtDock;
    }
    c->SetBounds(x, y, c->Width(), c->Height());
    x += c->Width();
  }
}

// Ribbon groups: small glow buttons in columns of up to three; with
// AutoPositionMultiRow (and no auto size) every control wraps into rows.
void TVadCustomToolBar::PlaceInGroup() {
  const bool multiRow = !FData->FAutoSize && FData->FAutoPositionMultiRow;
  const bool designing = ComponentState().Contains(csDesigning);
  const int c0 = multiRow ? 0 : CaptionOffset();
  int x = multiRow ? 2 : GripOffset();
  int y = c0;
  int columnX = x, columnWidth = 0, inColumn = 0;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (!c->Visible() && !(designing && !multiRow)) {
      PlaceOutOfSight(c);
      continue;
    }
    if (multiRow) {
      if (c->Width() > Width() - x - 2) {
        x = 2;
        for (int j = 0; j < i; ++j) {
          TControl* e = At(*FData->FVTBControls, j);
          if (e->Visible() && e->Height() > c->Height()) x = std::max(x, e->Left() + e->Width());
        }
        y += c->Height();
      }
      c->SetBounds(x, y, c->Width(), c->Height());
      x += c->Width();
    } else if (IsSmallGlowButton(c)) {
      if (inColumn == 0 || inColumn == 3) {
        columnX = x;
        columnWidth = 0;
        inColumn = 0;
      }
      c->SetBounds(columnX, c0 + inColumn * c->Height(), c->Width(), c->Height());
      if (c->Width() > columnWidth) {
        x += c->Width() - columnWidth;
        columnWidth = c->Width();
      }
      ++inColumn;
    } else {
      inColumn = 0;
      if (!dynamic_cast<TVadCustomGlowButton*>(c)) x += LabelMargin(c);
      c->SetBounds(x, c0, c->Width(), c->Height());
      x += c->Width();
    }
  }
}

void TVadCustomToolBar::PlaceInLine() {
  const bool horizontal = IsHorizontalToolBar();
  const int across = CaptionOffset();
  int along = GripOffset();
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (!Counted(c) || HiddenForRoom(c)) {
      PlaceOutOfSight(c);
      continue;
    }
    if (horizontal) {
      c->SetBounds(along, across, c->Width(), c->Height());
      along += c->Width();
    } else {
      c->SetBounds(across, along, c->Width(), c->Height());
      along += c->Height();
    }
  }
}

// Aligned controls fill the room the toolbar places its controls in, past its grip and before its
// popup indicator: given the whole toolbar, a control placed after the grip would stick out by
// them and the toolbar would grow by them each time it is laid out.
TRect TVadCustomToolBar::AlignedControlsRoom(const TRect& rect) const {
  if (FData->FToolBarState == tsFloating || (IsHorizontalToolBar() && (OnRibbonPage() || InCompactWindow())))
    return rect;
  const int indicator = FData->FShowPopupIndicator ? FData->FPopupIndicatorWidth : 0;
  int before = 0, after = 0;
  InLineLengthsAround(before, after);
  TRect room = rect;
  if (IsHorizontalToolBar()) {
    room.Left += GripOffset() + before;
    room.Right -= indicator + after;
    room.Top += CaptionOffset();
    room.Bottom -= 2;
  } else {
    room.Top += GripOffset() + before;
    room.Bottom -= indicator + after;
    room.Left += CaptionOffset();
    room.Right -= 2;
  }
  return room;
}

// An auto-sized toolbar is as long as its controls: the ones it places in line take their length
// out of the room, before the first aligned control and after it, or a control filling the room
// would count them twice and the toolbar would grow by them each time it is laid out.
void TVadCustomToolBar::InLineLengthsAround(int& before, int& after) const {
  before = after = 0;
  if (!FData->FAutoSize || !FData->FVTBControls) return;
  bool alignedSeen = false;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (c->Align() != alNone) alignedSeen = true;
    else if (Counted(c) && !HiddenForRoom(c)) (alignedSeen ? after : before) += AlongExtent(c);
  }
  if (!alignedSeen) before = after = 0;
}

void TVadCustomToolBar::AlignControls(TControl* control, TRect& rect) {
  rect = AlignedControlsRoom(rect);
  Inherited::AlignControls(control, rect);
  if (control && !FData->FInternalControlPositioning && !FData->FArrangingSeparators) ControlMoved(control);
  UpdateButtonRows();
}

void TVadCustomToolBar::ControlMoved(TControl* control) {
  const int index = FData->FVTBControls->IndexOf(control);
  if (index < 0) return;
  const TComponentState state = ComponentState();
  if (state.Contains(csDesigning) || state.Contains(csLoading)) {
    MoveControlToPosition(index, control->Left(), control->Top());
    return;
  }
  const bool docked = FData->FToolBarState == tsDocked && FData->FCurrentDock;
  FData->FDoCheckBoundChange = docked;
  PositionControls(true);
  if (docked) FitControls();
  FData->FDoCheckBoundChange = false;
  if (docked && !FData->FAllowBoundChange) FData->FCurrentDock->ArrangeRow(FData->FRow);
  if (FData->FAutoOptionMenu && FData->FOptionWindow && FData->FOptionWindow->Visible()) BuildOptionWindow();
}

void TVadCustomToolBar::AdjustClientRect(TRect& rect) {
  Inherited::AdjustClientRect(rect);
  if (IsHorizontalToolBar() && !FData->FAutoPositionControls && FData->FToolBarState != tsFloating &&
      FData->FShowCaption && OnRibbonPage())
    rect = GetControlAreaRect();
  if (FData->FAutoPositionControls) ArrangeSeparators();
}

// Visits the controls in layout order (the order of their Left once placed;
// a control being added has no place yet, and a vertical toolbar's controls
// share one Left). Separators this pass hid are visited again, so one comes
// back once a control precedes it.
void TVadCustomToolBar::ArrangeSeparators() {
  if (FData->FArrangingSeparators) return;
  FData->FArrangingSeparators = true;
  int seen = 0;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    auto* sep = dynamic_cast<TVadToolBarSeparator*>(c);
    if (!sep) {
      if (c->Visible()) ++seen;
      continue;
    }
    if (!sep->Visible() && FData->FArrangedHidden->IndexOf(sep) < 0) continue;
    if (seen > 0) {
      FData->FArrangedHidden->Remove(sep);
      if (!sep->Visible()) sep->SetVisible(true);
    } else if (sep->Visible()) {
      FData->FArrangedHidden->Add(sep);
      sep->SetVisible(false);
    }
    seen = 0;
  }
  FData->FArrangingSeparators = false;
}

// A separator hidden only for want of a control before it is written shown, as its author left
// it; the toolbar hides it again once read. The controls hidden for want of room are the option
// window's children while it is open: it closes first, so they are written as the toolbar's.
void TVadCustomToolBar::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  HideOptionWindow();
  Inherited::GetChildren(
      [&](TComponent* child) {
        auto* sep = dynamic_cast<TVadToolBarSeparator*>(child);
        if (!sep || FData->FArrangedHidden->IndexOf(sep) < 0) return proc(child);
        const bool arranging = std::exchange(FData->FArrangingSeparators, true);
        sep->SetVisible(true);
        proc(child);
        sep->SetVisible(false);
        FData->FArrangingSeparators = arranging;
      },
      root);
}

}  // namespace vad_toolbar
