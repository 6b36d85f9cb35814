// The size the toolbar gives itself: its minimum and full length, its
// thickness, the constraints the dock rows read, and turning it.
#include <algorithm>

#include "platform/rtl/Guard.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

// Clears all four limits before setting bounds, so limits left from a docked layout cannot hold
// the floating size back. The window around the toolbar is fitted last, when the new bounds are in
// place.
void UpdateFloatingSize(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  const TVadCustomToolBar::TWorkedOutLimits own(toolBar);
  toolBar.Constraints()->SetMinWidth(0);
  toolBar.Constraints()->SetMaxWidth(0);
  toolBar.Constraints()->SetMinHeight(0);
  toolBar.Constraints()->SetMaxHeight(0);
  if (f.FFloatingRows > 1) {
    int w = 0, h = 0;
    toolBar.GetFloatingSize(w, h);
    toolBar.SetBounds(toolBar.Left(), toolBar.Top(), w, h);
  } else {
    int right = 0;
    for (int i = 0; i < f.FVTBControls->Count(); ++i) {
      TControl* c = At(*f.FVTBControls, i);
      // The last visible control in the list sets the edge, not the furthest one, so the list has
      // to run from left to right. With that control at 100 and 24 wide, the width asked for is
      // 126, unless FMinLength is larger.
      if (c->Visible()) right = c->Left() + c->Width();
    }
    toolBar.SetBounds(toolBar.Left(), toolBar.Top(), std::max(f.FMinLength, right + 2),
                      f.FSizeAtDock + f.FCaptionHeight);
  }
  toolBar.FitFloatingWindow();
}

// M: where the shown controls end (in a ribbon group, its last column),
// with the popup indicator; the toolbar may be shortened down to it.
int ShownLength(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  const int count = f.FVTBControls->Count();
  if (count == 0) return f.FMinLength;
  const bool horizontal = toolBar.IsHorizontalToolBar();
  int lastShown = -1, furthest = 0;
  for (int i = 0; i < count; ++i) {
    TControl* c = At(*f.FVTBControls, i);
    if (!Counted(toolBar, c) || HiddenForRoom(f, c)) continue;
    lastShown = i;
    furthest = std::max(furthest, AlongStart(toolBar, c) + AlongExtent(toolBar, c));
  }
  // With nothing shown the length falls back to 15, so the toolbar still has some extent along its
  // row.
  int m = lastShown >= 0 ? furthest : 15;
  if (horizontal && lastShown >= 0 && (toolBar.OnRibbonPage() || toolBar.InCompactWindow())) {
    m = 0;
    // Walks back from the last shown control over at most three small glow buttons, which can
    // stand in one column with different widths. Right edges of 80, 95 and 70 give 95. A control
    // that is not a small glow button ends the walk, but its own edge still counts.
    for (int i = lastShown, small = 0; i >= 0 && small < 3; --i) {
      TControl* c = At(*f.FVTBControls, i);
      if (!Counted(toolBar, c)) continue;
      m = std::max(m, c->Left() + c->Width());
      if (!IsSmallGlowButton(c)) break;
      ++small;
    }
  }
  return m + (f.FShowPopupIndicator ? f.FPopupIndicatorWidth : 0);
}

