// Scrolling a ribbon page's toolbars when even compacted they do not fit:
// the scroller counts screens of toolbars, and two arrows at the page's ends
// shift the toolbars one screen at a time.
#include <algorithm>
#include <vector>

#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/ribbon/parts/VadPageScrollButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {
// Pixels kept before the first toolbar, between neighbours and, when scrolled right, after the
// last.
constexpr int kGap = 3;
constexpr int kShiftStep = 5;
}  // namespace

// Walks from the toolbar at index to either end, adding widths and gaps until the page is full. On
// a page 210 wide with toolbars of 100, the right edges come to 103 and 206, the third would reach
// 309, so the result is 2. It is 0 for a bad index or a first toolbar that is too wide.
int TVadPage::CountFittingToolBars(int index, bool forward) const {
  const std::vector<TVadToolBar*> bars = VisibleToolBarList();
  if (index < 0 || index >= static_cast<int>(bars.size())) return 0;
  int x = kGap, count = 0;
  for (int i = index; i >= 0 && i < static_cast<int>(bars.size()); i += forward ? 1 : -1) {
    if (!bars[i]->Visible()) continue;
    x += bars[i]->Width();
    if (x >= Width()) break;
    x += kGap;
    ++count;
  }
  return count;
}

int TVadPage::VisibleToolBarCount() const {
  int count = 0;
  for (int i = 0; i < VadToolBarCount(); ++i) count += VadToolBars(i)->Visible() ? 1 : 0;
  return count;
}

// Hidden toolbars don't count, so a page showing none passes as compact.
bool TVadPage::AllToolBarsCompact() const {
  for (int i = 0; i < VadToolBarCount(); ++i)
    if (VadToolBars(i)->Visible() && !VadToolBars(i)->IsCompact()) return false;
  return true;
}

void TVadPage::UpdateToolBarScroller() {
  if (ComponentState().Contains(csDesigning)) return;
  const int visible = VisibleToolBarCount();
  int max = 0;
  // Scrolling waits until no visible toolbar is left to compact. Counting at least 1 keeps a lone
  // toolbar wider than the page from asking for a scroll.
  if (std::max(CountFittingToolBars(0, true), 1) < visible && AllToolBarsCompact()) {
    // Screens of toolbars, each starting where the one before ended.
    int start = 0, sum = 0;
    // With five visible toolbars, two to a screen, sum runs 2, 4, 5 and max ends at 2: positions 0
    // to 2 for three screens.
    for (int i = 0; i < VadToolBarCount(); ++i) {
      const int n = std::max(CountFittingToolBars(start, true), 1);
      sum += n;
      if (sum >= visible) break;
      start += n;
      ++max;
    }
  }
  FToolBarScroller->SetMax(max);
  FToolBarScroller->SetPosition(std::min(FToolBarScroller->Position(), max));
  UpdateScrollArrow(FLeftScrollBtn, FToolBarScroller->CanGoBack(), true);
  UpdateScrollArrow(FRightScrollBtn, FToolBarScroller->CanGoForward(), false);
}

// An arrow is created the first time it is needed and afterwards only hidden; the reference lets
// the new button land in the page's own field.
void TVadPage::UpdateScrollArrow(TVadPageScrollButton*& button, bool show, bool left) {
  if (!show) {
    if (button) button->SetVisible(false);
    return;
  }
  if (!button) {
    button = new TVadPageScrollButton(this);
    button->SetParent(this);
    button->SetAlign(left ? alLeft : alRight);
    button->SetWidth(DPIScaled(12));
    button->SetButtonPosition(left ? bpLeft : bpRight);
    button->SetScrollArrow(left ? saLeft : saRight);
    button->OnClick = [this, left](TPersistent*) { ScrollToolBars(left ? -1 : 1); };
  }
  button->SetVisible(true);
  // Set at each showing, so an arrow made under an earlier styler follows the current one.
  if (FVadToolBarPager && FVadToolBarPager->CurrentStyler())
    button->SetAppearance(FVadToolBarPager->CurrentStyler()->CompactGlowButtonAppearance());
}

