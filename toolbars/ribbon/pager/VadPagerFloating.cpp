// The floating ribbon: the collapsed pager's active page shown in a popup
// under the tab row, its toolbars lent to a clone of the page meanwhile.
#include "platform/rtl/Guard.h"
#include "platform/vcl/forms/Forms.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadRibbonPopup.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

// Shows the active page of a collapsed pager in a borderless popup and takes it down again.
// ShowFloatingRibbon has the popup and its page clone made if they are missing, then sizes and
// places it; HideFloatingRibbon asks the event handler first and then hides and frees it. The
// pager's pointer to the popup is the shared state: null means there is none, and the popup counts
// as showing only while it is visible and the pager is not expanded.
bool TVadToolBarPager::IsFloatingRibbonShowing() const {
  return FData->FMinimizedRibbonWindow && FData->FMinimizedRibbonWindow->Visible() && !FData->FExpanded;
}

void TVadToolBarPager::ShowMinimizedRibbonWindow() {
  TVadPage* page = ActivePage();
  if (!page) return;
  if (!FData->FMinimizedRibbonWindow) {
    auto* window = new TMinimizedRibbonWindow(this);
    if (!Name().empty()) window->SetName(Name() + u"_RibbonWindow");
    window->SetBorderIcons({});
    window->SetBorderStyle(bsNone);
    window->SetFormStyle(fsStayOnTop);
    window->SetPosition(poDesigned);
    window->SetAutoScroll(false);
    window->SetBorderWidth(0);
    window->SetVadToolBarPager(this);
    window->SetDoubleBuffered(true);
    window->OnHide = [this](TPersistent*) { UpdateExpandCollapseImage(); };
    if (FData->FCurrentToolBarStyler) window->SetColor(FData->FCurrentToolBarStyler->PagerCaption()->BorderColor());
    FData->FMinimizedRibbonWindow = window;
  }
  if (!FData->FMinimizedRibbonWindow->VadPage())
    FData->FMinimizedRibbonWindow->SetVadPage(page->CreateClone(FData->FMinimizedRibbonWindow));
}

void TVadToolBarPager::ShowFloatingRibbon() {
  if (!ActivePage()) return;
  ShowMinimizedRibbonWindow();
  TMinimizedRibbonWindow& window = *FData->FMinimizedRibbonWindow;
  window.SetWindowSize();
  const int w = window.Width(), h = window.Height();
  // The popup is shown at 1 by 1 px and gets its full size only at its final place, so it doesn't
  // flash up at the old position. The size is read beforehand because this call overwrites it.
  window.SetBounds(window.Left(), window.Top(), 1, 1);
  window.Show();
  const TPoint at = ClientToScreen(TPoint(GetPageRect().Left - 2, GetTabsArea().Bottom));
  window.SetBounds(at.X, at.Y, w, h);
  UpdateExpandCollapseImage();
}

void TVadToolBarPager::HideFloatingRibbon() {
  if (!FData->FMinimizedRibbonWindow) return;
  const TGuard<TVadToolBarPager> self(this);
  bool canHide = true;
  Fire(OnFloatingRibbonHide, this, canHide);
  // The handler may have refused, destroyed the pager or freed the popup itself, so all three are
  // checked before members are used again.
  if (!self || !canHide || !FData->FMinimizedRibbonWindow) return;
  FData->FMinimizedRibbonWindow->Hide();
  FreeMinimizedRibbonWindow();
}

void TVadToolBarPager::FreeMinimizedRibbonWindow(bool deferred) {
  TMinimizedRibbonWindow* window = FData->FMinimizedRibbonWindow;
  if (!window) return;
  // Cleared first, so that a call coming back in during the teardown finds no popup and returns.
  FData->FMinimizedRibbonWindow = nullptr;
  if (TVadPage* clone = window->VadPage(); clone && clone->SelfClone()) clone->SelfClone()->FreeClone();
  window->SetVadPage(nullptr);
  window->SetVadToolBarPager(nullptr);
  // The handler holds the pager's `this`, and a popup released later could outlive the pager.
  window->OnHide = nullptr;
  // From the popup's own timer tick the popup goes once the tick has returned, taken
  // from the pager first, which may be on its way out.
  if (deferred || window->Ticking()) {
    if (window->Owner()) window->Owner()->RemoveComponent(window);
    window->Release();
  } else {
    delete window;
  }
  UpdateExpandCollapseImage();
}

}  // namespace vad_toolbar
