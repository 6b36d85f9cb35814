// The pager's side of its quick access toolbar.
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"

namespace vad_toolbar {

bool TVadToolBarPager::QATShowsBelow() const {
  auto* Bar = dynamic_cast<TVadCustomQuickAccessToolBar*>(FData->FQuickAccessToolBar);
  return Bar && Bar->FullSize() && Bar->Visible();
}

void TVadToolBarPager::UpdateQAT() {
  if (auto* Bar = dynamic_cast<TVadCustomQuickAccessToolBar*>(FData->FQuickAccessToolBar)) Bar->Relayout();
}

}  // namespace vad_toolbar
