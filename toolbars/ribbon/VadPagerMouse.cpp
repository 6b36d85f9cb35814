// The ribbon under the mouse: hot and pressed tabs, selecting tabs and tab
// groups, the tab-scroll arrows, clicks on the active tab that collapse the
// ribbon, and the caption band that moves its form.
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbarbase/VadToolBarPager.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadPage.h"

namespace vad_toolbar {

namespace {
bool LeftArrowAt(const TRect& Scroller, TPoint P) {
  // The scroller is split 16 pixels from its left: the left arrow lies before that, the right
  // arrow has the rest.
  return TRect(Scroller.Left, Scroller.Top, Scroller.Left + 16, Scroller.Bottom).Contains(P);
}
bool RightArrowAt(const TRect& Scroller, TPoint P) {
  return TRect(Scroller.Left + 16, Scroller.Top, Scroller.Right, Scroller.Bottom).Contains(P);
}
}  // namespace

void TVadToolBarPager::LeaveHotTab() {
  // The glow needs the old index, so it is started before the index is cleared. The step is -20
  // here, against 20 when a tab becomes hot.
  if (FData->FHotPageIndex >= 0 && Seams.StartTabGlow) Seams.StartTabGlow(FData->FHotPageIndex, -20, false);
  FData->FHotPageIndex = -1;
  InvalidateTab(-1);
}

void TVadToolBarPager::DblClickTimerTick() {
  // Runs once per start: clicks on the active tab that come too slowly begin again from 0 and
  // never add up to a double click.
  FData->FDblClickTimer->SetEnabled(false);
  FData->FClickCount = 0;
}

void TVadToolBarPager::ReleaseDownTab() {
  if (FData->FDownPageIndex < 0) return;
  FData->FDownPageIndex = -1;
  InvalidateTab(-1);
}

void TVadToolBarPager::SelectClickedTab(int Tab) {
  ChangeActivePage(Tab);
  FData->FChangeActiveTab = true;
  Invalidate();
  // The selecting click must not count towards a double click. From -1 it takes three quick clicks
  // on the now active tab to reach 2, from 0 it takes two.
  FData->FClickCount = -1;
  if (OnTabChanged) OnTabChanged(this);
}

void TVadToolBarPager::PagerMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A point left over from an earlier press would let DragToRestore restore the form on an
  // unrelated drag.
  FData->FCaptionClickXY = TPoint(-1, -1);
  FData->FDownPageIndex = -1;
  const int Group = TabGroupAtPos(X, Y);
  if (Button == mbRight && ShowSystemMenuAt(X, Y)) return;
  // The second press of a double click maximises or restores; it starts no move.
  if (Button == mbLeft && Shift.Contains(ssDouble) && CaptionRect().Contains(TPoint(X, Y))) return;
  // A press taken by the caption ends here, before the tabs are looked at.
  if (StartCaptionMove(X, Y, Group)) return;
  // SelectClickedTab sets this again if the press changes the tab, which tells CountActiveTabClick
  // on the release not to count that click.
  FData->FChangeActiveTab = false;
  if (Seams.HideKeyTips) Seams.HideKeyTips();
  if (!GetTabsArea().Contains(TPoint(X, Y))) return;
  const int Tab = TabAtPos(X, Y);
  if (Tab < 0) {
    PressScrollArrow(TPoint(X, Y));
    return;
  }
  // Sent for any tab that is hit, also the active one or a disabled one, and before the page
  // changes.
  if (OnTabClick) OnTabClick(this, Tab);
  if (Tab != FData->FActivePageIndex && VadPages(Tab)->TabEnabled()) {
    SelectClickedTab(Tab);
    if (!Designing() && Seams.StartTabGlow) Seams.StartTabGlow(Tab, 20, true);
  } else {
    FData->FDownPageIndex = Tab;
    InvalidateTab(-1);
  }
  if (!FData->FExpanded) ToggleFloatingRibbon();
}

void TVadToolBarPager::ToggleFloatingRibbon() {
  // An unset link counts as not showing. A floating ribbon that shows is hidden only while fewer
  // than two clicks are counted.
  const bool Showing = Seams.FloatingRibbonShowing && Seams.FloatingRibbonShowing();
  if (!Showing && Seams.ShowFloatingRibbon) Seams.ShowFloatingRibbon();
  else if (Showing && FData->FClickCount < 2 && Seams.HideFloatingRibbon) Seams.HideFloatingRibbon();
}

void TVadToolBarPager::PressScrollArrow(TPoint P) {
  // The press only marks the arrow as down; the tabs scroll on the release, in
  // ReleaseScrollArrows.
  const TRect S = ScrollerRect();
  if (LeftArrowAt(S, P)) FData->FScrollerDownLeftBtn = true;
  else if (RightArrowAt(S, P)) FData->FScrollerDownRightBtn = true;
  else return;
  InvalidateTab(-1);
}

void TVadToolBarPager::PagerMouseMove(TShiftState Shift, int X, int Y) {
  if (Designing()) return;
  // Pages may have gone since the tab became hot, and the index must not outlive them.
  if (FData->FHotPageIndex >= VadPageCount()) FData->FHotPageIndex = -1;
  if (GetTabsArea().Contains(TPoint(X, Y))) TrackHotTab(TabAtPos(X, Y));
  HoverScrollArrows(TPoint(X, Y));
  DragToRestore(Shift, X, Y);
}