// Works out three figures in one pass: the sum of all counted widths, the thickness, and whether
// anything is shown. The length limits follow from the first, the height from the second.
void UpdateHorizontalSize(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  const bool group = toolBar.OnRibbonPage() || toolBar.InCompactWindow();
  int sum = toolBar.GripOffset() + (f.FShowPopupIndicator ? f.FPopupIndicatorWidth : 0);
  int t = 26;
  bool anyShown = false;
  for (int i = 0; i < f.FVTBControls->Count(); ++i) {
    TControl* c = At(*f.FVTBControls, i);
    if (!Counted(toolBar, c)) continue;
    sum += c->Width();
    if (SetsThickness(c)) t = std::max(t, c->Height() + 4);
    anyShown = anyShown || !HiddenForRoom(f, c);
  }
  int m = ShownLength(toolBar, f);
  // The sum includes controls hidden for room, so the toolbar may grow again until they fit. Three
  // 40 wide buttons with one hidden give a sum of 120 against a shown length of 80. A ribbon group
  // has no such slack and its full length is its shown length.
  int full = group ? m : std::max(sum, m);
  const bool designing = toolBar.ComponentState().Contains(csDesigning);
  // A length of 0 also brings the minimum below to 0, so a hidden toolbar or an empty group claims
  // no width.
  if (!toolBar.Visible() || (!anyShown && f.FHideOnEmpty && !designing && toolBar.OnRibbonPage())) m = full = 0;
  // Stored before the early return because SetPosition reads it even for toolbars whose limits are
  // not worked out here.
  f.FMaxLength = full;
  if (f.FToolBarState == tsFloating || f.FFullSize || !f.FAutoSize) return;
  const TVadCustomToolBar::TWorkedOutLimits own(toolBar);
  toolBar.Constraints()->SetMinHeight(0);
  toolBar.Constraints()->SetMaxHeight(0);
  toolBar.Constraints()->SetMinWidth(std::min(f.FMinLength, m));
  // This has to come before the new maximum is written, since it compares the limit still in force
  // with the new full length.
  if (f.FDoCheckBoundChange && toolBar.Constraints()->MaxWidth() != f.FMaxLength && toolBar.Width() > f.FMaxLength &&
      toolBar.Width() != m)
    toolBar.SetWidth(m);
  toolBar.Constraints()->SetMaxWidth(f.FMaxLength);
  if (toolBar.Width() < m) {
    toolBar.SetWidth(m);
  } else if (toolBar.Width() > m && toolBar.Width() > f.FMaxLength) {
    // In a docked toolbar this flag decides whether SetBounds consults the dock first. With
    // FDoCheckBoundChange set the narrowing goes through the dock, otherwise it is applied
    // directly; the earlier value is put back either way.
    const bool saved = f.FAllowBoundChange;
    f.FAllowBoundChange = !f.FDoCheckBoundChange;
    toolBar.SetWidth(m);
    f.FAllowBoundChange = saved;
  }
  // The thickness is the tallest relevant control plus 4, but at least 26. A 30 high button gives
  // 34, and a shown caption adds its height to that.
  const int h = t + (f.FShowCaption ? f.FCaptionHeight : 0);
  if (h != toolBar.Height()) toolBar.SetHeight(h);
}

void UpdateVerticalSize(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  int sum = toolBar.GripOffset() + (f.FShowPopupIndicator ? f.FPopupIndicatorWidth : 0);
  int t = 26;
  for (int i = 0; i < f.FVTBControls->Count(); ++i) {
    TControl* c = At(*f.FVTBControls, i);
    if (!Counted(toolBar, c)) continue;
    sum += c->Height();
    if (SetsThickness(c)) t = std::max(t, c->Width() + 4);
  }
  const int m = ShownLength(toolBar, f);
  f.FMaxLength = std::max(sum, m);
  if (!f.FAutoSize) return;
  const TVadCustomToolBar::TWorkedOutLimits own(toolBar);
  toolBar.Constraints()->SetMinWidth(0);
  toolBar.Constraints()->SetMaxWidth(0);
  toolBar.Constraints()->SetMinHeight(std::min(f.FMinLength, m));
  toolBar.Constraints()->SetMaxHeight(f.FMaxLength);
  // A toolbar that is too short grows to its shown length, but one between shown and full length
  // is left alone. With 80 and 120, a height of 60 becomes 80 and a height of 100 stays.
  if (toolBar.Height() < m || (toolBar.Height() > m && toolBar.Height() > f.FMaxLength)) toolBar.SetHeight(m);
  const int w = t + (f.FShowCaption ? f.FCaptionHeight : 0);
  if (w != toolBar.Width()) toolBar.SetWidth(w);
}

}  // namespace

// A horizontal full-size toolbar still goes through its branch, which records the full length and
// then stops. A vertical one is skipped and keeps the length it had.
void TVadCustomToolBar::UpdateSize() {
  if (FData->FToolBarState == tsFloating) UpdateFloatingSize(*this, *FData);
  else if (IsHorizontalToolBar()) UpdateHorizontalSize(*this, *FData);
  else if (!FData->FFullSize) UpdateVerticalSize(*this, *FData);
}

