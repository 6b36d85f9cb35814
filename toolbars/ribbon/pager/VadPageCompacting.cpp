// A ribbon page's auto compacting: as the page's width changes, the
// toolbars' auto-sized glow buttons step through their size states and whole
// toolbars collapse into compact buttons, and come back as room returns.
#include <algorithm>
#include <vector>

#include "platform/rtl/Guard.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/Messages.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

// A measured size step of one toolbar.
struct TStepChoice {
  TVadToolBar* Bar = nullptr;
  int Size = 0;
  int Level = 0;
};

// A shrink prefers large-to-label steps (level 1) over label-to-image ones (0).
bool BetterShrink(const TStepChoice& probe, const TStepChoice& choice, int need, bool countNeed) {
  if (!choice.Bar) return true;
  if (probe.Level == choice.Level) return probe.Size < choice.Size || (countNeed && choice.Size < need);
  return probe.Level == 1 && choice.Level == 0;
}

// A grow prefers image-to-label steps (level 1) over label-to-large ones (2).
bool BetterGrow(const TStepChoice& probe, const TStepChoice& choice) {
  if (!choice.Bar) return true;
  if (probe.Level == choice.Level) return probe.Size > choice.Size;
  return probe.Level == 1 && choice.Level == 2;
}

TStepChoice Probe(TVadToolBar* bar, bool shrink) {
  TStepChoice result{bar};
  result.Size = shrink ? bar->MeasureShrinkStep(result.Level) : bar->MeasureGrowStep(result.Level);
  return result;
}

void Apply(const TStepChoice& choice, bool shrink) {
  int level = 0;
  if (shrink) choice.Bar->ShrinkStep(true, level);
  else choice.Bar->GrowStep(true, level);
}

// Each applied step changes the free width; the cap only guards against a
// toolbar that reports a step it does not take.
constexpr int kMaxPasses = 1000;

}  // namespace

std::vector<TVadToolBar*> TVadPage::VisibleToolBarList() const {
  const bool designing = ComponentState().Contains(csDesigning);
  std::vector<TVadToolBar*> sorted;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* bar = dynamic_cast<TVadToolBar*>(Controls(i));
    if (!bar || (!bar->Visible() && !designing)) continue;
    auto at = std::find_if(sorted.begin(), sorted.end(), [&](TVadToolBar* t) { return t->Left() > bar->Left(); });
    sorted.insert(at, bar);
  }
  return sorted;
}

namespace {

int FreeWidth(const TControl& page, const std::vector<TVadToolBar*>& bars) {
  const TVadToolBar* last = bars.back();
  return page.Width() - (last->Left() + last->Width()) - 2;
}

// A toolbar the passes may step or compact; `needWidth`: a placed one (the
// passes after a change of width).
bool IsCandidate(TVadToolBar* bar, bool designing, bool needWidth) {
  const bool shown = designing || (bar->Visible() && (!needWidth || bar->Width() > 0));
  return shown && !bar->IsCompact() && bar->PropertiesLoaded();
}

}  // namespace

bool TVadPage::CompactingAllowed() const {
  if (ComponentState().Contains(csDesigning)) return false;
  return !FVadToolBarPager || FVadToolBarPager->AutoCompactToolBars();
}

int TVadPage::PageInsetOfPager() const { return FVadToolBarPager ? FVadToolBarPager->PageInset() : 0; }

// A compact toolbar comes back once the free width covers the clone's width
// plus the pager's inset, so a widening brings the toolbars back one by one.
// That width only estimates the room the toolbar takes: it is expanded and
// measured, and compacted again unless it fits, so a pass never overflows.
bool TVadPage::ExpandFirstCompact(const std::vector<TVadToolBar*>& bars, int free, bool needWidth, bool& expanded) {
  const bool designing = ComponentState().Contains(csDesigning);
  for (TVadToolBar* bar : bars) {
    const bool shown = designing || (bar->Visible() && (!needWidth || bar->Width() > 0));
    if (!shown || !bar->IsCompact() || !bar->CanAutoCompact()) continue;
    const int room = bar->GetExpandedWidth() - bar->GetCompactWidth() + PageInsetOfPager();
    expanded = free >= room && ExpandIfItFits(*bar);
    return true;
  }
  return false;
}