void TVadToolBarPager::TrackHotTab(int Tab) {
  if (Tab >= 0 && Tab != FData->FHotPageIndex) {
    // The old tab is left even when the new one is disabled, in which case no tab is hot.
    ReleaseDownTab();
    LeaveHotTab();
    if (VadPages(Tab)->TabEnabled()) {
      FData->FHotPageIndex = FData->FOldHotPageIndex = Tab;
      if (Seams.StartTabGlow) Seams.StartTabGlow(Tab, 20, false);
      Invalidate();
    }
    // Over a disabled tab FHotPageIndex stays -1, so this code runs on every move. The test
    // cancels the hint once per tab, not each time.
    if (FData->FHintPageIndex != Tab) {
      FData->FHintPageIndex = Tab;
      Application->CancelHint();
    }
    return;
  }
  if (Tab >= 0) return;
  if (FData->FHotPageIndex >= 0) {
    ReleaseDownTab();
    LeaveHotTab();
  }
  FData->FHintPageIndex = -1;
  Application->CancelHint();
}

void TVadToolBarPager::HoverScrollArrows(TPoint P) {
  const TRect S = ScrollerRect();
  // A hidden scroller gives false for both arrows, which also clears a hover left from when it was
  // visible.
  const bool Left = FData->FTabScroller->Visible() && LeftArrowAt(S, P);
  const bool Right = FData->FTabScroller->Visible() && RightArrowAt(S, P);
  if (Left == FData->FScrollerHoverLeftBtn && Right == FData->FScrollerHoverRightBtn) return;
  FData->FScrollerHoverLeftBtn = Left;
  FData->FScrollerHoverRightBtn = Right;
  InvalidateTab(-1);
}

void TVadToolBarPager::PagerMouseUp(TMouseButton, TShiftState, int X, int Y) {
  ReleaseDownTab();
  const TPoint P(X, Y);
  if (GetTabsArea().Contains(P)) {
    ReleaseScrollArrows(P);
    CountActiveTabClick(TabAtPos(X, Y));
  } else if (const int Group = TabGroupAtPos(X, Y); Group >= 0) {
    SelectTabGroup(Group);
  }
  // Two quick clicks on the active tab take the count from 0 to 1 to 2, and the second release
  // toggles the ribbon. Stopping the timer and zeroing the count lets a third click start a new
  // pair.
  if (FData->FClickCount > 1 && FData->FHidePagesOnDblClick) {
    const auto& Toggle = FData->FExpanded ? Seams.Collaps : Seams.Expand;
    if (Toggle) Toggle();
    FData->FDblClickTimer->SetEnabled(false);
    FData->FClickCount = 0;
  }
}

void TVadToolBarPager::ReleaseScrollArrows(TPoint P) {
  const TRect S = ScrollerRect();
  // Read before the flags are cleared, so that a repaint follows only if an arrow was drawn as
  // pressed.
  const bool WasDown = FData->FScrollerDownLeftBtn || FData->FScrollerDownRightBtn;
  FData->FScrollerDownLeftBtn = FData->FScrollerDownRightBtn = false;
  if (WasDown) InvalidateTab(-1);
  if (!FData->FTabScroller->Visible()) return;
  if (LeftArrowAt(S, P)) ScrollTabs(-1);
  else if (RightArrowAt(S, P)) ScrollTabs(1);
}

void TVadToolBarPager::CountActiveTabClick(int Tab) {
  if (Tab < 0) return;
  // On a collapsed ribbon a button released over another enabled tab, as after a press that slid
  // along the row, selects that tab and brings up the floating ribbon if it is not showing.
  if (!Designing() && Tab != FData->FActivePageIndex && !FData->FExpanded && VadPages(Tab)->TabEnabled()) {
    if (OnTabClick) OnTabClick(this, Tab);
    SelectClickedTab(Tab);
    if (!(Seams.FloatingRibbonShowing && Seams.FloatingRibbonShowing()) && Seams.ShowFloatingRibbon)
      Seams.ShowFloatingRibbon();
  } else if (Tab == FData->FActivePageIndex && !FData->FChangeActiveTab) {
    ++FData->FClickCount;
    FData->FDblClickTimer->SetEnabled(true);
  }
}

// The group's first enabled page with a visible tab becomes active.
void TVadToolBarPager::SelectTabGroup(int Group) {
  const TTabGroupItem* Item = FData->FTabGroups->Items(Group);
  for (int I = Item->TabIndexStart(); I <= Item->TabIndexEnd(); ++I) {
    TVadPage* Page = VadPages(I);
    if (!Page || !Page->TabEnabled() || !Page->TabVisible()) continue;
    // If that page is already active nothing changes, and the search still stops, so no later page
    // of the group is chosen. OnTabGroupClick follows in every case.
    if (I != FData->FActivePageIndex) SetActivePageIndex(I);
    break;
  }
  if (OnTabGroupClick) OnTabGroupClick(this, Group);
}

void TVadToolBarPager::PagerMouseLeave() {
  FData->FScrollerHoverLeftBtn = FData->FScrollerHoverRightBtn = false;
  InvalidateTab(-1);
  FData->FHintPageIndex = -1;
  if (Designing()) return;
  TRect Tabs = GetTabsRect();
  // The lowest 4 pixels count as outside, so a cursor resting there still clears the hot tab.
  // Higher up in the row the tab stays hot.
  Tabs.Bottom -= 4;
  POINT Cursor{0, 0};
  GetCursorPos(Cursor);
  if (Tabs.Contains(ScreenToClient(TPoint(Cursor.x, Cursor.y)))) return;
  if (FData->FHotPageIndex >= VadPageCount()) FData->FHotPageIndex = -1;
  // The active tab just loses its hot state and is repainted, while any other tab goes through
  // LeaveHotTab and its glow.
  if (FData->FHotPageIndex >= 0 && FData->FHotPageIndex == FData->FActivePageIndex) {
    FData->FHotPageIndex = -1;
    Invalidate();
  } else if (FData->FHotPageIndex >= 0) {
    LeaveHotTab();
  }
}

}  // namespace vad_toolbar
