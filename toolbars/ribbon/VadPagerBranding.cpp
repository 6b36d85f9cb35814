// The pager's branding picture is drawn by its active page.
#include "toolbars/ribbon/VadToolBarPagerPrivate.h"
#include "toolbars/ribbon/VadPage.h"

namespace vad_toolbar {

void TVadToolBarPager::RepaintBranding() {
  if (TVadPage* page = ActivePage()) page->Invalidate();
}

}  // namespace vad_toolbar
