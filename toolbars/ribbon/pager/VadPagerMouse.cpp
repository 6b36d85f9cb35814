// The ribbon under the mouse: hot and pressed tabs, selecting tabs and tab
// groups, the tab-scroll arrows, clicks on the active tab that collapse the
// ribbon, and the caption band that moves its form.
#include <utility>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {
// The scroller is split 16 pixels from its left edge: the left arrow gets that strip, the right
// arrow whatever width remains.
bool LeftArrowAt(const TRect& scroller, TPoint p) {
  return TRect(scroller.Left, scroller.Top, scroller.Left + 16, scroller.Bottom).Contains(p);
}
bool RightArrowAt(const TRect& scroller, TPoint p) {
  return TRect(scroller.Left + 16, scroller.Top, scroller.Right, scroller.Bottom).Contains(p);
}
}  // namespace

// The fade-out, a glow step of -20, needs the index of the tab being left, so it starts before the
// index is cleared.
void TVadToolBarPager::LeaveHotTab() {
  if (FData->FHotPageIndex >= 0) StartTabGlow(*this, FData->FHotPageIndex, -20, gsHover);
  FData->FHotPageIndex = -1;
  InvalidateTab(-1);
}

// The timer stops itself on its first tick, so clicks on the active tab add up only until then; a
// later click counts from 0 again.
void TVadToolBarPager::DblClickTimerTick() {
  FData->FDblClickTimer->SetEnabled(false);
  FData->FClickCount = 0;
}

void TVadToolBarPager::ReleaseDownTab() {
  if (FData->FDownPageIndex < 0) return;
  FData->FDownPageIndex = -1;
  InvalidateTab(-1);
}

// False once a handler freed the pager. It calls ChangeActivePage rather than SetActivePageIndex,
// which would fire OnTabChanged itself, before the flags below are set.
bool TVadToolBarPager::SelectClickedTab(int tab) {
  const TGuard<TVadToolBarPager> self(this);
  ChangeActivePage(tab);
  if (!self) return false;
  // Tells CountActiveTabClick to ignore the release that belongs to this press.
  FData->FChangeActiveTab = true;
  Invalidate();
  // Starting at -1 keeps a double click that began on another tab from collapsing the ribbon: the
  // first release is not counted and the second only brings the count to 0.
  FData->FClickCount = -1;
  Fire(OnTabChanged, this);
  return self.Alive();
}

// The order decides who gets the press: the window menu, then the caption move, then the tabs and
// scroll arrows. Each taker returns, so a press that moves the form never reaches a tab.
void TVadToolBarPager::PagerMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  FData->FCaptionClickXY = TPoint(-1, -1);
  FData->FDownPageIndex = -1;
  // Kept until the release, so that PagerMouseUp does not count a click on whichever tab has moved
  // into the freed page's place.
  FData->FPressedPageFreed = false;
  const int group = TabGroupAtPos(x, y);
  if (button == mbRight && ShowSystemMenuAt(x, y)) return;
  // The second press of a double click maximises or restores; it starts no move.
  if (button == mbLeft && shift.Contains(ssDouble) && CaptionRect().Contains(TPoint(x, y))) return;
  if (StartCaptionMove(x, y, group)) return;
  FData->FChangeActiveTab = false;
  // Hiding also drops the mouse capture, which a press must keep while no tip shows.
  if (FData->FTabShortCutHintShowing) HideShortCutHint();
  if (!GetTabsArea().Contains(TPoint(x, y))) return;
  const int tab = TabAtPos(x, y);
  if (tab < 0) {
    PressScrollArrow(TPoint(x, y));
    return;
  }
  const TGuard<TVadToolBarPager> self(this);
  const TGuard<TVadPage> clicked(VadPages(tab));
  Fire(OnTabClick, this, tab);
  // The handler may have freed the page or the pager, or moved the tabs.
  if (!self) return;
  FData->FPressedPageFreed = !clicked;
  if (!clicked || !PressTab(*clicked.Get())) return;
  if (!FData->FExpanded) ToggleFloatingRibbon();
}

