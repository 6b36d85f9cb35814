// The pager's plain properties, the change events of its owned records and
// its update bracket.
#include <cmath>

#include "platform/rtl/Conversions.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "toolbars/base/VadToolBarUtils.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadPage.h"

namespace vad_toolbar {

void TVadToolBarPager::ConnectRecords() {
  FTabSettings->OnChange = [this](TPersistent*) { TabSettingsChanged(); };
  FTabSettings->OnGlassChange = [this](TPersistent*) {
    if (Designing() || LoadingState()) return;
    if (FTabSettings->Glass() && FIsAeroVista) FTabBackGroundShaded = true;
    Invalidate();
  };
  FCaption->OnChange = [this](TPersistent*) { CaptionChanged(); };
  FTabGroups->OnChange = [this](TPersistent*) { Invalidate(); };
}

void TVadToolBarPager::TabSettingsChanged() {
  FDefTabMargin = static_cast<int>(std::nearbyint(FTabSettings->StartMargin() * ToolBarDPI().Factor));
  if (FTabSettings->Glass() && FIsAeroVista) FTabBackGroundShaded = true;
  ResizePages();
  ResetTabFitting();
  Invalidate();
  if (TVadPage* Page = ActivePage()) Page->Invalidate();
}

void TVadToolBarPager::CaptionChanged() {
  ForceCaptionHeight();
  ResizePages();
  if (FPropertiesLoaded) UpdateCaptionButtons(false);
  Invalidate();
}

void TVadToolBarPager::ForceCaptionHeight() {
  // The caption's setter notifies even unchanged, so only a differing height is written.
  if (!Designing() && FCaption->Height() != ToolBarDPI().CaptionMetric) FCaption->SetHeight(ToolBarDPI().CaptionMetric);
}

void TVadToolBarPager::ResizePages() {
  for (int I = 0; I < VadPageCount(); ++I) PositionPage(VadPages(I));
}

void TVadToolBarPager::SetAntiAlias(TAntiAlias Value) {
  FAntiAlias = Value;
  Invalidate();
}

void TVadToolBarPager::SetCaptionButtons(TCaptionButtons Value) {
  if (FCaptionButtons == Value) return;
  FCaptionButtons = Value;
  UpdateCaptionButtons(true);
  Invalidate();
}

void TVadToolBarPager::SetImages(TCustomImageList* Value) {
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TVadToolBarPager::SetDisabledImages(TCustomImageList* Value) {
  if (FDisabledImages) FDisabledImages->RemoveFreeNotification(this);
  FDisabledImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TVadToolBarPager::SetGlowSpeed(int Speed) { vad_toolbar::SetGlowSpeed(Speed); }

void TVadToolBarPager::UpdateLayout() {
  if (FPropertiesLoaded) {
    UpdateCaptionButtons(true);
    LayoutTabs();
    ResetTabScroller();
  } else {
    Loaded();
  }
}

void TVadToolBarPager::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) Invalidate();
}

}  // namespace vad_toolbar
