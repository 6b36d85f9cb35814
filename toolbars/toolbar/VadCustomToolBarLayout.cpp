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

bool HiddenForRoom(const TToolBarFields& f, TControl* control) { return f.FLUHidedControls->IndexOf(control) >= 0; }

bool Counted(const TVadCustomToolBar& toolBar, TControl* control) {
  return control->Visible() || toolBar.ComponentState().Contains(csDesigning);
}

namespace {

// A separator the toolbar hid for want of a control before it keeps its place, where it is
// written shown and read back.
void PlaceOutOfSight(TVadCustomToolBar& toolBar, TToolBarFields& f, TControl* control) {
  if (control->Parent() != &toolBar || f.FArrangedHidden->IndexOf(control) >= 0) return;
  if (toolBar.IsHorizontalToolBar() || f.FToolBarState == tsFloating) control->SetTop(toolBar.Height() + 2);
  else control->SetLeft(toolBar.Width() + 2);
}

void PlaceFloating(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  int x = 2;
  int y = f.FCaptionHeight + 2;
  for (int i = 0; i < f.FVTBControls->Count(); ++i) {
    TControl* c = At(*f.FVTBControls, i);
    if (!c->Visible()) {
      PlaceOutOfSight(toolBar, f, c);
      continue;
    }
    if (f.FFloatingRows > 1 && c->Width() > toolBar.Width() - x - 2 && x > 2) {
      x = 2;
      y += f.FSizeAtDock;
    }
    c->SetBounds(x, y, c->Width(), c->Height());
    x += c->Width();
  }
}

// Ribbon groups: small glow buttons in columns of up to three; with
// AutoPositionMultiRow (and no auto size) every control wraps into rows.
void PlaceInGroup(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  const bool multiRow = !f.FAutoSize && f.FAutoPositionMultiRow;
  const bool designing = toolBar.ComponentState().Contains(csDesigning);
  const int c0 = multiRow ? 0 : toolBar.CaptionOffset();
  int x = multiRow ? 2 : toolBar.GripOffset();
  int y = c0;
  int columnX = x, columnWidth = 0, inColumn = 0;
  for (int i = 0; i < f.FVTBControls->Count(); ++i) {
    TControl* c = At(*f.FVTBControls, i);
    if (!c->Visible() && !(designing && !multiRow)) {
      PlaceOutOfSight(toolBar, f, c);
      continue;
    }
    if (multiRow) {
      if (c->Width() > toolBar.Width() - x - 2) {
        x = 2;
        for (int j = 0; j < i; ++j) {
          TControl* e = At(*f.FVTBControls, j);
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

// Places a control of the line at `along` with `length`; one aligned along the line spans the
// toolbar's thickness. Answers the length it took, which its own limits may have changed.
int PlaceAlong(TVadCustomToolBar& toolBar, TControl* c, int along, int length) {
  const bool horizontal = toolBar.IsHorizontalToolBar();
  const int across = toolBar.CaptionOffset();
  const bool spans = c->Align() == alClient || c->Align() == (horizontal ? alLeft : alTop) ||
                     c->Align() == (horizontal ? alRight : alBottom);
  if (horizontal) c->SetBounds(along, across, length, spans ? std::max(0, toolBar.Height() - 2 - across) : c->Height());
  else c->SetBounds(across, along, spans ? std::max(0, toolBar.Width() - 2 - across) : c->Width(), length);
  return AlongExtent(toolBar, c);
}

// The controls between those aligned to the line's start and end, from `along` to `end`: filling
// ones share what the others leave, unless the line is only as long as the controls. Answers
// where they end.
int PlaceLineMiddle(TVadCustomToolBar& toolBar, TToolBarFields& f, const std::vector<TControl*>& shown, int along,
                    int end) {
  const auto middle = [&toolBar, &f](const TControl* c) {
    return c->Align() != (toolBar.IsHorizontalToolBar() ? alLeft : alTop) &&
           c->Align() != (toolBar.IsHorizontalToolBar() ? alRight : alBottom);
  };
  int fills = 0, others = 0;
  for (TControl* c : shown) {
    if (!middle(c)) continue;
    if (c->Align() == alClient) ++fills;
    else others += AlongExtent(toolBar, c);
  }
  const int room = std::max(0, end - along - others);
  int filled = 0;
  for (TControl* c : shown) {
    if (!middle(c)) continue;
    int extent = AlongExtent(toolBar, c);
    if (c->Align() == alClient && !f.FAutoSize) extent = room / fills + (filled++ == 0 ? room % fills : 0);
    along += PlaceAlong(toolBar, c, along, extent);
  }
  return along;
}

// Aligned controls take their room as the class library gives it, then the rest follow in line:
// those aligned to the line's start stand first, those aligned to its end last, and a control
// filling the line takes what the others leave between them. An auto-sized toolbar's line is as
// long as what it shows, so there a filling control keeps its own length, and what the toolbar
// shows never depends on where an earlier layout left it.
void PlaceInLine(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  std::vector<TControl*> shown;
  for (int i = 0; i < f.FVTBControls->Count(); ++i) {
    TControl* c = At(*f.FVTBControls, i);
    if (!Counted(toolBar, c) || HiddenForRoom(f, c)) PlaceOutOfSight(toolBar, f, c);
    else shown.push_back(c);
  }
  const TAlign toStart = toolBar.IsHorizontalToolBar() ? alLeft : alTop;
  const TAlign toEnd = toolBar.IsHorizontalToolBar() ? alRight : alBottom;
  int along = toolBar.GripOffset();
  int total = 0;
  for (TControl* c : shown) total += AlongExtent(toolBar, c);
  const int indicator = f.FShowPopupIndicator ? f.FPopupIndicatorWidth : 0;
  const int lineEnd =
      f.FAutoSize ? along + total : (toolBar.IsHorizontalToolBar() ? toolBar.Width() : toolBar.Height()) - indicator;
  for (TControl* c : shown)
    if (c->Align() == toStart) along += PlaceAlong(toolBar, c, along, AlongExtent(toolBar, c));
  int endGroup = 0;
  for (TControl* c : shown)
    if (c->Align() == toEnd) endGroup += AlongExtent(toolBar, c);
  along = PlaceLineMiddle(toolBar, f, shown, along, lineEnd - endGroup);
  // Only a docked toolbar hides what passes its end, measured to its last control: one its author
  // sized elsewhere keeps the controls aligned to its end before the popup indicator, and what
  // would stand under them goes out of sight.
  const bool keepsEnd = !f.FAutoSize && f.FToolBarState != tsDocked;
  if (along < lineEnd - endGroup || keepsEnd) along = lineEnd - endGroup;
  const int endStart = along;
  for (TControl* c : shown)
    if (c->Align() == toEnd) along += PlaceAlong(toolBar, c, along, AlongExtent(toolBar, c));
  if (!keepsEnd || endGroup == 0) return;
  for (TControl* c : shown)
    if (c->Align() != toEnd && AlongStart(toolBar, c) + AlongExtent(toolBar, c) > endStart)
      PlaceOutOfSight(toolBar, f, c);
}

void ControlMoved(TVadCustomToolBar& toolBar, TToolBarFields& f, TControl* control) {
  const int index = f.FVTBControls->IndexOf(control);
  if (index < 0) return;
  const TComponentState state = toolBar.ComponentState();
  if (state.Contains(csDesigning) || state.Contains(csLoading)) {
    toolBar.MoveControlToPosition(index, control->Left(), control->Top());
    return;
  }
  const bool docked = f.FToolBarState == tsDocked && f.FCurrentDock;
  f.FDoCheckBoundChange = docked;
  toolBar.PositionControls(true);
  if (docked) toolBar.FitControls();
  f.FDoCheckBoundChange = false;
  if (docked && !f.FAllowBoundChange) f.FCurrentDock->ArrangeRow(f.FRow);
  if (f.FAutoOptionMenu && f.FOptionWindow && f.FOptionWindow->Visible()) toolBar.BuildOptionWindow();
}

}  // namespace

void TVadCustomToolBar::PositionControls(bool doUpdateSize) {
  if (ComponentState().Contains(csLoading) || FData->FUpdateCount > 0 || !FData->FVTBControls) return;
  if (!FData->FAutoPositionControls && FixedOutsideDock(*this, *FData)) return;
  FData->FInternalControlPositioning = true;
  const bool floating = FData->FToolBarState == tsFloating;
  if (OnRibbonPage() && !FData->FAutoSize && FData->FAutoPositionMultiRow) {
    PlaceInGroup(*this, *FData);
    FData->FInternalControlPositioning = false;
    return;
  }
  if (floating && FData->FFloatingRows > 1 && doUpdateSize) UpdateSize();
  const bool inLine = !floating && !(IsHorizontalToolBar() && (OnRibbonPage() || InCompactWindow()));
  const int thickness = IsHorizontalToolBar() ? Height() : Width();
  if (floating) PlaceFloating(*this, *FData);
  else if (!inLine) PlaceInGroup(*this, *FData);
  else PlaceInLine(*this, *FData);
  if (doUpdateSize && !(floating && FData->FFloatingRows > 1)) UpdateSize();
  // Controls aligned along the line span its thickness, which the size just worked out may change
  // (a toolbar turned upright takes the width of its widest control).
  if (inLine && thickness != (IsHorizontalToolBar() ? Height() : Width())) PlaceInLine(*this, *FData);
  FData->FInternalControlPositioning = false;
}

// The toolbar places every control itself, in line, in rows while floating or in a ribbon
// group's columns: the class library's alignment would lay aligned controls over the others, and
// where the toolbar's length comes from its controls, a control stretched to that length would
// lengthen it at each layout.
bool TVadCustomToolBar::PlacesItsControls() const {
  return FData->FAutoPositionControls || !FixedOutsideDock(*this, *FData);
}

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
  if (control && !FData->FInternalControlPositioning && !FData->FArrangingSeparators)
    ControlMoved(*this, *FData, control);
  UpdateButtonRows();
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
