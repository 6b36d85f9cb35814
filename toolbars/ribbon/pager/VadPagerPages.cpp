// The pager's page list, the active page and the tab groups a page is in.
#include <algorithm>

#include "platform/rtl/Guard.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

int TVadToolBarPager::AddVadPage(TVadPage* vadPage) {
  const int listed = IndexOfPage(vadPage);
  if (!vadPage || listed >= 0) return listed;
  const int index = FData->FVadPages->Add(vadPage);
  if (vadPage->Parent() != this) vadPage->SetParent(this);
  vadPage->SetPagerReference(this);
  PositionPage(vadPage);
  if (index != FData->FActivePageIndex) vadPage->SetVisible(false);
  InvalidateTab(-1);
  if (TVadPage* active = ActivePage()) active->BringToFront();
  ResetTabFitting();
  ArrangeTabs();
  ResetTabScroller();
  return index;
}

int TVadToolBarPager::AddVadPage(const String& pageCaption) {
  auto* page = new TVadPage(this);
  page->SetCaption(pageCaption);
  return AddVadPage(page);
}

// The active page hands over to the next one before it goes. The shown page keeps
// showing under its new index; a removed page no other could replace is replaced
// by the one now in its place.
void TVadToolBarPager::RemoveVadPage(TVadPage* vadPage) {
  if (IndexOfPage(vadPage) < 0) return;
  if (vadPage == ActivePage() && !LeaveRemovedPage(vadPage)) return;
  const int index = IndexOfPage(vadPage);
  if (index < 0) return;
  TVadPage* active = ActivePage();
  DropKeyTipsOf(*vadPage);
  FData->FVadPages->Delete(index);
  vadPage->SetPagerReference(nullptr);
  // The tabs after the removed one close up, and the scroller counts anew.
  ResetTabFitting();
  LayoutTabs();
  ResetTabScroller();
  PlaceShownTabKeyTips();
  if (active != vadPage || VadPageCount() == 0) {
    // The last page gone leaves no active page rather than a stale index.
    FData->FActivePageIndex = IndexOfPage(active);
    InvalidateTab(-1);
    return;
  }
  FData->FActivePageIndex = -1;
  SetActivePageIndex(std::min(index, VadPageCount() - 1));
}

// The change's handlers may free the page, another page or the pager: true
// when the page and the pager are still there. A page on its way out already
// reads as gone to a guard; its own destructor is what removes it.
bool TVadToolBarPager::LeaveRemovedPage(TVadPage* vadPage) {
  const bool dying = vadPage->ComponentState().Contains(csDestroying);
  const TGuard<TVadToolBarPager> self(this);
  const TGuard<TVadPage> page(vadPage);
  SelectNextPage(true);
  return self && (dying || page);
}

void TVadToolBarPager::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
  for (int i = 0; i < VadPageCount(); ++i)
    if (VadPages(i)->Owner() == root) proc(VadPages(i));
  // The application button hidden only while the window is narrowed to its caption is written
  // shown, as its author left it.
  TControl* hiddenAppButton = FData->FHideState && FData->FShapeBtnOldVisible == 1 ? FindAppButton(*this) : nullptr;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    auto* page = dynamic_cast<TVadPage*>(control);
    if (control->Owner() != root || (page && IndexOfPage(page) >= 0)) continue;
    if (control != hiddenAppButton) {
      proc(control);
      continue;
    }
    SetVisibleForState(control, true);
    proc(control);
    SetVisibleForState(control, false);
  }
}

void TVadToolBarPager::MoveVadPage(int curIndex, int newIndex) {
  if (curIndex < 0 || curIndex >= VadPageCount() || newIndex < 0 || newIndex >= VadPageCount()) return;
  TVadPage* active = ActivePage();
  FData->FVadPages->Move(curIndex, newIndex);
  FData->FActivePageIndex = IndexOfPage(active);
  ResetTabFitting();
  LayoutTabs();
  Invalidate();
}

TVadPage* TVadToolBarPager::VadPages(int index) const {
  if (index < 0 || index >= VadPageCount()) return nullptr;
  return static_cast<TVadPage*>(FData->FVadPages->Get(index));
}

TVadPage* TVadToolBarPager::ActivePage() const { return VadPages(FData->FActivePageIndex); }

TVadPage* TVadToolBarPager::FindNextPage(TVadPage* curPage, bool goForward, bool checkTabVisible) const {
  const int start = curPage ? IndexOfPage(curPage) : -1;
  if (start < 0) return nullptr;
  const int count = VadPageCount();
  for (int step = 1; step < count; ++step) {
    TVadPage* page = VadPages(((goForward ? start + step : start - step) % count + count) % count);
    if (!checkTabVisible || page->TabVisible()) return page;
  }
  return nullptr;
}

void TVadToolBarPager::SelectNextPage(bool goForward) {
  if (!ActivePage()) return;
  const int count = VadPageCount();
  for (int step = 1; step < count; ++step) {
    const int index =
        ((goForward ? FData->FActivePageIndex + step : FData->FActivePageIndex - step) % count + count) % count;
    TVadPage* page = VadPages(index);
    if (index != FData->FActivePageIndex && page->TabVisible() && page->TabEnabled()) {
      SetActivePageIndex(index);
      return;
    }
  }
}

void TVadToolBarPager::SetActivePageIndex(int value) {
  const TGuard<TVadToolBarPager> self(this);
  const int old = FData->FActivePageIndex;
  ChangeActivePage(value);
  if (!self) return;
  InvalidateTab(-1);
  if (value != old) Fire(OnTabChanged, this);
}

// The pages are held by guards across OnChanging, which may free the page being
// left (a contextual tab that goes when left), the page to show or the pager.
void TVadToolBarPager::ChangeActivePage(int value) {
  if (value < 0 || value >= VadPageCount() || value == FData->FActivePageIndex) return;
  const TGuard<TVadToolBarPager> self(this);
  const TGuard<TVadPage> leaving(ActivePage());
  const TGuard<TVadPage> target(VadPages(value));
  bool allowChange = true;
  Fire(OnChanging, this, FData->FActivePageIndex, value, allowChange);
  if (!self || !allowChange || !target) return;
  // A page the handler chose itself while the page being left stays is kept.
  if (leaving && ActivePage() != leaving.Get()) return;
  if (ActivePage() == target.Get()) return;
  if (TVadPage* old = ActivePage()) {
    old->HideCompactWindows();
    old->SetVisible(false);
  }
  FData->FActivePageIndex = IndexOfPage(target.Get());
  target->SetVisible(true);
  target->BringToFront();
  Fire(OnChange, this);
}

void TVadToolBarPager::SetActivePage(TVadPage* value) {
  const int index = IndexOfPage(value);
  if (index >= 0) SetActivePageIndex(index);
}

}  // namespace vad_toolbar
