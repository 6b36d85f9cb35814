// Scrolling a tab row that does not fit even with the smallest tabs: the
// scroller counts screens of tabs, and two arrow buttons step through them.
#include <algorithm>

#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPageScrollButton.h"

namespace vad_toolbar {

namespace {
// Largest distance in pixels the tabs move at once; the last move takes what is left, so 12 pixels
// go as 5, 5 and 2.
constexpr int kScrollStep = 5;
}

bool TVadToolBarPager::HasVisibleTabs() const {
  for (int I = 0; I < VadPageCount(); ++I)
    if (VadPages(I)->TabVisible()) return true;
  return false;
}

// Goes back to the first screen with an empty range; UpdateTabScroller then works out the new
// maximum from the tab widths. While designing or loading, or with no pages, it returns early and
// the range stays 0 to 0.
void TVadToolBarPager::ResetTabScroller() {
  FData->FStartTabIndex = 0;
  FData->FTabScroller->SetPosition(0);
  FData->FTabScroller->SetMin(0);
  FData->FTabScroller->SetMax(0);
  PlaceTabs();
  UpdateTabScroller();
}

// Measures as if tab From stood at the row's left edge, whatever its present place, and skips
// hidden tabs. Last gets the index of the last tab that fits, or From when none does; a From
// outside the pages gives 0.
int TVadToolBarPager::CountFittingTabs(int From, bool Forward, int& Last) const {
  const TRect Tabs = GetTabsRect();
  int X = Tabs.Left, Count = 0;
  Last = From;
  for (int I = From; I >= 0 && I < VadPageCount(); I += Forward ? 1 : -1) {
    TVadPage* Page = VadPages(I);
    if (!Page->TabVisible()) continue;
    // A tab ending exactly on the right edge does not fit. In a row from 0 to 100, tabs 30 wide
    // with spacing 2 end at 30, 62 and 94; the fourth would end at 126, so the count is 3.
    if (X + Page->GetTabWidth() >= Tabs.Right) break;
    ++Count;
    Last = I;
    X += Page->GetTabWidth() + FData->FCurrentTabSpacing;
  }
  return Count;
}

void TVadToolBarPager::UpdateTabScroller() {
  if (Designing() || LoadingState() || VadPageCount() == 0) return;
  int VisibleCount = 0;
  for (int I = 0; I < VadPageCount(); ++I) VisibleCount += VadPages(I)->TabVisible() ? 1 : 0;
  int Max = 0;
  if (TotalTabWidth() > GetTabsRect().Width()) {
    int Counted = 0, Start = 0, Screens = 0;
    while (Counted < VisibleCount && Start < VadPageCount()) {
      int Last = Start;
      // A tab too wide for the row counts as one, so it gets a screen of its own. Seven equal
      // tabs, three to a screen, are counted as 3, 6 and 7: three screens, and a maximum of 2.
      Counted += std::max(CountFittingTabs(Start, true, Last), 1);
      ++Screens;
      Start = Last + 1;
    }
    Max = std::max(Screens - 1, 0);
  }
  FData->FTabScroller->SetMax(Max);
  FData->FTabScroller->SetPosition(std::min(FData->FTabScroller->Position(), Max));
  UpdateScrollButton(FData->FLeftScrollBtn, FData->FTabScroller->CanGoBack(), true);
  UpdateScrollButton(FData->FRightScrollBtn, FData->FTabScroller->CanGoForward(), false);
}

// The button is made on first need and stored through the reference in the caller's pointer; later
// calls only hide, place or show it. The cast needs that pointer to hold nothing but a
// TVadPageScrollButton.
void TVadToolBarPager::UpdateScrollButton(TControl*& Button, bool Show, bool Left) {
  if (!Show) {
    if (Button) Button->SetVisible(false);
    return;
  }
  auto* Scroll = static_cast<TVadPageScrollButton*>(Button);
  if (!Scroll) {
    Scroll = new TVadPageScrollButton(this);
    Scroll->SetParent(this);
    Scroll->SetButtonPosition(Left ? bpLeft : bpRight);
    Scroll->SetScrollArrow(Left ? saLeft : saRight);
    Scroll->OnClick = [this, Left](TPersistent*) { ScrollTabs(Left ? -1 : 1); };
    Button = Scroll;
  }
  const TRect Tabs = GetTabsRect();
  const int ButtonWidth = DPIScaled(12);
  Scroll->SetBounds(Left ? Tabs.Left : Tabs.Right - ButtonWidth, Tabs.Top, ButtonWidth, Tabs.Height() - 5);
  Scroll->SetAppearance(CurrentStyler()->GlowButtonAppearance());
  Scroll->SetVisible(true);
  Scroll->BringToFront();
}

// A negative Steps goes back, a positive one forward. The result is the signed number of screens
// really stepped, cut to what the scroller has left, or 0 when it cannot move.
int TVadToolBarPager::ScrollTabs(int Steps) {
  int Last = 0;
  if (Steps < 0) {
    Steps = std::min(-Steps, FData->FTabScroller->Position() - FData->FTabScroller->Min());
    if (!FData->FTabScroller->CanGoBack() || FData->FStartTabIndex == 0 || Steps <= 0) return 0;
    FData->FTabScroller->SetPosition(FData->FTabScroller->Position() - Steps);
    int Start = FData->FStartTabIndex - 1;
    for (int I = 0; I < Steps; ++I) {
      CountFittingTabs(Start, false, Last);
      Start = Last < 2 ? 0 : Last - 1;
    }
    ScrollToTab(Start);
    Steps = -Steps;
  } else {
    Steps = std::min(Steps, FData->FTabScroller->Max() - FData->FTabScroller->Position());
    if (Steps <= 0) return 0;
    FData->FTabScroller->SetPosition(FData->FTabScroller->Position() + Steps);
    int Start = FData->FStartTabIndex;
    for (int I = 0; I < Steps; ++I) {
      CountFittingTabs(Start, true, Last);
      // The next screen starts after the last tab that fits: from tab 0 with three fitting, Last
      // is 2 and Start becomes 3. The cap keeps Start a valid page index.
      Start = std::min(Last + 1, VadPageCount() - 1);
    }
    ScrollToTab(Start);
  }
  if (TVadPage* Page = ActivePage()) Page->Invalidate();
  return Steps;
}

void TVadToolBarPager::ScrollToTab(int Index) {
  TVadPage* Target = VadPages(Index);
  if (!Target) return;
  const TRect Tabs = GetTabsRect();
  auto ShiftAll = [this](int Delta) {
    for (int I = 0; I < VadPageCount(); ++I) VadPages(I)->SetTabLeft(VadPages(I)->TabLeft() + Delta);
    InvalidateTab(-1);
  };
  if (Index > FData->FStartTabIndex) {
    int Unused = 0;
    // Pulls the target back while starting one tab earlier shows more tabs, so the last screen is
    // filled. With seven equal tabs, three to a screen, a target of 6 becomes 5, then 4, and stops
    // there because 3 would also show just three.
    while (Index > FData->FStartTabIndex &&
           CountFittingTabs(Index - 1, true, Unused) > CountFittingTabs(Index, true, Unused))
      --Index;
    if (Index == FData->FStartTabIndex) return;
    Target = VadPages(Index);
    int LastRight = Tabs.Right;
    for (int I = VadPageCount() - 1; I >= 0; --I)
      if (VadPages(I)->TabVisible()) {
        LastRight = VadPages(I)->TabLeft() + VadPages(I)->GetTabWidth();
        break;
      }
    // Moves no further than brings the last visible tab to the right edge or the target to the
    // left edge, whichever is nearer. With the last tab 50 pixels over and the target 80 from the
    // left, the tabs move 50; at zero or below they stay.
    for (int Remaining = std::min(LastRight - Tabs.Right, Target->TabLeft() - Tabs.Left); Remaining > 0;) {
      const int Step = std::min(kScrollStep, Remaining);
      ShiftAll(-Step);
      Remaining -= Step;
    }
  } else if (Index < FData->FStartTabIndex) {
    for (int Remaining = Tabs.Left - Target->TabLeft(); Remaining > 0;) {
      const int Step = std::min(kScrollStep, Remaining);
      ShiftAll(Step);
      Remaining -= Step;
    }
  }
  FData->FStartTabIndex = Index;
  UpdateTabScroller();
}

}  // namespace vad_toolbar