// Returns the screens really moved, negative to the left, 0 at an end. The position is set before
// the toolbars shift because ScrollToToolBar refreshes the arrows from it.
int TVadPage::ScrollToolBars(int steps) {
  TVTBTabScroller& s = *FToolBarScroller;
  int moved = 0;
  if (steps < 0) {
    moved = std::min(-steps, s.Position() - s.Min());
    if (!s.CanGoBack() || moved <= 0 || FLeftVTBIndex <= 0) return 0;
    s.SetPosition(s.Position() - moved);
    int index = FLeftVTBIndex;
    for (int i = 0; i < moved && index > 0; ++i) index -= CountFittingToolBars(FLeftVTBIndex - 1, false);
    // Past the first toolbar is the first toolbar.
    ScrollToToolBar(std::max(index, 0));
    moved = -moved;
  } else {
    moved = std::min(steps, s.Max() - s.Position());
    if (!s.CanGoForward() || moved <= 0) return 0;
    s.SetPosition(s.Position() + moved);
    const int count = static_cast<int>(VisibleToolBarList().size());
    int index = FLeftVTBIndex;
    for (int i = 0; i < moved && index < count; ++i) index += CountFittingToolBars(FLeftVTBIndex, true);
    // An empty list gives -1 here, which ScrollToToolBar turns away.
    ScrollToToolBar(std::min(index, count - 1));
  }
  for (TVadPageScrollButton* arrow : {FLeftScrollBtn, FRightScrollBtn})
    if (arrow) arrow->Invalidate();
  return moved;
}

// One delta for all keeps the gaps and the Left order that VisibleToolBarList sorts by, so indexes
// stay valid.
void TVadPage::ShiftToolBars(const std::vector<TVadToolBar*>& bars, int delta) {
  for (TVadToolBar* bar : bars) bar->SetBounds(bar->Left() + delta, bar->Top(), bar->Width(), bar->Height());
}

// Shifts left until the target stands at the gap or the last toolbar's right edge meets the page's
// right gap. The final step is cut to fit: a target at 7 moves 4, not 5, and stops at 3.
void TVadPage::ScrollRightTo(const std::vector<TVadToolBar*>& bars, int index) {
  const TVadToolBar* last = bars.back();
  const TVadToolBar* target = bars[index];
  for (bool done = false; !done;) {
    int step = kShiftStep;
    const int lastRight = last->Left() + last->Width();
    if (lastRight - step + kGap <= Width() - kGap) {
      step = lastRight - (Width() - kGap);
      done = true;
    }
    if (target->Left() - step <= kGap) {
      step = std::min(step, target->Left() - kGap);
      done = true;
    }
    if (step > 0) ShiftToolBars(bars, -step);
  }
}

void TVadPage::ScrollLeftTo(const std::vector<TVadToolBar*>& bars, int index) {
  const TVadToolBar* first = bars.front();
  const TVadToolBar* target = bars[index];
  for (bool done = false; !done;) {
    int step = kShiftStep;
    // A target at -4 would pass 0 with a full step, so it moves 7 and lands at 3.
    if (target->Left() + step >= 0) {
      step = kGap - target->Left();
      done = true;
    }
    if (first->Left() + step >= 0) {
      step = std::min(step, kGap - first->Left());
      done = true;
    }
    if (step > 0) ShiftToolBars(bars, step);
  }
}

void TVadPage::ScrollToToolBar(int index) {
  const std::vector<TVadToolBar*> bars = VisibleToolBarList();
  if (index < 0 || index >= static_cast<int>(bars.size()) || FUpdatingVTBPosition) return;
  // While set, UpdateToolBarPositions returns at once; otherwise the first shifted toolbar would
  // have the page lay them all out from the left again.
  FUpdatingVTBPosition = true;
  if (index > FLeftVTBIndex) {
    // Steps back while an earlier start shows more toolbars, so the last screen is filled: of
    // five, two to a screen, index 4 becomes 3.
    for (int i = 0; i < static_cast<int>(bars.size()) && index > 0 &&
                    CountFittingToolBars(index - 1, true) > CountFittingToolBars(index, true);
         ++i)
      --index;
    if (index > FLeftVTBIndex) ScrollRightTo(bars, index);
  } else if (index < FLeftVTBIndex) {
    ScrollLeftTo(bars, index);
  }
  FLeftVTBIndex = index;
  // The arrows show and hide while the toolbars keep their scrolled places.
  UpdateToolBarScroller();
  FUpdatingVTBPosition = false;
}

// Resets only the counters; the toolbars return to the left through UpdateToolBarPositions.
void TVadPage::ResetToolBarScroll() {
  FLeftVTBIndex = 0;
  FToolBarScroller->SetPosition(0);
  FToolBarScroller->SetMin(0);
  FToolBarScroller->SetMax(0);
  UpdateToolBarScroller();
}

}  // namespace vad_toolbar
