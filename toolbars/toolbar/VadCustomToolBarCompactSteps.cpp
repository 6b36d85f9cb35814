// The size steps of a ribbon toolbar's auto-sized glow buttons: three large
// buttons side by side become one column with small captions, such a column
// becomes image-only buttons, and back.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

// Every step tests its controls through here, so a button without AutoSize, or a control of
// another kind, is never resized and also breaks a run.
TVadCustomGlowButton* AutoSizedGlow(TControl* c) {
  auto* glow = dynamic_cast<TVadCustomGlowButton*>(c);
  return glow && glow->AutoSize() ? glow : nullptr;
}

// Relies on the size states comparing from small to large. A button whose minimum is bsLabel can
// leave bsLarge, but it fails the test for leaving bsLabel.
bool CanShrinkFrom(TControl* c, TButtonSizeState state) {
  const TVadCustomGlowButton* glow = AutoSizedGlow(c);
  return glow && glow->ButtonSizeState() == state && glow->MinButtonSizeState() < state;
}

bool CanGrowFrom(TControl* c, TButtonSizeState state) {
  const TVadCustomGlowButton* glow = AutoSizedGlow(c);
  return glow && glow->ButtonSizeState() == state && glow->MaxButtonSizeState() > state;
}

// The button's width in the state: taken at once when applied, since an
// auto-sized button would only resize at its next paint.
int SetOrMeasure(TVadCustomGlowButton& glow, TButtonSizeState state, bool apply) {
  int w = 0, h = 0;
  if (apply) glow.SetButtonSizeState(state);
  // When only measuring, the button keeps its state and bounds and OnSetButtonSize is not fired,
  // so a handler that changes the width can make the applied step differ from the measured one.
  glow.GetSizeForState(state, w, h);
  if (!apply) return w;
  Fire(glow.OnSetButtonSize, &glow, w, h);
  glow.SetBounds(glow.Left(), glow.Top(), w, h);
  return w;
}

// The run ending at `index` going towards the start: at most three controls
// that pass the test (and stand in the column of the last one when asked).
template <typename Test>
std::vector<TVadCustomGlowButton*> RunBackwards(const TList& list, int index, bool sameColumn, Test passes) {
  std::vector<TVadCustomGlowButton*> run;
  const int left = At(list, index)->Left();
  // The first control that fails ends the run, so it has no gaps. From index 5 with passing
  // buttons at 2 to 5, it holds 5, 4 and 3, in that order.
  for (int j = index; j >= 0 && run.size() < 3; --j) {
    TControl* c = At(list, j);
    if (!passes(c) || (sameColumn && c->Left() != left)) break;
    // The static cast relies on the test having accepted only glow buttons, as CanShrinkFrom and
    // CanGrowFrom do through AutoSizedGlow.
    run.push_back(static_cast<TVadCustomGlowButton*>(c));
  }
  return run;
}

// From the end towards the start, the first index whose control and the one
// before it both pass; -1 when none.
template <typename Test>
int FindPair(const TList& list, Test passes) {
  // A button with no passing neighbor starts no step, and a list of fewer than two controls gives
  // -1 without a test.
  for (int i = list.Count() - 1; i >= 1; --i)
    if (passes(At(list, i)) && passes(At(list, i - 1))) return i;
  return -1;
}

// Buttons side by side take up the sum of their widths and a column takes up its widest one, so a
// step picks the sum or the maximum for each side.
struct TRunWidths {
  int SumOld = 0, MaxOld = 0, SumNew = 0, MaxNew = 0;
};

TRunWidths ResizeRun(const std::vector<TVadCustomGlowButton*>& run, TButtonSizeState state, bool apply) {
  TRunWidths r;
  for (TVadCustomGlowButton* glow : run) {
    // The old width must be read before SetOrMeasure, which resizes the button when the step is
    // applied.
    r.SumOld += glow->Width();
    r.MaxOld = std::max(r.MaxOld, glow->Width());
    const int w = SetOrMeasure(*glow, state, apply);
    r.SumNew += w;
    r.MaxNew = std::max(r.MaxNew, w);
  }
  return r;
}

}  // namespace

