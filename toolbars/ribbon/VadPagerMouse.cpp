// The ribbon under the mouse: hot and pressed tabs, selecting tabs and tab
// groups, the tab-scroll arrows, clicks on the active tab that collapse the
// ribbon, and the caption band that moves its form.
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/base/VadToolBarPager.h"
#include "toolbars/ribbon/VadPage.h"

namespace vad_toolbar {

namespace {
bool LeftArrowAt(const TRect& Scroller, TPoint P) {
  return TRect(Scroller.Left, Scroller.Top, Scroller.Left + 16, Scroller.Bottom).Contains(P);
}
bool RightArrowAt(const TRect& Scroller, TPoint P) {
  return TRect(Scroller.Left + 16, Scroller.Top, Scroller.Right, Scroller.Bottom).Contains(P);
}
}  // namespace

void TVadToolBarPager::LeaveHotTab() {
  if (FHotPageIndex >= 0 && Seams.StartTabGlow) Seams.StartTabGlow(FHotPageIndex, -20, false);
  FHotPageIndex = -1;
  InvalidateTab(-1);
}

void TVadToolBarPager::DblClickTimerTick() {
  FDblClickTimer->SetEnabled(false);
  FClickCount = 0;
}

void TVadToolBarPager::ReleaseDownTab() {
  if (FDownPageIndex < 0) return;
  FDownPageIndex = -1;
  InvalidateTab(-1);
}

void TVadToolBarPager::SelectClickedTab(int Tab) {
  ChangeActivePage(Tab);
  FChangeActiveTab = true;
  Invalidate();
  FClickCount = -1;
  if (OnTabChanged) OnTabChanged(this);
}

void TVadToolBarPager::PagerMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FCaptionClickXY = TPoint(-1, -1);
  FDownPageIndex = -1;
  const int Group = TabGroupAtPos(X, Y);
  if (Button == mbRight && ShowSystemMenuAt(X, Y)) return;
  // The second press of a double click maximises or restores; it starts no move.
  if (Button == mbLeft && Shift.Contains(ssDouble) && CaptionRect().Contains(TPoint(X, Y))) return;
  if (StartCaptionMove(X, Y, Group)) return;
  FChangeActiveTab = false;
  if (Seams.HideKeyTips) Seams.HideKeyTips();
  if (!GetTabsArea().Contains(TPoint(X, Y))) return;
  const int Tab = TabAtPos(X, Y);
  if (Tab < 0) {
    PressScrollArrow(TPoint(X, Y));
    return;
  }
  if (OnTabClick) OnTabClick(this, Tab);
  if (Tab != FActivePageIndex && VadPages(Tab)->TabEnabled()) {
    SelectClickedTab(Tab);
    if (!Designing() && Seams.StartTabGlow) Seams.StartTabGlow(Tab, 20, true);
  } else {
    FDownPageIndex = Tab;
    InvalidateTab(-1);
  }
  if (!FExpanded) ToggleFloatingRibbon();
}

void TVadToolBarPager::ToggleFloatingRibbon() {
  const bool Showing = Seams.FloatingRibbonShowing && Seams.FloatingRibbonShowing();
  if (!Showing && Seams.ShowFloatingRibbon) Seams.ShowFloatingRibbon();
  else if (Showing && FClickCount < 2 && Seams.HideFloatingRibbon) Seams.HideFloatingRibbon();
}

void TVadToolBarPager::PressScrollArrow(TPoint P) {
  const TRect S = ScrollerRect();
  if (LeftArrowAt(S, P)) FScrollerDownLeftBtn = true;
  else if (RightArrowAt(S, P)) FScrollerDownRightBtn = true;
  else return;
  InvalidateTab(-1);
}

void TVadToolBarPager::PagerMouseMove(TShiftState Shift, int X, int Y) {
  if (Designing()) return;
  if (FHotPageIndex >= VadPageCount()) FHotPageIndex = -1;
  if (GetTabsArea().Contains(TPoint(X, Y))) TrackHotTab(TabAtPos(X, Y));
  HoverScrollArrows(TPoint(X, Y));
  DragToRestore(Shift, X, Y);
}

