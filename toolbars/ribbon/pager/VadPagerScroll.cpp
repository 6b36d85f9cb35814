// Scrolling a tab row that does not fit even with the smallest tabs: the
// scroller counts screens of tabs, and two arrow buttons step through them.
#include <algorithm>

#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/parts/VadPageScrollButton.h"

namespace vad_toolbar {

namespace {
// Moves the tab row a screen at a time, shifting the tabs by at most this many pixels per step.
// The scroller holds the screen number, FStartTabIndex the first tab shown and each page its own
// left edge, and these have to move together. CountFittingTabs is the common measure, used to
// count the screens, to find where a step lands and to keep the last screen full. An arrow click
// runs ScrollTabs, which sets the position and lets ScrollToTab move the tabs and refresh the
// arrows.
constexpr int kScrollStep = 5;
}

bool TVadToolBarPager::HasVisibleTabs() const {
  for (int i = 0; i < VadPageCount(); ++i)
    if (VadPages(i)->TabVisible()) return true;
  return false;
}

void TVadToolBarPager::ResetTabScroller() {
  FData->FStartTabIndex = 0;
  FData->FTabScroller->SetPosition(0);
  FData->FTabScroller->SetMin(0);
  FData->FTabScroller->SetMax(0);
  // The tabs are laid out from the first one before the screens are counted again, which sets the
  // maximum anew.
  PlaceTabs();
  UpdateTabScroller();
}

int TVadToolBarPager::CountFittingTabs(int from, bool forward, int& last) const {
  const TRect tabs = GetTabsRect();
  int x = tabs.Left, count = 0;
  // When nothing fits, last stays at the starting index, so a caller going on from last + 1 still
  // advances.
  last = from;
  for (int i = from; i >= 0 && i < VadPageCount(); i += forward ? 1 : -1) {
    TVadPage* page = VadPages(i);
    if (!page->TabVisible()) continue;
    // A tab ending exactly on the right edge does not fit. In a row from 0 to 200 with tabs of 80
    // and a spacing of 2, tabs end at 80 and 162, the third would end at 244, and the count is 2.
    if (x + page->GetTabWidth() >= tabs.Right) break;
    ++count;
    last = i;
    x += page->GetTabWidth() + FData->FCurrentTabSpacing;
  }
  return count;
}

void TVadToolBarPager::UpdateTabScroller() {
  if (Designing() || LoadingState() || VadPageCount() == 0) return;
  int visibleCount = 0;
  for (int i = 0; i < VadPageCount(); ++i) visibleCount += VadPages(i)->TabVisible() ? 1 : 0;
  int max = 0;
  if (TotalTabWidth() > GetTabsRect().Width()) {
    int counted = 0, start = 0, screens = 0;
    while (counted < visibleCount && start < VadPageCount()) {
      int last = start;
      // A tab wider than the whole row still counts as one, so it gets a screen to itself.
      counted += std::max(CountFittingTabs(start, true, last), 1);
      ++screens;
      start = last + 1;
    }
    // Positions start at 0, so seven tabs at three a screen make three screens and a maximum of 2.
    max = std::max(screens - 1, 0);
  }
  FData->FTabScroller->SetMax(max);
  // The position is limited before the arrows are updated, because CanGoBack and CanGoForward
  // depend on it.
  FData->FTabScroller->SetPosition(std::min(FData->FTabScroller->Position(), max));
  UpdateScrollButton(FData->FLeftScrollBtn, FData->FTabScroller->CanGoBack(), true);
  UpdateScrollButton(FData->FRightScrollBtn, FData->FTabScroller->CanGoForward(), false);
}

// Both arrows are made with the pager, hidden: made only once the tabs overflowed, they would take
// a place among its children that a window read back from its text need not have, and the tab
// orders written after them would drift.
TControl* TVadToolBarPager::MakeScrollButton(bool left) {
  auto* scroll = new TVadPageScrollButton(this);
  // Hidden before it gets its parent, so the button does not flash up on the pager.
  scroll->SetVisible(false);
  scroll->SetParent(this);
  scroll->SetButtonPosition(left ? bpLeft : bpRight);
  scroll->SetScrollArrow(left ? saLeft : saRight);
  scroll->OnClick = [this, left](TPersistent*) { ScrollTabs(left ? -1 : 1); };
  return scroll;
}

void TVadToolBarPager::UpdateScrollButton(TControl* button, bool show, bool left) {
  if (!show) {
    button->SetVisible(false);
    return;
  }
  // The cast relies on both buttons having been made by MakeScrollButton.
  auto* scroll = static_cast<TVadPageScrollButton*>(button);
  const TRect tabs = GetTabsRect();
  const int buttonWidth = DPIScaled(12);
  scroll->SetBounds(left ? tabs.Left : tabs.Right - buttonWidth, tabs.Top, buttonWidth, tabs.Height() - 5);
  scroll->SetAppearance(CurrentStyler()->GlowButtonAppearance());
  scroll->SetVisible(true);
  scroll->BringToFront();
}

int TVadToolBarPager::ScrollTabs(int steps) {
  int last = 0;
  if (steps < 0) {
    steps = std::min(-steps, FData->FTabScroller->Position() - FData->FTabScroller->Min());
    if (!FData->FTabScroller->CanGoBack() || FData->FStartTabIndex == 0 || steps <= 0) return 0;
    // The position is set before the tabs move, since ScrollToTab finishes with UpdateTabScroller,
    // which shows or hides the arrows by it.
    FData->FTabScroller->SetPosition(FData->FTabScroller->Position() - steps);
    int start = FData->FStartTabIndex - 1;
    for (int i = 0; i < steps; ++i) {
      CountFittingTabs(start, false, last);
      start = last < 2 ? 0 : last - 1;
    }
    ScrollToTab(start);
    steps = -steps;
  } else {
    steps = std::min(steps, FData->FTabScroller->Max() - FData->FTabScroller->Position());
    if (steps <= 0) return 0;
    FData->FTabScroller->SetPosition(FData->FTabScroller->Position() + steps);
    int start = FData->FStartTabIndex;
    for (int i = 0; i < steps; ++i) {
      // Starting at tab 0 with three fitting, last is 2 and the next screen starts at 3; the limit
      // keeps the start on an existing page.
      CountFittingTabs(start, true, last);
      start = std::min(last + 1, VadPageCount() - 1);
    }
    ScrollToTab(start);
  }
  if (TVadPage* page = ActivePage()) page->Invalidate();
  return steps;
}

void TVadToolBarPager::ScrollToTab(int index) {
  TVadPage* target = VadPages(index);
  if (!target) return;
  const TRect tabs = GetTabsRect();
  auto shiftAll = [this](int delta) {
    for (int i = 0; i < VadPageCount(); ++i) VadPages(i)->SetTabLeft(VadPages(i)->TabLeft() + delta);
    InvalidateTab(-1);
  };
  if (index > FData->FStartTabIndex) {
    int unused = 0;
    // The start moves back as long as that shows more tabs, so the last screen is not left half
    // empty. With seven equal tabs, three to a screen, index 6 goes to 5 and then 4, where three
    // fit, and stops.
    while (index > FData->FStartTabIndex &&
           CountFittingTabs(index - 1, true, unused) > CountFittingTabs(index, true, unused))
      --index;
    if (index == FData->FStartTabIndex) return;
    target = VadPages(index);
    int lastRight = tabs.Right;
    for (int i = VadPageCount() - 1; i >= 0; --i)
      if (VadPages(i)->TabVisible()) {
        lastRight = VadPages(i)->TabLeft() + VadPages(i)->GetTabWidth();
        break;
      }
    // The shift ends when the target reaches the left edge or the last visible tab reaches the
    // right one, whichever is nearer. With the last tab ending 100 beyond the row and the target
    // 250 from the left, the tabs move 100.
    for (int remaining = std::min(lastRight - tabs.Right, target->TabLeft() - tabs.Left); remaining > 0;) {
      const int step = std::min(kScrollStep, remaining);
      shiftAll(-step);
      remaining -= step;
    }
  } else if (index < FData->FStartTabIndex) {
    for (int remaining = tabs.Left - target->TabLeft(); remaining > 0;) {
      const int step = std::min(kScrollStep, remaining);
      shiftAll(step);
      remaining -= step;
    }
  }
  // The index is recorded even when the shift was cut short at the last tab, so the start tab need
  // not stand exactly at the left edge.
  FData->FStartTabIndex = index;
  UpdateTabScroller();
}

}  // namespace vad_toolbar
