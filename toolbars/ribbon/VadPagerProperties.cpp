// The pager's plain properties, the change events of its owned records and
// its update bracket.
#include <cmath>

#include "platform/rtl/Conversions.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadPage.h"

namespace vad_toolbar {

void TVadToolBarPager::ConnectRecords() {
  // The handlers capture this pager, so the records must not raise a change after it is gone.
  FData->FTabSettings->OnChange = [this](TPersistent*) { TabSettingsChanged(); };
  FData->FTabSettings->OnGlassChange = [this](TPersistent*) {
    if (Designing() || LoadingState()) return;
    if (FData->FTabSettings->Glass() && FData->FIsAeroVista) FData->FTabBackGroundShaded = true;
    Invalidate();
  };
  FData->FCaption->OnChange = [this](TPersistent*) { CaptionChanged(); };
  FData->FTabGroups->OnChange = [this](TPersistent*) { Invalidate(); };
}

void TVadToolBarPager::TabSettingsChanged() {
  // The scaled margin is rounded to whole pixels: 5 at a factor of 1.25 is 6.25, so 6.
  FData->FDefTabMargin = static_cast<int>(std::nearbyint(FData->FTabSettings->StartMargin() * ToolBarDPI().Factor));
  if (FData->FTabSettings->Glass() && FData->FIsAeroVista) FData->FTabBackGroundShaded = true;
  ResizePages();
  ResetTabFitting();
  Invalidate();
  if (TVadPage* Page = ActivePage()) Page->Invalidate();
}

void TVadToolBarPager::CaptionChanged() {
  // Writing the height raises the caption's change event and so enters this method again. The
  // comparison in ForceCaptionHeight ends that, because the second pass finds the height already
  // right.
  ForceCaptionHeight();
  ResizePages();
  // The buttons are left alone until the properties are loaded; UpdateLayout calls Loaded in that
  // case.
  if (FData->FPropertiesLoaded) UpdateCaptionButtons(false);
  Invalidate();
}

void TVadToolBarPager::ForceCaptionHeight() {
  // The caption's setter notifies even unchanged, so only a differing height is written.
  if (!Designing() && FData->FCaption->Height() != ToolBarDPI().CaptionMetric)
    FData->FCaption->SetHeight(ToolBarDPI().CaptionMetric);
}

void TVadToolBarPager::ResizePages() {
  for (int I = 0; I < VadPageCount(); ++I) PositionPage(VadPages(I));
}

void TVadToolBarPager::SetAntiAlias(TAntiAlias Value) {
  FData->FAntiAlias = Value;
  Invalidate();
}

void TVadToolBarPager::SetCaptionButtons(TCaptionButtons Value) {
  if (FData->FCaptionButtons == Value) return;
  FData->FCaptionButtons = Value;
  UpdateCaptionButtons(true);
  Invalidate();
}

void TVadToolBarPager::SetImages(TCustomImageList* Value) {
  // The old list is released before the new one is registered. In the other order, assigning the
  // same list again would drop its notification.
  if (FData->FImages) FData->FImages->RemoveFreeNotification(this);
  FData->FImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TVadToolBarPager::SetDisabledImages(TCustomImageList* Value) {
  if (FData->FDisabledImages) FData->FDisabledImages->RemoveFreeNotification(this);
  FData->FDisabledImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

// The namespace qualifier selects the free function; without it the method would call itself.
void TVadToolBarPager::SetGlowSpeed(int Speed) { vad_toolbar::SetGlowSpeed(Speed); }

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
  // An EndUpdate without a matching start is ignored, so the count cannot fall below zero and
  // upset later brackets.
  if (FData->FUpdateCount == 0) return;
  // Brackets nest, and only the outermost end repaints: from a count of 2, the first call leaves 1
  // and does nothing more.
  if (--FData->FUpdateCount == 0) Invalidate();
}

}  // namespace vad_toolbar