void TVadToolBarPager::TrackHotTab(int Tab) {
  if (Tab >= 0 && Tab != FHotPageIndex) {
    ReleaseDownTab();
    LeaveHotTab();
    if (VadPages(Tab)->TabEnabled()) {
      FHotPageIndex = FOldHotPageIndex = Tab;
      if (Seams.StartTabGlow) Seams.StartTabGlow(Tab, 20, false);
      Invalidate();
    }
    if (FHintPageIndex != Tab) {
      FHintPageIndex = Tab;
      Application->CancelHint();
    }
    return;
  }
  if (Tab >= 0) return;
  if (FHotPageIndex >= 0) {
    ReleaseDownTab();
    LeaveHotTab();
  }
  FHintPageIndex = -1;
  Application->CancelHint();
}

void TVadToolBarPager::HoverScrollArrows(TPoint P) {
  const TRect S = ScrollerRect();
  const bool Left = FTabScroller->Visible() && LeftArrowAt(S, P);
  const bool Right = FTabScroller->Visible() && RightArrowAt(S, P);
  if (Left == FScrollerHoverLeftBtn && Right == FScrollerHoverRightBtn) return;
  FScrollerHoverLeftBtn = Left;
  FScrollerHoverRightBtn = Right;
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
  if (FClickCount > 1 && FHidePagesOnDblClick) {
    const auto& Toggle = FExpanded ? Seams.Collaps : Seams.Expand;
    if (Toggle) Toggle();
    FDblClickTimer->SetEnabled(false);
    FClickCount = 0;
  }
}

void TVadToolBarPager::ReleaseScrollArrows(TPoint P) {
  const TRect S = ScrollerRect();
  const bool WasDown = FScrollerDownLeftBtn || FScrollerDownRightBtn;
  FScrollerDownLeftBtn = FScrollerDownRightBtn = false;
  if (WasDown) InvalidateTab(-1);
  if (!FTabScroller->Visible()) return;
  if (LeftArrowAt(S, P)) ScrollTabs(-1);
  else if (RightArrowAt(S, P)) ScrollTabs(1);
}

void TVadToolBarPager::CountActiveTabClick(int Tab) {
  if (Tab < 0) return;
  if (!Designing() && Tab != FActivePageIndex && !FExpanded && VadPages(Tab)->TabEnabled()) {
    if (OnTabClick) OnTabClick(this, Tab);
    SelectClickedTab(Tab);
    if (!(Seams.FloatingRibbonShowing && Seams.FloatingRibbonShowing()) && Seams.ShowFloatingRibbon)
      Seams.ShowFloatingRibbon();
  } else if (Tab == FActivePageIndex && !FChangeActiveTab) {
    ++FClickCount;
    FDblClickTimer->SetEnabled(true);
  }
}

// The group's first enabled page with a visible tab becomes active.
void TVadToolBarPager::SelectTabGroup(int Group) {
  const TTabGroupItem* Item = FTabGroups->Items(Group);
  for (int I = Item->TabIndexStart(); I <= Item->TabIndexEnd(); ++I) {
    TVadPage* Page = VadPages(I);
    if (!Page || !Page->TabEnabled() || !Page->TabVisible()) continue;
    if (I != FActivePageIndex) SetActivePageIndex(I);
    break;
  }
  if (OnTabGroupClick) OnTabGroupClick(this, Group);
}

void TVadToolBarPager::PagerMouseLeave() {
  FScrollerHoverLeftBtn = FScrollerHoverRightBtn = false;
  InvalidateTab(-1);
  FHintPageIndex = -1;
  if (Designing()) return;
  TRect Tabs = GetTabsRect();
  Tabs.Bottom -= 4;
  POINT Cursor{0, 0};
  GetCursorPos(Cursor);
  if (Tabs.Contains(ScreenToClient(TPoint(Cursor.x, Cursor.y)))) return;
  if (FHotPageIndex >= VadPageCount()) FHotPageIndex = -1;
  if (FHotPageIndex >= 0 && FHotPageIndex == FActivePageIndex) {
    FHotPageIndex = -1;
    Invalidate();
  } else if (FHotPageIndex >= 0) {
    LeaveHotTab();
  }
}

}  // namespace vad_toolbar
