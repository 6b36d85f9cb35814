// Tab hints: a tab's own hint, or its caption when the tab is too narrow to
// show it whole.
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/painting/VadToolBarPaintText.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"

namespace vad_toolbar {

// Fills in the hint text for the tab noted in FHintPageIndex: the page's own hint comes first,
// then the caption if it does not fit. If neither applies, the text that came in is kept; with tab
// hints off it is cleared.
void TVadToolBarPager::PagerHintShow(THintInfo& info) {
  if (!FData->FShowTabHint) {
    info.HintStr.clear();
    return;
  }
  TVadPage* page = VadPages(FData->FHintPageIndex);
  if (!page) return;
  if (!page->TabHint().empty()) {
    info.HintStr = page->TabHint();
    return;
  }
  const bool grouped = PageTabGroup(FData->FHintPageIndex) >= 0;
  const int margins = grouped ? FData->FCurrentGroupTabLeftMargin + FData->FCurrentGroupTabRightMargin
                              : FData->FCurrentTabLeftMargin + FData->FCurrentTabRightMargin;
  TRect measured;
  DrawGlowText(MeasuringCanvas(), 0, TRect(0, 0, 1000, 100), page->Caption(), page->WideCaption(),
               TabAppearanceOf(FData->FHintPageIndex)->Font(), true, false, FData->FAntiAlias, false, clNone, false,
               measured);
  // Only a strictly wider caption counts: a tab of 80 with margins of 16 has room for 64, so a
  // caption of 70 becomes the hint and one of 64 does not.
  if (page->GetTabWidth() - margins < measured.Width()) info.HintStr = page->Caption();
}

}  // namespace vad_toolbar
