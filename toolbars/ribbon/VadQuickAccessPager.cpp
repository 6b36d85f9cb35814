// The pager's side of its quick access toolbar.
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"

namespace vad_toolbar {

bool TVadToolBarPager::QATShowsBelow() const {
  auto* bar = dynamic_cast<TVadCustomQuickAccessToolBar*>(FData->FQuickAccessToolBar);
  return bar && bar->FullSize() && bar->Visible();
}

void TVadToolBarPager::UpdateQAT() {
  if (auto* bar = dynamic_cast<TVadCustomQuickAccessToolBar*>(FData->FQuickAccessToolBar)) bar->Relayout();
}

}  // namespace vad_toolbar