// Selects a pressed tab, or marks it pressed; false once a handler freed the pager.
bool TVadToolBarPager::PressTab(TVadPage& page) {
  // The handlers run by SelectClickedTab may free the page, so the reference may be used
  // afterwards only once this guard has been tested.
  const TGuard<TVadPage> pressed(&page);
  // Looked up afresh, because the OnTabClick handler may have moved the tabs since the press was
  // located.
  const int tab = IndexOfPage(&page);
  // A press on the active tab or a disabled one changes no page; the tab is only marked until
  // ReleaseDownTab clears it.
  if (tab == FData->FActivePageIndex || !page.TabEnabled()) {
    FData->FDownPageIndex = tab;
    InvalidateTab(-1);
    return true;
  }
  if (!SelectClickedTab(tab)) return false;
  if (!Designing() && pressed) StartTabGlow(*this, IndexOfPage(&page), 20, gsPush);
  return true;
}

// Runs only while the ribbon is collapsed. Once the click count has reached 2, a floating ribbon
// that is up stays up.
void TVadToolBarPager::ToggleFloatingRibbon() {
  const bool showing = IsFloatingRibbonShowing();
  if (!showing) ShowFloatingRibbon();
  else if (FData->FClickCount < 2) HideFloatingRibbon();
}

// Only marks the arrow as pressed; the tabs scroll on release, in ReleaseScrollArrows.
void TVadToolBarPager::PressScrollArrow(TPoint p) {
  const TRect s = ScrollerRect();
  if (LeftArrowAt(s, p)) FData->FScrollerDownLeftBtn = true;
  else if (RightArrowAt(s, p)) FData->FScrollerDownRightBtn = true;
  else return;
  InvalidateTab(-1);
}

void TVadToolBarPager::PagerMouseMove(TShiftState shift, int x, int y) {
  if (Designing()) return;
  // Pages may have gone since the last move; an index past the end is dropped before LeaveHotTab
  // could start a glow for it.
  if (FData->FHotPageIndex >= VadPageCount()) FData->FHotPageIndex = -1;
  if (GetTabsArea().Contains(TPoint(x, y))) TrackHotTab(TabAtPos(x, y));
  HoverScrollArrows(TPoint(x, y));
  // Comes last because it can restore and move the form, after which x and y no longer fit the
  // pager.
  DragToRestore(shift, x, y);
}

void TVadToolBarPager::TrackHotTab(int tab) {
  if (tab >= 0 && tab != FData->FHotPageIndex) {
    ReleaseDownTab();
    LeaveHotTab();
    if (VadPages(tab)->TabEnabled()) {
      // LeaveHotTab clears only the first of these two, so FOldHotPageIndex goes on naming the tab
      // last hovered.
      FData->FHotPageIndex = FData->FOldHotPageIndex = tab;
      StartTabGlow(*this, tab, 20, gsHover);
      Invalidate();
    }
    // A disabled tab never becomes hot, so every move over it comes through here again; this check
    // cancels the hint only on the first.
    if (FData->FHintPageIndex != tab) {
      FData->FHintPageIndex = tab;
      Application->CancelHint();
    }
    return;
  }
  if (tab >= 0) return;
  if (FData->FHotPageIndex >= 0) {
    ReleaseDownTab();
    LeaveHotTab();
  }
  FData->FHintPageIndex = -1;
  Application->CancelHint();
}

// Repaints only when one of the two flags changes, not on every move. A hidden scroller counts as
// not hovered.
void TVadToolBarPager::HoverScrollArrows(TPoint p) {
  const TRect s = ScrollerRect();
  const bool left = FData->FTabScroller->Visible() && LeftArrowAt(s, p);
  const bool right = FData->FTabScroller->Visible() && RightArrowAt(s, p);
  if (left == FData->FScrollerHoverLeftBtn && right == FData->FScrollerHoverRightBtn) return;
  FData->FScrollerHoverLeftBtn = left;
  FData->FScrollerHoverRightBtn = right;
  InvalidateTab(-1);
}

