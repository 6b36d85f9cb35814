// The ribbon's painting order: background picture, tab row, scroll arrows,
// page shadow and the ribbon form's corners.
#include "toolbars/ribbon/VadPage.h"

namespace vad_toolbar {

TCustomTabAppearance* TVadToolBarPager::TabAppearanceInForce() const {
  if (FTabAppearance && FItones) return FTabAppearance;
  return CurrentStyler()->TabAppearance();
}

void TVadToolBarPager::PaintPager() {
  if (FUpdateCount > 0) return;
  TCustomControl::Paint();
}

}  // namespace vad_toolbar