namespace {

bool StepsAllowed(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  return f.FAutoPositionControls && f.FAutoSize && (toolBar.OnRibbonPage() || toolBar.InCompactWindow()) && !f.FCompact;
}

// Shrinking three large buttons of 40 to captions of 60, 70 and 50 turns a row of 120 into a
// column of 70 and yields 50; growing them back costs the same 50. The level reports the size
// reached: 1 for the column, 2 for large.
int StepLarge(TToolBarFields& f, int index, TButtonSizeState to, bool apply, int& level) {
  const bool shrink = to == bsLabel;
  const auto passes = [shrink](TControl* c) { return shrink ? CanShrinkFrom(c, bsLarge) : CanGrowFrom(c, bsLabel); };
  const TRunWidths r = ResizeRun(RunBackwards(*f.FSeqControlList, index, false, passes), to, apply);
  level = shrink ? 1 : 2;
  return shrink ? r.SumOld - r.MaxNew : r.SumNew - r.MaxOld;
}

// A column stays a column, so only its widest button counts: captions of 60, 70 and 50 that become
// images of 24 yield 70 - 24 = 46. Here the level is 0 for images and 1 for captions.
int StepColumn(TToolBarFields& f, int index, TButtonSizeState to, bool apply, int& level) {
  const bool shrink = to == bsGlyph;
  const auto passes = [shrink](TControl* c) { return shrink ? CanShrinkFrom(c, bsLabel) : CanGrowFrom(c, bsGlyph); };
  const TRunWidths r = ResizeRun(RunBackwards(*f.FSeqControlList, index, true, passes), to, apply);
  level = shrink ? 0 : 1;
  return shrink ? r.MaxOld - r.MaxNew : r.MaxNew - r.MaxOld;
}

// Returns -1 when no step is left.
int FindShrinkStep(TToolBarFields& f, bool apply, int& level) {
  const TList& l = *f.FSeqControlList;
  // Large buttons anywhere in the list go first; captions are given up only once no pair of large
  // ones can shrink.
  int i = FindPair(l, [](TControl* c) { return CanShrinkFrom(c, bsLarge); });
  // The absolute value keeps a step whose width change is negative apart from the -1 that means no
  // step was found.
  if (i >= 0) return std::abs(StepLarge(f, i, bsLabel, apply, level));
  i = FindPair(l, [](TControl* c) { return CanShrinkFrom(c, bsLabel); });
  if (i >= 0) return std::abs(StepColumn(f, i, bsGlyph, apply, level));
  return -1;
}

int FindGrowStep(TToolBarFields& f, bool apply, int& level) {
  const TList& l = *f.FSeqControlList;
  // The reverse order of shrinking: image-only columns get their captions back before any column
  // is spread into large buttons.
  int i = FindPair(l, [](TControl* c) { return CanGrowFrom(c, bsGlyph); });
  if (i >= 0) return std::abs(StepColumn(f, i, bsLabel, apply, level));
  i = FindPair(l, [](TControl* c) { return CanGrowFrom(c, bsLabel); });
  if (i >= 0) return std::abs(StepLarge(f, i, bsLarge, apply, level));
  return -1;
}

int SizeStep(TVadCustomToolBar& toolBar, TToolBarFields& f, bool shrink, bool apply, int& level) {
  if (!StepsAllowed(toolBar, f)) return 0;
  // The flags go back to their earlier values instead of to false, so a caller that had already
  // set them still finds them set.
  const bool savedPositioning = f.FInternalControlPositioning, savedUpdation = f.FInternalControlUpdation;
  f.FInternalControlPositioning = f.FInternalControlUpdation = true;
  // The list is sorted afresh for every step, because an applied step moves the buttons and the
  // runs depend on their order and left edges.
  toolBar.GetSortedControls(*f.FSeqControlList, true);
  const int result = shrink ? FindShrinkStep(f, apply, level) : FindGrowStep(f, apply, level);
  f.FInternalControlPositioning = savedPositioning;
  f.FInternalControlUpdation = savedUpdation;
  if (apply && result >= 0) toolBar.PositionControls(true);
  // Zero stands for a step that is not allowed, for none left and for one that changes no width;
  // ShrinkToSmallest and GrowToLargest stop on any of these.
  return std::max(result, 0);
}

}  // namespace

// With apply false this only tells the width the next step would free. When no step is found,
// level keeps the caller's value.
int TVadCustomToolBar::ShrinkStep(bool apply, int& level) { return SizeStep(*this, *FData, true, apply, level); }

int TVadCustomToolBar::GrowStep(bool apply, int& level) { return SizeStep(*this, *FData, false, apply, level); }

void TVadCustomToolBar::ShrinkToSmallest() {
  int level = 0;
  while (ShrinkStep(true, level) > 0) {
  }
}

void TVadCustomToolBar::GrowToLargest() {
  int level = 0;
  while (GrowStep(true, level) > 0) {
  }
}

void TVadCustomToolBar::GetLargeButtonHeight(TPersistent* sender, int& /*w*/, int& h) {
  auto* glow = dynamic_cast<TVadCustomGlowButton*>(sender);
  if (!glow || glow->ButtonSizeState() != bsLarge) return;
  // A compact toolbar counts as self-positioning if it was so before it became compact. With a
  // height of 90 and a caption of 17, a large button gets 90 - 22 = 68.
  if (FData->FAutoPositionControls || (FData->FCompact && FData->FOldAutoPosition))
    h = Height() - (FData->FCaptionHeight + 5);
}

}  // namespace vad_toolbar