// Once controls are hidden for room, what still shows is the least the
// toolbar needs, so a row of a narrow window can shorten it that far.
void FitMinimumLength(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  if (f.FToolBarState != tsDocked || f.FFullSize || !f.FAutoSize || !toolBar.Visible()) return;
  // With FMinLength at 100 and only 60 still shown, the minimum drops to 60; a longer shown length
  // never raises it above FMinLength.
  const int minimum = std::min(f.FMinLength, ShownLength(toolBar, f));
  const TVadCustomToolBar::TWorkedOutLimits own(toolBar);
  if (toolBar.IsHorizontalToolBar()) toolBar.Constraints()->SetMinWidth(minimum);
  else toolBar.Constraints()->SetMinHeight(minimum);
}

// Takes the direction as an argument and adds up the visible controls' present sizes, so
// SetPosition has to turn the controls before calling it.
int FullLengthFor(const TVadCustomToolBar& toolBar, const TToolBarFields& f, bool horizontal) {
  int length = toolBar.GripOffset() + (f.FShowPopupIndicator ? f.FPopupIndicatorWidth : 0);
  for (int i = 0; i < f.FVTBControls->Count(); ++i) {
    TControl* c = At(*f.FVTBControls, i);
    if (c->Visible()) length += horizontal ? c->Width() : c->Height();
  }
  return std::max(length, f.FMinLength);
}

void TVadCustomToolBar::SetPosition(TDockAlign value) {
  if (value == FData->FPosition || value > daBottom) return;
  FData->FPosition = value;
  const bool horizontal = IsHorizontal(value);
  const TWorkedOutLimits own(*this);
  // Frees the limits across the new direction, 0 meaning no limit, and sets those along it. Bound
  // changes are allowed meanwhile so that SetBounds does not pass the half-turned size to the
  // dock.
  const auto turn = [this, horizontal] {
    const bool saved = FData->FAllowBoundChange;
    FData->FAllowBoundChange = true;
    Constraints()->SetMinWidth(horizontal ? FData->FMinLength : 0);
    Constraints()->SetMaxWidth(horizontal ? FData->FMaxLength : 0);
    Constraints()->SetMinHeight(horizontal ? 0 : FData->FMinLength);
    Constraints()->SetMaxHeight(horizontal ? 0 : FData->FMaxLength);
    if (horizontal) SetBounds(Left(), Top(), FData->FMaxLength, FData->FSizeAtDock);
    else SetBounds(Left(), Top(), FData->FSizeAtDock, FData->FMaxLength);
    FData->FAllowBoundChange = saved;
  };
  turn();
  if (FData->FInternalControlPositioning)
    for (int i = 0; i < ControlCount(); ++i)
      if (auto* c = dynamic_cast<TVadCustomToolBarControl*>(Controls(i))) c->SetPosition(value);
  // Turned controls can have other widths and heights, so the first turn used a length measured
  // for the old direction. It is measured again here and the turn repeated with it.
  FData->FMaxLength = FullLengthFor(*this, *FData, horizontal);
  turn();
  PositionControls(false);
  FitControls();
}

void TVadCustomToolBar::SetBounds(int left, int top, int width, int height) {
  if (FData->FToolBarState == tsDocked && FData->FCurrentDock && !FData->FAllowBoundChange) {
    // A move into another row resizes the panel, whose handlers may free this.
    const TGuard<TVadCustomToolBar> self(this);
    FData->FCurrentDock->AdjustToolBarBounds(this, left, top, width, height);
    if (!self) return;
  }
  const int oldLength = IsHorizontalToolBar() ? Width() : Height();
  Inherited::SetBounds(left, top, width, height);
  // The toolbar's own Left and Top are read before its first control.
  if (ComponentState().Contains(csReading) && ControlCount() == 0) FData->FDesignedPlace = TPoint(Left(), Top());
  // Only a change of length can alter which controls fit, so a change of thickness alone does not
  // refit them.
  if (!ComponentState().Contains(csLoading) && oldLength != (IsHorizontalToolBar() ? Width() : Height())) FitControls();
}

int TVadCustomToolBar::GetGrowableLength() const {
  if (IsHorizontalToolBar()) return Constraints()->MaxWidth() - Width();
  return Constraints()->MaxHeight() - Height();
}

int TVadCustomToolBar::GetShrinkableLength() const {
  if (IsHorizontalToolBar()) return Width() - Constraints()->MinWidth();
  return Height() - Constraints()->MinHeight();
}

TSizeConstraints* TVadCustomToolBar::AuthoredConstraints() const { return FData->FAuthoredConstraints.get(); }