// Two quick clicks on the active tab take the count from 0 to 1 to 2, and the second release then
// expands or collapses the ribbon if FHidePagesOnDblClick is set.
void TVadToolBarPager::PagerMouseUp(TMouseButton, TShiftState, int x, int y) {
  const TGuard<TVadToolBarPager> self(this);
  ReleaseDownTab();
  const TPoint p(x, y);
  if (GetTabsArea().Contains(p)) {
    ReleaseScrollArrows(p);
    if (!std::exchange(FData->FPressedPageFreed, false)) CountActiveTabClick(TabAtPos(x, y));
  } else if (const int group = TabGroupAtPos(x, y); group >= 0) {
    SelectTabGroup(group);
  }
  // The guard is tested first, since the tab and group handlers above may have freed the pager and
  // FData with it.
  if (!self || FData->FClickCount <= 1 || !FData->FHidePagesOnDblClick) return;
  // Timer and count are reset before SetExpanded, whose handlers may free the pager.
  FData->FDblClickTimer->SetEnabled(false);
  FData->FClickCount = 0;
  SetExpanded(!FData->FExpanded);
}

// The pressed flags only decide the repaint; the scrolling goes by the arrow under the release.
void TVadToolBarPager::ReleaseScrollArrows(TPoint p) {
  const TRect s = ScrollerRect();
  const bool wasDown = FData->FScrollerDownLeftBtn || FData->FScrollerDownRightBtn;
  FData->FScrollerDownLeftBtn = FData->FScrollerDownRightBtn = false;
  if (wasDown) InvalidateTab(-1);
  if (!FData->FTabScroller->Visible()) return;
  if (LeftArrowAt(s, p)) ScrollTabs(-1);
  else if (RightArrowAt(s, p)) ScrollTabs(1);
}

void TVadToolBarPager::CountActiveTabClick(int tab) {
  if (tab < 0) return;
  // With the ribbon collapsed, a release over an enabled tab that is not active selects it and
  // brings up the floating ribbon. At design time this branch is skipped.
  if (!Designing() && tab != FData->FActivePageIndex && !FData->FExpanded && VadPages(tab)->TabEnabled()) {
    const TGuard<TVadToolBarPager> self(this);
    const TGuard<TVadPage> clicked(VadPages(tab));
    Fire(OnTabClick, this, tab);
    if (!self || !clicked || !SelectClickedTab(IndexOfPage(clicked.Get()))) return;
    if (!IsFloatingRibbonShowing()) ShowFloatingRibbon();
  } else if (tab == FData->FActivePageIndex && !FData->FChangeActiveTab) {
    ++FData->FClickCount;
    FData->FDblClickTimer->SetEnabled(true);
  }
}

// The group's first enabled page with a visible tab becomes active.
void TVadToolBarPager::SelectTabGroup(int group) {
  // Selecting a page runs handlers that may free the pager. The loop breaks right after that, so
  // neither the group item nor the page list is read again.
  const TGuard<TVadToolBarPager> self(this);
  const TTabGroupItem* item = FData->FTabGroups->Items(group);
  for (int i = item->TabIndexStart(); i <= item->TabIndexEnd(); ++i) {
    TVadPage* page = VadPages(i);
    if (!page || !page->TabEnabled() || !page->TabVisible()) continue;
    // If the first usable page is already active nothing changes, yet the search still ends there
    // and OnTabGroupClick still fires.
    if (i != FData->FActivePageIndex) SetActivePageIndex(i);
    break;
  }
  if (self) Fire(OnTabGroupClick, this, group);
}

void TVadToolBarPager::PagerMouseLeave() {
  FData->FScrollerHoverLeftBtn = FData->FScrollerHoverRightBtn = false;
  InvalidateTab(-1);
  FData->FHintPageIndex = -1;
  if (Designing()) return;
  // The cursor is read again, because a leave can arrive while it is still over the tabs; the hot
  // tab then stays hot. The lowest 4 pixels of the row count as outside.
  TRect tabs = GetTabsRect();
  tabs.Bottom -= 4;
  POINT cursor{0, 0};
  GetCursorPos(cursor);
  if (tabs.Contains(ScreenToClient(TPoint(cursor.x, cursor.y)))) return;
  if (FData->FHotPageIndex >= VadPageCount()) FData->FHotPageIndex = -1;
  // The active tab loses its hot state without a fade; any other hot tab fades out through
  // LeaveHotTab.
  if (FData->FHotPageIndex >= 0 && FData->FHotPageIndex == FData->FActivePageIndex) {
    FData->FHotPageIndex = -1;
    Invalidate();
  } else if (FData->FHotPageIndex >= 0) {
    LeaveHotTab();
  }
}

}  // namespace vad_toolbar