bool TVadPage::ExpandIfItFits(TVadToolBar& bar) {
  bar.SetCompactState(false);
  if (bar.IsCompact()) return false;
  UpdateToolBarPositions();
  if (FreeWidth(*this, VisibleToolBarList()) > 0) return true;
  bar.SetCompactState(true);
  UpdateToolBarPositions();
  return false;
}

namespace {

// Shrink probes from the last candidate to the first.
TStepChoice ChooseShrink(const std::vector<TVadToolBar*>& bars, bool designing, bool needWidth, int need,
                         bool countNeed) {
  TStepChoice choice;
  for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
    if (!IsCandidate(*it, designing, needWidth)) continue;
    const TStepChoice p = Probe(*it, true);
    if (p.Size > 0 && BetterShrink(p, choice, need, countNeed)) choice = p;
  }
  return choice;
}

// Compacts the last candidate; false without one or when it stays expanded.
bool CompactLast(const std::vector<TVadToolBar*>& bars, bool designing, bool needWidth, bool smallest) {
  auto last =
      std::find_if(bars.rbegin(), bars.rend(), [&](TVadToolBar* b) { return IsCandidate(b, designing, needWidth); });
  if (last == bars.rend()) return false;
  (*last)->SetCompactState(true);
  if (smallest) (*last)->SetCompactSmallest(true);
  return (*last)->IsCompact();
}

}  // namespace

bool TVadPage::StartPass(std::vector<TVadToolBar*>& bars, int& free) {
  if (!CompactingAllowed()) return false;
  UpdateToolBarPositions();
  bars = VisibleToolBarList();
  if (bars.empty()) return false;
  free = FreeWidth(*this, bars);
  return true;
}

void TVadPage::RunPasses(bool (TVadPage::*pass)()) {
  if (FFitting) return;
  FFitting = true;
  for (int i = 0; i < kMaxPasses && (this->*pass)(); ++i) {
  }
  FFitting = false;
}

// An auto-sized glow button takes its size when it first paints; painted before
// the page, the buttons have their real sizes when the toolbars are fitted.
void TVadPage::FitToButtonSizes() {
  for (int i = 0; i < VadToolBarCount(); ++i) {
    TVadToolBar* toolBar = VadToolBars(i);
    for (int c = 0; c < toolBar->ControlCount(); ++c)
      if (auto* button = dynamic_cast<TVadCustomGlowButton*>(toolBar->Controls(c)); button && button->AutoSize())
        button->Repaint();
  }
  UpdateAllToolBars();
}

void TVadPage::UpdateAllToolBars() { RunPasses(&TVadPage::AutoCompactPass); }
void TVadPage::GrowToolBars() { RunPasses(&TVadPage::GrowPass); }
void TVadPage::ShrinkToolBars() { RunPasses(&TVadPage::ShrinkPass); }

bool TVadPage::AutoCompactPass() {
  std::vector<TVadToolBar*> bars;
  int free = 0;
  if (!StartPass(bars, free)) return false;
  const bool designing = ComponentState().Contains(csDesigning);
  if (free <= 0) {
    const TStepChoice choice = ChooseShrink(bars, designing, false, -free, true);
    if (choice.Bar) {
      Apply(choice, true);
      return true;
    }
    return -free > 0 && CompactLast(bars, designing, false, false);
  }
  bool expanded = false;
  if (ExpandFirstCompact(bars, free, false, expanded)) return expanded;
  TStepChoice choice;
  for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
    if (!IsCandidate(*it, designing, false)) continue;
    const TStepChoice p = Probe(*it, false);
    if (p.Size > 0 && p.Size < free && BetterGrow(p, choice)) choice = p;
  }
  if (!choice.Bar) return false;
  Apply(choice, false);
  return free - choice.Size > 0;
}

