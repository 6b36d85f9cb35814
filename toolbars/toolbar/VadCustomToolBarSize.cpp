// The size the toolbar gives itself: its minimum and full length, its
// thickness, the constraints the dock rows read, and turning it.
#include <algorithm>

#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

void TVadCustomToolBar::UpdateSize() {
  if (FData->FToolBarState == tsFloating) UpdateFloatingSize();
  else if (IsHorizontalToolBar()) UpdateHorizontalSize();
  else if (!FData->FFullSize) UpdateVerticalSize();
}

void TVadCustomToolBar::UpdateFloatingSize() {
  const TWorkedOutLimits own(*this);
  Constraints()->SetMinWidth(0);
  Constraints()->SetMaxWidth(0);
  Constraints()->SetMinHeight(0);
  Constraints()->SetMaxHeight(0);
  if (FData->FFloatingRows > 1) {
    int w = 0, h = 0;
    GetFloatingSize(w, h);
    SetBounds(Left(), Top(), w, h);
  } else {
    int right = 0;
    for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
      TControl* c = At(*FData->FVTBControls, i);
      if (c->Visible()) right = c->Left() + c->Width();
    }
    SetBounds(Left(), Top(), std::max(FData->FMinLength, right + 2), FData->FSizeAtDock + FData->FCaptionHeight);
  }
  FitFloatingWindow();
}

// M: where the shown controls end (in a ribbon group, its last column),
// with the popup indicator; the toolbar may be shortened down to it.
int TVadCustomToolBar::ShownLength() const {
  const int count = FData->FVTBControls->Count();
  if (count == 0) return FData->FMinLength;
  const bool horizontal = IsHorizontalToolBar();
  int lastShown = -1, furthest = 0;
  for (int i = 0; i < count; ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (!Counted(c) || HiddenForRoom(c)) continue;
    lastShown = i;
    furthest = std::max(furthest, AlongStart(c) + AlongExtent(c));
  }
  int m = lastShown >= 0 ? furthest : 15;
  if (horizontal && lastShown >= 0 && (OnRibbonPage() || InCompactWindow())) {
    m = 0;
    for (int i = lastShown, small = 0; i >= 0 && small < 3; --i) {
      TControl* c = At(*FData->FVTBControls, i);
      if (!Counted(c)) continue;
      m = std::max(m, c->Left() + c->Width());
      if (!IsSmallGlowButton(c)) break;
      ++small;
    }
  }
  return m + (FData->FShowPopupIndicator ? FData->FPopupIndicatorWidth : 0);
}

// Once controls are hidden for room, what still shows is the least the
// toolbar needs, so a row of a narrow window can shorten it that far.
void TVadCustomToolBar::FitMinimumLength() {
  if (FData->FToolBarState != tsDocked || FData->FFullSize || !FData->FAutoSize || !Visible()) return;
  const int minimum = std::min(FData->FMinLength, ShownLength());
  const TWorkedOutLimits own(*this);
  if (IsHorizontalToolBar()) Constraints()->SetMinWidth(minimum);
  else Constraints()->SetMinHeight(minimum);
}

void TVadCustomToolBar::UpdateHorizontalSize() {
  const bool group = OnRibbonPage() || InCompactWindow();
  int sum = GripOffset() + (FData->FShowPopupIndicator ? FData->FPopupIndicatorWidth : 0);
  int t = 26;
  bool anyShown = false;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (!Counted(c)) continue;
    sum += c->Width();
    if (SetsThickness(c)) t = std::max(t, c->Height() + 4);
    anyShown = anyShown || !HiddenForRoom(c);
  }
  int m = ShownLength();
  int full = group ? m : std::max(sum, m);
  const bool designing = ComponentState().Contains(csDesigning);
  if (!Visible() || (!anyShown && FData->FHideOnEmpty && !designing && OnRibbonPage())) m = full = 0;
  FData->FMaxLength = full;
  if (FData->FToolBarState == tsFloating || FData->FFullSize || !FData->FAutoSize) return;
  const TWorkedOutLimits own(*this);
  Constraints()->SetMinHeight(0);
  Constraints()->SetMaxHeight(0);
  Constraints()->SetMinWidth(std::min(FData->FMinLength, m));
  if (FData->FDoCheckBoundChange && Constraints()->MaxWidth() != FData->FMaxLength && Width() > FData->FMaxLength &&
      Width() != m)
    SetWidth(m);
  Constraints()->SetMaxWidth(FData->FMaxLength);
  if (Width() < m) {
    SetWidth(m);
  } else if (Width() > m && Width() > FData->FMaxLength) {
    const bool saved = FData->FAllowBoundChange;
    FData->FAllowBoundChange = !FData->FDoCheckBoundChange;
    SetWidth(m);
    FData->FAllowBoundChange = saved;
  }
  const int h = t + (FData->FShowCaption ? FData->FCaptionHeight : 0);
  if (h != Height()) SetHeight(h);
}

