// The pager's page list, the active page and the tab groups a page is in.
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerInternal.h"

namespace vad_toolbar {

namespace {
// Every program that lists pages links this unit, so pagers made there get
// the ribbon's behaviour from their creation on.
const bool GBehaviourInstalled = (SetPagerBehaviour(&RibbonPagerBehaviour()), true);
const bool GFormBehaviourInstalled = (SetRibbonFormBehaviour(&RibbonFormBehaviour()), true);
}  // namespace

int TVadToolBarPager::AddVadPage(TVadPage* VadPage) {
  const int Listed = IndexOfPage(VadPage);
  // A page already listed is not added twice; its present index comes back and nothing is laid out
  // again.
  if (!VadPage || Listed >= 0) return Listed;
  const int Index = FData->FVadPages->Add(VadPage);
  if (VadPage->Parent() != this) VadPage->SetParent(this);
  VadPage->SetPagerReference(this);
  PositionPage(VadPage);
  // Adding does not activate, so the page stays hidden unless its index already equals the active
  // one.
  if (Index != FData->FActivePageIndex) VadPage->SetVisible(false);
  InvalidateTab(-1);
  if (TVadPage* Active = ActivePage()) Active->BringToFront();
  ResetTabFitting();
  ArrangeTabs();
  ResetTabScroller();
  return Index;
}

int TVadToolBarPager::AddVadPage(const String& PageCaption) {
  auto* Page = new TVadPage(this);
  Page->SetCaption(PageCaption);
  return AddVadPage(Page);
}

void TVadToolBarPager::RemoveVadPage(TVadPage* VadPage) {
  const int Index = IndexOfPage(VadPage);
  if (Index < 0) return;
  // Select is where the active page will sit once the list closes up: with page 2 active, removing
  // page 0 gives 1.
  int Select = FData->FActivePageIndex;
  if (Index < FData->FActivePageIndex) --Select;
  // This must run before the delete, because the search for a neighbour counts from the active
  // index. With page 1 of 3 active and removed, page 2 is shown, drops to index 1, and Select,
  // still 1, then names it.
  if (Index == FData->FActivePageIndex) SelectNextPage(true);
  FData->FVadPages->Delete(Index);
  VadPage->SetPagerReference(nullptr);
  // The tabs after the removed one close up, and the scroller counts anew.
  ResetTabFitting();
  LayoutTabs();
  ResetTabScroller();
  if (VadPageCount() == 0) {
    // The last page gone leaves no active page rather than a stale index.
    FData->FActivePageIndex = -1;
    InvalidateTab(-1);
    return;
  }
  SetActivePageIndex(Select);
}

void TVadToolBarPager::MoveVadPage(int CurIndex, int NewIndex) {
  if (CurIndex < 0 || CurIndex >= VadPageCount() || NewIndex < 0 || NewIndex >= VadPageCount()) return;
  // The active page is held by pointer because its index may change. With the first of three pages
  // active, moving 0 to 2 makes the active index 2.
  TVadPage* Active = ActivePage();
  FData->FVadPages->Move(CurIndex, NewIndex);
  FData->FActivePageIndex = IndexOfPage(Active);
  ResetTabFitting();
  LayoutTabs();
  Invalidate();
}

TVadPage* TVadToolBarPager::VadPages(int Index) const {
  if (Index < 0 || Index >= VadPageCount()) return nullptr;
  return static_cast<TVadPage*>(FData->FVadPages->Get(Index));
}

TVadPage* TVadToolBarPager::ActivePage() const { return VadPages(FData->FActivePageIndex); }

TVadPage* TVadToolBarPager::FindNextPage(TVadPage* CurPage, bool GoForward, bool CheckTabVisible) const {
  const int Start = CurPage ? IndexOfPage(CurPage) : -1;
  if (Start < 0) return nullptr;
  const int Count = VadPageCount();
  for (int Step = 1; Step < Count; ++Step) {
    // Adding Count after the first remainder keeps a backward step from going negative: from page
    // 0 of 4, one step back gives -1, then 3.
    TVadPage* Page = VadPages(((GoForward ? Start + Step : Start - Step) % Count + Count) % Count);
    if (!CheckTabVisible || Page->TabVisible()) return Page;
  }
  return nullptr;
}

// Wraps round the list to the first page whose tab is both visible and enabled. When no other page
// qualifies, the active one stays.
void TVadToolBarPager::SelectNextPage(bool GoForward) {
  if (!ActivePage()) return;
  const int Count = VadPageCount();
  for (int Step = 1; Step < Count; ++Step) {
    const int Index =
        ((GoForward ? FData->FActivePageIndex + Step : FData->FActivePageIndex - Step) % Count + Count) % Count;
    TVadPage* Page = VadPages(Index);
    if (Index != FData->FActivePageIndex && Page->TabVisible() && Page->TabEnabled()) {
      SetActivePageIndex(Index);
      return;
    }
  }
}

void TVadToolBarPager::SetActivePageIndex(int Value) {
  const int Old = FData->FActivePageIndex;
  ChangeActivePage(Value);
  InvalidateTab(-1);
  if (Value != Old && OnTabChanged) OnTabChanged(this);
}

void TVadToolBarPager::ChangeActivePage(int Value) {
  if (Value < 0 || Value >= VadPageCount() || Value == FData->FActivePageIndex) return;
  bool AllowChange = true;
  // The handler is asked before any page is hidden or shown, so clearing AllowChange leaves the
  // old page in place.
  if (OnChanging) OnChanging(this, FData->FActivePageIndex, Value, AllowChange);
  if (!AllowChange) return;
  if (TVadPage* Old = ActivePage()) {
    // The old page must be hidden before the index changes, since ActivePage names the new page
    // from then on.
    Old->HideCompactWindows();
    Old->SetVisible(false);
  }
  FData->FActivePageIndex = Value;
  TVadPage* Page = ActivePage();
  Page->SetVisible(true);
  Page->BringToFront();
  if (OnChange) OnChange(this);
}

void TVadToolBarPager::SetActivePage(TVadPage* Value) {
  const int Index = IndexOfPage(Value);
  if (Index >= 0) SetActivePageIndex(Index);
}

}  // namespace vad_toolbar
