// The pager's side of its quick access toolbar.
#include <algorithm>
#include <utility>

#include "toolbars/ribbon/pager/VadPage.h"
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

namespace {

// The bar stands above the tabs, so the keyboard reaches it before the pages, however late a
// program puts it in.
void PlaceBeforePages(const TVadToolBarPager& pager, TWinControl& bar) {
  int firstPage = bar.TabOrder();
  for (int i = 0; i < pager.VadPageCount(); ++i)
    if (const int order = pager.VadPages(i)->TabOrder(); order >= 0) firstPage = std::min(firstPage, order);
  if (firstPage < bar.TabOrder()) bar.SetTabOrder(firstPage);
}

}  // namespace

// The pager is told when the toolbar is freed, whoever owns it. A text read places the bar itself;
// one a program puts in takes its place as the pager stands now, a bar set below the pages
// bringing back the strip it took away when it left.
void TVadToolBarPager::QATInserted(TControl* control) {
  FData->FQuickAccessToolBar = control;
  control->FreeNotification(this);
  if (LoadingState()) return;
  if (auto* bar = dynamic_cast<TWinControl*>(control)) PlaceBeforePages(*this, *bar);
  if (QuickAccessFullSize(*this)) {
    ResizeForQATStrip(true);
    FData->FQATPlacedBelow = true;
  }
  QuickAccessOf(*this)->FollowPagerSize();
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