void TVadCustomToolBar::UpdateVerticalSize() {
  int sum = GripOffset() + (FData->FShowPopupIndicator ? FData->FPopupIndicatorWidth : 0);
  int t = 26;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (!Counted(c)) continue;
    sum += c->Height();
    if (SetsThickness(c)) t = std::max(t, c->Width() + 4);
  }
  const int m = ShownLength();
  FData->FMaxLength = std::max(sum, m);
  if (!FData->FAutoSize) return;
  const TWorkedOutLimits own(*this);
  Constraints()->SetMinWidth(0);
  Constraints()->SetMaxWidth(0);
  Constraints()->SetMinHeight(std::min(FData->FMinLength, m));
  Constraints()->SetMaxHeight(FData->FMaxLength);
  if (Height() < m || (Height() > m && Height() > FData->FMaxLength)) SetHeight(m);
  const int w = t + (FData->FShowCaption ? FData->FCaptionHeight : 0);
  if (w != Width()) SetWidth(w);
}

int TVadCustomToolBar::FullLengthFor(bool horizontal) const {
  int length = GripOffset() + (FData->FShowPopupIndicator ? FData->FPopupIndicatorWidth : 0);
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = At(*FData->FVTBControls, i);
    if (c->Visible()) length += horizontal ? c->Width() : c->Height();
  }
  return std::max(length, FData->FMinLength);
}

void TVadCustomToolBar::SetPosition(TDockAlign value) {
  if (value == FData->FPosition || value > daBottom) return;
  FData->FPosition = value;
  const bool horizontal = IsHorizontal(value);
  const TWorkedOutLimits own(*this);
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
  FData->FMaxLength = FullLengthFor(horizontal);
  turn();
  PositionControls(false);
  FitControls();
}

void TVadCustomToolBar::SetBounds(int left, int top, int width, int height) {
  if (FData->FToolBarState == tsDocked && FData->FCurrentDock && !FData->FAllowBoundChange)
    FData->FCurrentDock->AdjustToolBarBounds(this, left, top, width, height);
  const int oldLength = IsHorizontalToolBar() ? Width() : Height();
  Inherited::SetBounds(left, top, width, height);
  // The toolbar's own Left and Top are read before its first control.
  if (ComponentState().Contains(csReading) && ControlCount() == 0) FData->FDesignedPlace = TPoint(Left(), Top());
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

void TVadCustomToolBar::SetAuthoredConstraints(TSizeConstraints* value) {
  if (value) FData->FAuthoredConstraints->Assign(*value);
}

// A limit left at 0 leaves the one the toolbar works out.
void TVadCustomToolBar::ApplyAuthoredConstraints() {
  const TWorkedOutLimits own(*this);
  const TSizeConstraints& authored = *FData->FAuthoredConstraints;
  TSizeConstraints& live = *Constraints();
  if (authored.MinWidth() > 0) live.SetMinWidth(authored.MinWidth());
  if (authored.MaxWidth() > 0) live.SetMaxWidth(authored.MaxWidth());
  if (authored.MinHeight() > 0) live.SetMinHeight(authored.MinHeight());
  if (authored.MaxHeight() > 0) live.SetMaxHeight(authored.MaxHeight());
}

int TVadCustomToolBar::GetSizeAtDock(bool forFloating) const {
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
void TVadCustomToolBar::KeepProgramsLimits() {
  if (FData->FWorkingOutLimits > 0) return;
  const TSizeConstraints& live = *Constraints();
  TSizeConstraints& authored = *FData->FAuthoredConstraints;
  const TFields::TLimits last = FData->FWorkedOutLimits;
  if (live.MinWidth() != last.MinWidth) authored.SetMinWidth(live.MinWidth());
  if (live.MaxWidth() != last.MaxWidth) authored.SetMaxWidth(live.MaxWidth());
  if (live.MinHeight() != last.MinHeight) authored.SetMinHeight(live.MinHeight());
  if (live.MaxHeight() != last.MaxHeight) authored.SetMaxHeight(live.MaxHeight());
  RememberWorkedOutLimits();
}

void TVadCustomToolBar::RememberWorkedOutLimits() {
  const TSizeConstraints& live = *Constraints();
  FData->FWorkedOutLimits = {live.MinWidth(), live.MaxWidth(), live.MinHeight(), live.MaxHeight()};
}

TVadCustomToolBar::TWorkedOutLimits::TWorkedOutLimits(TVadCustomToolBar& toolBar) : FToolBar(toolBar) {
  ++FToolBar.FData->FWorkingOutLimits;
}

TVadCustomToolBar::TWorkedOutLimits::~TWorkedOutLimits() {
  if (--FToolBar.FData->FWorkingOutLimits == 0) FToolBar.RememberWorkedOutLimits();
}

}  // namespace vad_toolbar
