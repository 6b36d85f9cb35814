// The pager's side of its quick access toolbar.
#include <utility>

#include "toolbars/ribbon/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadPagerInternal.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"

namespace vad_toolbar {

bool TVadToolBarPager::QATShowsBelow() const {
  auto* bar = dynamic_cast<TVadCustomQuickAccessToolBar*>(FData->FQuickAccessToolBar);
  return bar && bar->FullSize() && bar->Visible();
}

void TVadToolBarPager::UpdateQAT() {
  if (auto* bar = dynamic_cast<TVadCustomQuickAccessToolBar*>(FData->FQuickAccessToolBar)) bar->Relayout();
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

TVadQuickAccessToolBar* QuickAccessOf(const TVadToolBarPager& pager) {
  return dynamic_cast<TVadQuickAccessToolBar*>(pager.QuickAccessToolBar());
}

bool QuickAccessFullSize(const TVadToolBarPager& pager) {
  const TVadQuickAccessToolBar* bar = QuickAccessOf(pager);
  return bar && bar->FullSize();
}

// The bar takes the caption band's colour, in which the flat looks draw it.
void ToneQuickAccess(const TVadToolBarPager& pager, TColor color, const TColorTones& tones) {
  TVadQuickAccessToolBar* bar = QuickAccessOf(pager);
  if (!bar) return;
  bar->SetColor(color);
  bar->SetColorTones(tones);
}

}  // namespace vad_toolbar
