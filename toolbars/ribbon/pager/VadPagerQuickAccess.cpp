// The pager's side of its quick access toolbar.
#include <utility>

#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"

namespace vad_toolbar {

bool TVadToolBarPager::QATShowsBelow() const {
  const IVadPagerQuickAccess* bar = QuickAccessOf(*this);
  return bar && bar->FullSize() && FData->FQuickAccessToolBar->Visible();
}

void TVadToolBarPager::UpdateQAT() {
  if (IVadPagerQuickAccess* bar = QuickAccessOf(*this)) bar->Relayout();
}

// The pager is told when the toolbar is freed, whoever owns it.
void TVadToolBarPager::QATInserted(TControl* control) {
  FData->FQuickAccessToolBar = control;
  control->FreeNotification(this);
}

// The toolbar's strip below the pages leaves with it. Narrowed to its caption, the strip leaves the
// height the pager gets back once widened. A freed toolbar is still among the children here, so the
// height, whose change runs the program's handlers, waits until it is gone.
void TVadToolBarPager::QATRemoved(TControl* control) {
  FData->FQuickAccessToolBar = nullptr;
  const bool placedBelow = std::exchange(FData->FQATPlacedBelow, false);
  const int savedVisible = std::exchange(FData->FQATOldVisible, -1);
  const bool freed = control->ComponentState().Contains(csDestroying);
  if (!freed) control->RemoveFreeNotification(this);
  if (!placedBelow) return;
  if (FData->FHideState) {
    if (savedVisible == 1) FData->FOldHeight -= GetQATBelowHeight();
  } else if (control->Visible()) {
    if (freed) FData->FFreedQATBelow = control;
    else SetHeight(Height() - GetQATBelowHeight());
  }
}

void TVadToolBarPager::FreedQATGone(TComponent* component) {
  if (component != FData->FFreedQATBelow) return;
  FData->FFreedQATBelow = nullptr;
  SetHeight(Height() - GetQATBelowHeight());
}

IVadPagerQuickAccess* QuickAccessOf(const TVadToolBarPager& pager) {
  return dynamic_cast<IVadPagerQuickAccess*>(pager.QuickAccessToolBar());
}

bool QuickAccessFullSize(const TVadToolBarPager& pager) {
  const IVadPagerQuickAccess* bar = QuickAccessOf(pager);
  return bar && bar->FullSize();
}

// The bar takes the caption band's colour, in which the flat looks draw it.
void ToneQuickAccess(const TVadToolBarPager& pager, TColor color, const TColorTones& tones) {
  IVadPagerQuickAccess* bar = QuickAccessOf(pager);
  if (!bar) return;
  pager.QuickAccessToolBar()->SetColor(color);
  bar->SetColorTones(tones);
}

}  // namespace vad_toolbar
