// The pager's branding picture is drawn by its active page; its option
// pictures by the toolbars on that page.
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/pager/VadPage.h"

namespace vad_toolbar {

void TVadToolBarPager::RepaintBranding() {
  if (TVadPage* page = ActivePage()) page->Invalidate();
}

void TVadToolBarPager::RepaintOptionPictures() {
  Invalidate();
  TVadPage* page = ActivePage();
  if (!page) return;
  page->Invalidate();
  for (int i = 0; i < page->ControlCount(); ++i) page->Controls(i)->Invalidate();
}

}  // namespace vad_toolbar
