// The pager's plain properties, the change events of its owned records and
// its update bracket.
#include <cmath>

#include "platform/rtl/Conversions.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"

namespace vad_toolbar {

// Turns changes to the pager's settings into new layout and repainting. The owned records report
// through events hooked up once here; their handlers refit pages, tabs and caption buttons before
// they invalidate. The hooks capture the pager itself, so the records must not fire after it is
// gone. Repaints asked for inside an update bracket are skipped by PaintPager, and closing the
// outermost bracket asks for a fresh one.
void TVadToolBarPager::ConnectRecords() {
  FData->FTabSettings->OnChange = [this](TPersistent*) { TabSettingsChanged(); };
  FData->FTabSettings->OnGlassChange = [this](TPersistent*) {
    if (Designing() || LoadingState()) return;
    // The flag is only raised, not lowered when glass goes off; DrawTabRow tests the glass setting
    // as well.
    if (FData->FTabSettings->Glass() && FData->FIsAeroVista) FData->FTabBackGroundShaded = true;
    Invalidate();
  };
  FData->FCaption->OnChange = [this](TPersistent*) { CaptionChanged(); };
  FData->FTabGroups->OnChange = [this](TPersistent*) { Invalidate(); };
}

void TVadToolBarPager::TabSettingsChanged() {
  // The margin is rounded to whole pixels: 6 at a factor of 1.25 gives 7.5 and so 8.
  FData->FDefTabMargin = static_cast<int>(std::nearbyint(FData->FTabSettings->StartMargin() * ToolBarDPI().Factor));
  if (FData->FTabSettings->Glass() && FData->FIsAeroVista) FData->FTabBackGroundShaded = true;
  ResizePages();
  ResetTabFitting();
  Invalidate();
  if (TVadPage* page = ActivePage()) page->Invalidate();
}

void TVadToolBarPager::CaptionChanged() {
  // Writing the height raises OnChange and enters this method again. The nested call finds the
  // height already equal and writes nothing, which ends the recursion.
  ForceCaptionHeight();
  ResizePages();
  if (FData->FPropertiesLoaded) UpdateCaptionButtons(false);
  Invalidate();
}

void TVadToolBarPager::ForceCaptionHeight() {
  // The caption's setter notifies even unchanged, so only a differing height is written.
  if (!Designing() && FData->FCaption->Height() != ToolBarDPI().CaptionMetric)
    FData->FCaption->SetHeight(ToolBarDPI().CaptionMetric);
}

void TVadToolBarPager::ResizePages() {
  for (int i = 0; i < VadPageCount(); ++i) PositionPage(VadPages(i));
}

void TVadToolBarPager::SetAntiAlias(TAntiAlias value) {
  FData->FAntiAlias = value;
  Invalidate();
}

void TVadToolBarPager::SetCaptionButtons(TCaptionButtons value) {
  if (FData->FCaptionButtons == value) return;
  FData->FCaptionButtons = value;
  UpdateCaptionButtons(true);
  Invalidate();
}

void TVadToolBarPager::SetImages(TCustomImageList* value) {
  // The old list is let go before the new one is registered, so assigning the same list again
  // still ends with the notification in place.
  if (FData->FImages) FData->FImages->RemoveFreeNotification(this);
  FData->FImages = value;
  if (value) value->FreeNotification(this);
  Invalidate();
}

void TVadToolBarPager::SetDisabledImages(TCustomImageList* value) {
  if (FData->FDisabledImages) FData->FDisabledImages->RemoveFreeNotification(this);
  FData->FDisabledImages = value;
  if (value) value->FreeNotification(this);
  Invalidate();
}

// The qualifier reaches the namespace's function; without it the method would call itself
// endlessly. No pager is passed, so the speed is not kept per pager.
void TVadToolBarPager::SetGlowSpeed(int speed) { vad_toolbar::SetGlowSpeed(speed); }

void TVadToolBarPager::UpdateLayout() {
  if (FData->FPropertiesLoaded) {
    UpdateCaptionButtons(true);
    LayoutTabs();
    ResetTabScroller();
  } else {
    Loaded();
  }
}

void TVadToolBarPager::EndUpdate() {
  // A surplus call is ignored, which keeps the count from going below zero and blocking later
  // paints.
  if (FData->FUpdateCount == 0) return;
  if (--FData->FUpdateCount == 0) Invalidate();
}

}  // namespace vad_toolbar
