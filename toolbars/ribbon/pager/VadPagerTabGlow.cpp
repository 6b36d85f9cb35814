// The glow of a ribbon tab: a timer per page steps its hover or push level,
// and the pager repaints the tab, blending its colours by that level.
#include "platform/vcl/controls/Windowing.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"

namespace vad_toolbar {

namespace {
constexpr int kGlowTop = 100;
constexpr int kGlowHeld = 120;
}  // namespace

void StartTabGlow(TVadToolBarPager& pager, int pageIndex, int timeInc, TGlowState state) {
  TVadPage* page = pager.VadPages(pageIndex);
  if (!page) return;
  const int interval = pager.HasOfficeTones() ? 0 : GlowSpeed();
  page->StartGlow(interval, timeInc, state);
}

void TVadPage::StartGlow(int interval, int timeInc, TGlowState state) {
  if (!FTimer && interval > 0) {
    FRetiredTimer.reset();
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetInterval(interval);
    FTimer->OnTimer = [this](TPersistent*) { GlowTimerTick(); };
    FTimer->SetEnabled(true);
  }
  FTimeInc = timeInc;
  FGlowState = state;
}

// The timer may end from its own tick, so it is disabled and kept, not freed.
void TVadPage::FreeGlowTimer() {
  if (!FTimer) return;
  FTimer->SetEnabled(false);
  FRetiredTimer = std::move(FTimer);
}

void TVadPage::GlowTimerTick() {
  const int index = PageIndex();
  if (FGlowState == gsPush) {
    FStepPush += FTimeInc;
    if ((FTimeInc > 0 && FStepPush > kGlowTop) || (FTimeInc < 0 && FStepPush < 0)) {
      FreeGlowTimer();
      FGlowState = gsNone;
      FStepPush = 0;
    } else if (FVadToolBarPager) {
      FVadToolBarPager->InvalidateTab(-1);
    }
    return;
  }
  if (FGlowState != gsHover) return;
  FStepHover += FTimeInc;
  if (FTimeInc > 0 && FStepHover > kGlowTop) {
    FStepHover = kGlowHeld;
    FStepPush = 0;
    if (!FVadToolBarPager) return;
    POINT cursor{};
    GetCursorPos(cursor);
    const TPoint at = FVadToolBarPager->ScreenToClient(TPoint{cursor.x, cursor.y});
    if (!FVadToolBarPager->TabRect(index).Contains(at)) {
      // The mouse left without the pager noticing: the glow fades out.
      FTimeInc = -20;
      FVadToolBarPager->SetHotPageIndex(-1);
    }
    return;
  }
  if (FTimeInc < 0 && FStepHover < 0) {
    FreeGlowTimer();
    FGlowState = gsNone;
    if (FVadToolBarPager) FVadToolBarPager->InvalidateTab(-1);
    FStepPush = 0;
    FStepHover = -20;
    return;
  }
  if (FVadToolBarPager) FVadToolBarPager->InvalidateTab(-1);
}

}  // namespace vad_toolbar