bool TVadPage::GrowPass() {
  std::vector<TVadToolBar*> bars;
  int free = 0;
  if (!StartPass(bars, free) || free <= 0) return false;
  bool expanded = false;
  if (ExpandFirstCompact(bars, free, true, expanded)) return expanded;
  const bool designing = ComponentState().Contains(csDesigning);
  TStepChoice choice;
  for (TVadToolBar* bar : bars) {
    if (!IsCandidate(bar, designing, true)) continue;
    const TStepChoice p = Probe(bar, false);
    if (p.Size > 0 && BetterGrow(p, choice)) choice = p;
  }
  if (!choice.Bar || choice.Size >= free) return false;
  Apply(choice, false);
  return free - choice.Size > 0;
}

bool TVadPage::ShrinkPass() {
  std::vector<TVadToolBar*> bars;
  int free = 0;
  if (!StartPass(bars, free) || free > 0) return false;
  const bool designing = ComponentState().Contains(csDesigning);
  const TStepChoice choice = ChooseShrink(bars, designing, true, 0, false);
  if (choice.Bar) Apply(choice, true);
  if (-free - choice.Size <= 0) return false;
  return choice.Bar || CompactLast(bars, designing, true, true);
}

void TVadPage::WidthChanged() {
  if (Width() < FOldWidth) ShrinkToolBars();
  else GrowToolBars();
  ResetToolBarScroll();
}

void TVadPage::HideCompactWindows() {
  const auto state = ComponentState();
  if (state.Contains(csDesigning) || state.Contains(csLoading) || !Visible()) return;
  for (int i = 0; i < VadToolBarCount(); ++i) VadToolBars(i)->HideCompactWindow();
}

TVadGlowButton* TVadPage::FindCompactButton(HWND handle) const {
  if (ComponentState().Contains(csDesigning)) return nullptr;
  for (int i = 0; i < VadToolBarCount(); ++i) {
    TVadGlowButton* button = VadToolBars(i)->CompactButton();
    if (VadToolBars(i)->IsCompact() && button && button->HandleAllocated() && button->Handle() == handle) return button;
  }
  return nullptr;
}

TVadToolBar* TVadPage::FirstToolBar(bool visibleOnly) const {
  for (int i = 0; i < VadToolBarCount(); ++i)
    if (!visibleOnly || VadToolBars(i)->Visible()) return VadToolBars(i);
  return nullptr;
}

IVadCompactPager* TVadPage::CompactPager() const { return FVadToolBarPager ? const_cast<TVadPage*>(this) : nullptr; }

void TVadPage::SetLastDroppedCompactBtn(TVadGlowButton* button) {
  if (FVadToolBarPager) FVadToolBarPager->CompactButtonDropped(button);
}

void TVadPage::FocusCompactButtonUnderMouse() {
  if (FVadToolBarPager) FVadToolBarPager->FocusCompactButtonUnderMouse();
}

void TVadToolBarPager::CompactButtonDropped(TControl* button) { FData->FDroppedCompactButton = button; }

void TVadToolBarPager::FocusCompactButtonUnderMouse() {
  if (Designing() || !ActivePage() || FData->FChangeByKeyPress) {
    FData->FChangeByKeyPress = false;
    FData->FDroppedCompactButton = nullptr;
    return;
  }
  POINT cursor{};
  GetCursorPos(cursor);
  TVadGlowButton* button = ActivePage()->FindCompactButton(WindowFromPoint(cursor));
  if (!button || button == FData->FDroppedCompactButton) return;
  // The focus change runs OnExit and OnEnter, which may free the button, its toolbar or the form.
  const TGuard<TVadGlowButton> focused(button);
  button->SetFocus();
  if (!focused) return;
  button->Invalidate();
  button->PerformClick();
}

}  // namespace vad_toolbar