// Copies the values into the toolbar's own object and ignores null; the caller's object is not
// kept.
void TVadCustomToolBar::SetAuthoredConstraints(TSizeConstraints* value) {
  if (value) FData->FAuthoredConstraints->Assign(*value);
}

// A limit left at 0 leaves the one the toolbar works out.
void ApplyAuthoredConstraints(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  // Marks the writes below as the toolbar's own, so KeepProgramsLimits does not take them for a
  // change by the program.
  const TVadCustomToolBar::TWorkedOutLimits own(toolBar);
  const TSizeConstraints& authored = *f.FAuthoredConstraints;
  TSizeConstraints& live = *toolBar.Constraints();
  if (authored.MinWidth() > 0) live.SetMinWidth(authored.MinWidth());
  if (authored.MaxWidth() > 0) live.SetMaxWidth(authored.MaxWidth());
  if (authored.MinHeight() > 0) live.SetMinHeight(authored.MinHeight());
  if (authored.MaxHeight() > 0) live.SetMaxHeight(authored.MaxHeight());
}

int TVadCustomToolBar::GetSizeAtDock(bool forFloating) const {
  // True when a toolbar with a vertical position is measured for floating. Its own toolbar
  // controls then still count by width, while other controls count by height.
  const bool turning = !IsHorizontalToolBar() && (forFloating || FData->FToolBarState == tsFloating);
  int largest = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!SetsThickness(c)) continue;
    if (IsHorizontalToolBar()) largest = std::max(largest, c->Height());
    else if (!turning) largest = std::max(largest, c->Width());
    else if (dynamic_cast<TVadCustomToolBarControl*>(c)) largest = std::max(largest, c->Width());
    else largest = std::max(largest, c->Height());
  }
  return std::max(26, largest + 4);
}

// Outside a dock only the flag changes. In a dock, switching on gives the toolbar a row through
// the dock and refits its controls, while switching off works out the normal size again.
void TVadCustomToolBar::SetFullSize(bool value) {
  if (value == FData->FFullSize) return;
  FData->FFullSize = value;
  if (FData->FToolBarState != tsDocked || !FData->FCurrentDock) return;
  if (value) {
    SetParentStyler(true);
    FData->FCurrentDock->InsertRowForToolBar(this);
    FitControls();
    PositionControls(false);
  } else {
    UpdateSize();
  }
}

// A limit changed by anyone but the toolbar is the program's: it is kept as an authored one.
void KeepProgramsLimits(const TVadCustomToolBar& toolBar, TToolBarFields& f) {
  if (f.FWorkingOutLimits > 0) return;
  const TSizeConstraints& live = *toolBar.Constraints();
  TSizeConstraints& authored = *f.FAuthoredConstraints;
  // Each limit is compared by itself, so only the ones that differ become authored. If the last
  // limits were 50 and 120 and the program raises the maximum to 200, the authored minimum stays
  // untouched.
  const TToolBarFields::TLimits last = f.FWorkedOutLimits;
  if (live.MinWidth() != last.MinWidth) authored.SetMinWidth(live.MinWidth());
  if (live.MaxWidth() != last.MaxWidth) authored.SetMaxWidth(live.MaxWidth());
  if (live.MinHeight() != last.MinHeight) authored.SetMinHeight(live.MinHeight());
  if (live.MaxHeight() != last.MaxHeight) authored.SetMaxHeight(live.MaxHeight());
  RememberWorkedOutLimits(toolBar, f);
}

void RememberWorkedOutLimits(const TVadCustomToolBar& toolBar, TToolBarFields& f) {
  const TSizeConstraints& live = *toolBar.Constraints();
  f.FWorkedOutLimits = {live.MinWidth(), live.MaxWidth(), live.MinHeight(), live.MaxHeight()};
}

// A counter rather than a flag, because these scopes can nest when one sizing method calls
// another.
TVadCustomToolBar::TWorkedOutLimits::TWorkedOutLimits(TVadCustomToolBar& toolBar) : FToolBar(toolBar) {
  ++FToolBar.FData->FWorkingOutLimits;
}

TVadCustomToolBar::TWorkedOutLimits::~TWorkedOutLimits() {
  // Only the outermost scope takes the snapshot, once all limits are final; KeepProgramsLimits
  // later compares against it.
  if (--FToolBar.FData->FWorkingOutLimits == 0) RememberWorkedOutLimits(FToolBar, *FToolBar.FData);
}

}  // namespace vad_toolbar
