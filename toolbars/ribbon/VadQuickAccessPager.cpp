// The pager's side of its quick access toolbar.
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
