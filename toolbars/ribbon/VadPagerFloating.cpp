// The floating ribbon: the collapsed pager's active page shown in a popup
// under the tab row, its toolbars lent to a clone of the page meanwhile.
#include "platform/vcl/forms/Forms.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadRibbonPopup.h"

namespace vad_toolbar {

// A window that exists is not enough: it must be visible and the pager collapsed.
bool TVadToolBarPager::IsFloatingRibbonShowing() const {
  return FData->FMinimizedRibbonWindow && FData->FMinimizedRibbonWindow->Visible() && !FData->FExpanded;
}

// Makes the popup and the page clone if they are missing, without showing anything. Existing ones
// are kept, so a clone stays until the window is freed.
void TVadToolBarPager::ShowMinimizedRibbonWindow() {
  TVadPage* Page = ActivePage();
  if (!Page) return;
  if (!FData->FMinimizedRibbonWindow) {
    auto* Window = new TMinimizedRibbonWindow(this);
    if (!Name().empty()) Window->SetName(Name() + u"_RibbonWindow");
    Window->SetBorderIcons({});
    Window->SetBorderStyle(bsNone);
    Window->SetFormStyle(fsStayOnTop);
    Window->SetPosition(poDesigned);
    Window->SetAutoScroll(false);
    Window->SetBorderWidth(0);
    Window->SetVadToolBarPager(this);
    Window->SetDoubleBuffered(true);
    Window->OnHide = [this](TPersistent*) { UpdateExpandCollapseImage(); };
    if (FData->FCurrentToolBarStyler) Window->SetColor(FData->FCurrentToolBarStyler->PagerCaption()->BorderColor());
    FData->FMinimizedRibbonWindow = Window;
  }
  if (!FData->FMinimizedRibbonWindow->VadPage())
    FData->FMinimizedRibbonWindow->SetVadPage(Page->CreateClone(FData->FMinimizedRibbonWindow));
}

// The size is worked out and read before the window shrinks to a single pixel. It is shown that
// small, so its full size does not flash at the old place, and then takes its real bounds under
// the tab row.
void TVadToolBarPager::ShowFloatingRibbon() {
  if (!ActivePage()) return;
  ShowMinimizedRibbonWindow();
  TMinimizedRibbonWindow& Window = *FData->FMinimizedRibbonWindow;
  Window.SetWindowSize();
  const int W = Window.Width(), H = Window.Height();
  Window.SetBounds(Window.Left(), Window.Top(), 1, 1);
  Window.Show();
  const TPoint At = ClientToScreen(TPoint(GetPageRect().Left - 2, GetTabsArea().Bottom));
  Window.SetBounds(At.X, At.Y, W, H);
  UpdateExpandCollapseImage();
}

void TVadToolBarPager::HideFloatingRibbon() {
  if (!FData->FMinimizedRibbonWindow) return;
  // Hiding is the default; a handler can set the flag to false and keep the popup open.
  bool CanHide = true;
  if (OnFloatingRibbonHide) OnFloatingRibbonHide(this, CanHide);
  if (!CanHide) return;
  // The window is freed as well as hidden, so the next showing starts with a new window and a new
  // clone.
  FData->FMinimizedRibbonWindow->Hide();
  FreeMinimizedRibbonWindow();
}

void TVadToolBarPager::FreeMinimizedRibbonWindow(bool Deferred) {
  TMinimizedRibbonWindow* Window = FData->FMinimizedRibbonWindow;
  if (!Window) return;
  // The field is cleared first, so a nested call during the teardown finds no window and returns.
  FData->FMinimizedRibbonWindow = nullptr;
  // The clone has to go while its window still exists; the two links are then cut so that the
  // window no longer refers to the page or the pager.
  if (TVadPage* Clone = Window->VadPage(); Clone && Clone->SelfClone()) Clone->SelfClone()->FreeClone();
  Window->SetVadPage(nullptr);
  Window->SetVadToolBarPager(nullptr);
  // From the popup's own timer tick the popup goes once the tick has returned.
  if (Deferred) Window->Release();
  else delete Window;
  UpdateExpandCollapseImage();
}

}  // namespace vad_toolbar
