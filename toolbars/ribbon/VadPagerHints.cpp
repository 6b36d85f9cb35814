// Tab hints: a tab's own hint, or its caption when the tab is too narrow to
// show it whole.
#include "toolbarbase/VadToolBarPager.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/painting/VadToolBarPaintText.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPagerInternal.h"

namespace vad_toolbar {

void TVadToolBarPager::PagerHintShow(THintInfo& Info) {
  if (!FData->FShowTabHint) {
    Info.HintStr.clear();
    return;
  }
  TVadPage* Page = VadPages(FData->FHintPageIndex);
  // With no such page, HintStr keeps the text it came in with, as it also does when the caption
  // fits.
  if (!Page) return;
  if (!Page->TabHint().empty()) {
    Info.HintStr = Page->TabHint();
    return;
  }
  const bool Grouped = PageTabGroup(FData->FHintPageIndex) >= 0;
  // Tabs in a group have margins of their own, so the room for the caption depends on the group.
  const int Margins = Grouped ? FData->FCurrentGroupTabLeftMargin + FData->FCurrentGroupTabRightMargin
                              : FData->FCurrentTabLeftMargin + FData->FCurrentTabRightMargin;
  TRect Measured;
  // Called for Measured, using the tab's own font so that the width matches what the tab shows.
  DrawGlowText(MeasuringCanvas(), 0, TRect(0, 0, 1000, 100), Page->Caption(), Page->WideCaption(),
               TabAppearanceOf(FData->FHintPageIndex)->Font(), true, false, FData->FAntiAlias, false, clNone, false,
               Measured);
  // A tab 80 wide with margins of 8 + 8 leaves 64, so a caption measuring 70 becomes the hint and
  // one measuring 64 does not.
  if (Page->GetTabWidth() - Margins < Measured.Width()) Info.HintStr = Page->Caption();
}

}  // namespace vad_toolbar
