// Where the toolbar places its controls.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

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
  const bool inLine = !floating && !(IsHorizontalToolBar() && (OnRibbonPage() || InCompactWindow()));
  const int thickness = IsHorizontalToolBar() ? Height() : Width();
  if (floating) PlaceFloating();
  else if (!inLine) PlaceInGroup();
  else PlaceInLine();
  if (doUpdateSize && !(floating && FData->FFloatingRows > 1)) UpdateSize();
  // Controls aligned along the line span its thickness, which the size just worked out may change
  // (a toolbar turned upright takes the width of its widest control).
  if (inLine && thickness != (IsHorizontalToolBar() ? Height() : Width())) PlaceInLine();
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

// Aligned controls take their room as the class library gives it, then the rest follow in line:
// those aligned to the line's start stand first, those aligned to its end last, and a control
// filling the line takes what the others leave between them. An auto-sized toolbar's line is as
// long as what it shows, so there a filling control keeps its own length, and what the toolbar
// shows never depends on where an earlier layout left it.
void TVadCustomToolBar::PlaceInLine() {
  std::vector<TControl*> shown;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (!Counted(c) || HiddenForRoom(c)) PlaceOutOfSight(c);
    else shown.push_back(c);
  }
  const TAlign toStart = IsHorizontalToolBar() ? alLeft : alTop;
  const TAlign toEnd = IsHorizontalToolBar() ? alRight : alBottom;
  int along = GripOffset();
  int total = 0;
  for (TControl* c : shown) total += AlongExtent(c);
  const int indicator = FData->FShowPopupIndicator ? FData->FPopupIndicatorWidth : 0;
  const int lineEnd = FData->FAutoSize ? along + total : (IsHorizontalToolBar() ? Width() : Height()) - indicator;
  for (TControl* c : shown)
    if (c->Align() == toStart) along += PlaceAlong(c, along, AlongExtent(c));
  int endGroup = 0;
  for (TControl* c : shown)
    if (c->Align() == toEnd) endGroup += AlongExtent(c);
  along = PlaceLineMiddle(shown, along, lineEnd - endGroup);
  // Only a docked toolbar hides what passes its end, measured to its last control: one its author
  // sized elsewhere keeps the controls aligned to its end before the popup indicator, and what
  // would stand under them goes out of sight.
  const bool keepsEnd = !FData->FAutoSize && FData->FToolBarState != tsDocked;
  if (along < lineEnd - endGroup || keepsEnd) along = lineEnd - endGroup;
  const int endStart = along;
  for (TControl* c : shown)
    if (c->Align() == toEnd) along += PlaceAlong(c, along, AlongExtent(c));
  if (!keepsEnd || endGroup == 0) return;
  for (TControl* c : shown)
    if (c->Align() != toEnd && AlongStart(c) + AlongExtent(c) > endStart) PlaceOutOfSight(c);
}

// The controls between those aligned to the line's start and end, from `along` to `end`: filling
// ones share what the others leave, unless the line is only as long as the controls. Answers
// where they end.
int TVadCustomToolBar::PlaceLineMiddle(const std::vector<TControl*>& shown, int along, int end) {
  const auto middle = [this](const TControl* c) {
    return c->Align() != (IsHorizontalToolBar() ? alLeft : alTop) &&
           c->Align() != (IsHorizontalToolBar() ? alRight : alBottom);
  };
  int fills = 0, others = 0;
  for (TControl* c : shown) {
    if (!middle(c)) continue;
    if (c->Align() == alClient) ++fills;
    else others += AlongExtent(c);
  }
  const int room = std::max(0, end - along - others);
  int filled = 0;
  for (TControl* c : shown) {
    if (!middle(c)) continue;
    int extent = AlongExtent(c);
    if (c->Align() == alClient && !FData->FAutoSize) extent = room / fills + (filled++ == 0 ? room % fills : 0);
    along += PlaceAlong(c, along, extent);
  }
  return along;
}

// Places a control of the line at `along` with `length`; one aligned along the line spans the
// toolbar's thickness. Answers the length it took, which its own limits may have changed.
int TVadCustomToolBar::PlaceAlong(TControl* c, int along, int length) {
  const bool horizontal = IsHorizontalToolBar();
  const int across = CaptionOffset();
  const bool spans = c->Align() == alClient || c->Align() == (horizontal ? alLeft : alTop) ||
                     c->Align() == (horizontal ? alRight : alBottom);
  if (horizontal) c->SetBounds(along, across, length, spans ? std::max(0, Height() - 2 - across) : c->Height());
  else c->SetBounds(across, along, spans ? std::max(0, Width() - 2 - across) : c->Width(), length);
  return AlongExtent(c);
}

// The toolbar places every control itself, in line, in rows while floating or in a ribbon
// group's columns: the class library's alignment would lay aligned controls over the others, and
// where the toolbar's length comes from its controls, a control stretched to that length would
// lengthen it at each layout.
bool TVadCustomToolBar::PlacesItsControls() const { return FData->FAutoPositionControls || !FixedOutsideDock(); }

// Aligned controls of a toolbar whose author places its controls fill the room past its grip and
// before its popup indicator, where the toolbar's own controls stand.
TRect TVadCustomToolBar::AlignedControlsRoom(const TRect& rect) const {
  if (IsHorizontalToolBar() && (OnRibbonPage() || InCompactWindow())) return rect;
  const int indicator = FData->FShowPopupIndicator ? FData->FPopupIndicatorWidth : 0;
  TRect room = rect;
  if (IsHorizontalToolBar()) {
    room.Left += GripOffset();
    room.Right -= indicator;
    room.Top += CaptionOffset();
    room.Bottom -= 2;
  } else {
    room.Top += GripOffset();
    room.Bottom -= indicator;
    room.Left += CaptionOffset();
    room.Right -= 2;
  }
  return room;
}

// A toolbar that places its controls places its aligned ones with the rest: when it is resized,
// and through ControlMoved when one of them changes.
void TVadCustomToolBar::AlignControls(TControl* control, TRect& rect) {
  if (!PlacesItsControls()) {
    rect = AlignedControlsRoom(rect);
    Inherited::AlignControls(control, rect);
  } else if (!control && !FData->FInternalControlPositioning) {
    PositionControls(false);
  }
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
