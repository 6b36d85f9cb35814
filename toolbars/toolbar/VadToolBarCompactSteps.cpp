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

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

// Gives nullptr for other controls and for glow buttons of fixed size, which keeps both out of
// every step.
TVadCustomGlowButton* AutoSizedGlow(TControl* C) {
  auto* Glow = dynamic_cast<TVadCustomGlowButton*>(C);
  return Glow && Glow->AutoSize() ? Glow : nullptr;
}

bool CanShrinkFrom(TControl* C, TButtonSizeState State) {
  const TVadCustomGlowButton* Glow = AutoSizedGlow(C);
  // The comparison relies on the states being ordered from small to large: a button may shrink
  // only if its minimum lies below its present state.
  return Glow && Glow->ButtonSizeState() == State && Glow->MinButtonSizeState() < State;
}

bool CanGrowFrom(TControl* C, TButtonSizeState State) {
  const TVadCustomGlowButton* Glow = AutoSizedGlow(C);
  return Glow && Glow->ButtonSizeState() == State && Glow->MaxButtonSizeState() > State;
}

// The button's width in the state: taken at once when applied, since an
// auto-sized button would only resize at its next paint.
int SetOrMeasure(TVadCustomGlowButton& Glow, TButtonSizeState State, bool Apply) {
  int W = 0, H = 0;
  if (Apply) Glow.SetButtonSizeState(State);
  Glow.GetSizeForState(State, W, H);
  if (!Apply) return W;
  // Only an applied step goes through the handler, so a measured width is the plain one from
  // GetSizeForState.
  if (Glow.OnSetButtonSize) Glow.OnSetButtonSize(&Glow, W, H);
  Glow.SetBounds(Glow.Left(), Glow.Top(), W, H);
  return W;
}

// The run ending at Index going towards the start: at most three controls
// that pass the test (and stand in the column of the last one when asked).
template <typename Test>
std::vector<TVadCustomGlowButton*> RunBackwards(const TList& List, int Index, bool SameColumn, Test Passes) {
  std::vector<TVadCustomGlowButton*> Run;
  // The run starts at the control at Index, and its left edge defines the column. If the neighbour
  // found with it stands elsewhere, the run holds that one button.
  const int Left = At(List, Index)->Left();
  for (int J = Index; J >= 0 && Run.size() < 3; --J) {
    TControl* C = At(List, J);
    if (!Passes(C) || (SameColumn && C->Left() != Left)) break;
    // The cast holds because the tests passed in accept nothing but auto-sized glow buttons.
    Run.push_back(static_cast<TVadCustomGlowButton*>(C));
  }
  return Run;
}

// From the end towards the start, the first index whose control and the one
// before it both pass; -1 when none.
template <typename Test>
int FindPair(const TList& List, Test Passes) {
  // Stops at 1 because each check looks one back, so a list of one or none gives -1. If controls
  // 0, 1 and 3 pass and 2 does not, the result is 1.
  for (int I = List.Count() - 1; I >= 1; --I)
    if (Passes(At(List, I)) && Passes(At(List, I - 1))) return I;
  return -1;
}

// Sums are the width of buttons standing side by side, maxima the width of the same buttons in a
// column.
struct TRunWidths {
  int SumOld = 0, MaxOld = 0, SumNew = 0, MaxNew = 0;
};

TRunWidths ResizeRun(const std::vector<TVadCustomGlowButton*>& Run, TButtonSizeState State, bool Apply) {
  TRunWidths R;
  for (TVadCustomGlowButton* Glow : Run) {
    // The old width must be read first, because an applied step resizes the button.
    R.SumOld += Glow->Width();
    R.MaxOld = std::max(R.MaxOld, Glow->Width());
    const int W = SetOrMeasure(*Glow, State, Apply);
    R.SumNew += W;
    R.MaxNew = std::max(R.MaxNew, W);
  }
  return R;
}

}  // namespace

bool TVadCustomToolBar::StepsAllowed() const {
  return FData->FAutoPositionControls && FData->FAutoSize && (OnRibbonPage() || InCompactWindow()) && !FData->FCompact;
}

int TVadCustomToolBar::StepLarge(int Index, TButtonSizeState To, bool Apply, int& Level) {
  const bool Shrink = To == bsLabel;
  const auto Passes = [Shrink](TControl* C) { return Shrink ? CanShrinkFrom(C, bsLarge) : CanGrowFrom(C, bsLabel); };
  const TRunWidths R = ResizeRun(RunBackwards(*FData->FSeqControlList, Index, false, Passes), To, Apply);
  Level = Shrink ? 1 : 2;
  // Three buttons of 60 that become a column 80 wide save 180 - 80 = 100; growing back gives the
  // same 100 from the new sum and the old maximum.
  return Shrink ? R.SumOld - R.MaxNew : R.SumNew - R.MaxOld;
}

int TVadCustomToolBar::StepColumn(int Index, TButtonSizeState To, bool Apply, int& Level) {
  const bool Shrink = To == bsGlyph;
  const auto Passes = [Shrink](TControl* C) { return Shrink ? CanShrinkFrom(C, bsLabel) : CanGrowFrom(C, bsGlyph); };
  const TRunWidths R = ResizeRun(RunBackwards(*FData->FSeqControlList, Index, true, Passes), To, Apply);
  Level = Shrink ? 0 : 1;
  // The buttons are in a column before and after, so only the widest counts: from 80 down to 24
  // changes the width by 56.
  return Shrink ? R.MaxOld - R.MaxNew : R.MaxNew - R.MaxOld;
}

// Returns -1 when no step is left.
int TVadCustomToolBar::FindShrinkStep(bool Apply, int& Level) {
  const TList& L = *FData->FSeqControlList;
  // Large buttons give way first, and captions go only when no large pair is left. A lone button
  // without a passing neighbour is not stepped.
  int I = FindPair(L, [](TControl* C) { return CanShrinkFrom(C, bsLarge); });
  if (I >= 0) return std::abs(StepLarge(I, bsLabel, Apply, Level));
  I = FindPair(L, [](TControl* C) { return CanShrinkFrom(C, bsLabel); });
  if (I >= 0) return std::abs(StepColumn(I, bsGlyph, Apply, Level));
  // Differs from 0, which is a step that changes no width.
  return -1;
}

int TVadCustomToolBar::FindGrowStep(bool Apply, int& Level) {
  const TList& L = *FData->FSeqControlList;
  // The reverse of shrinking: captions return before any button becomes large.
  int I = FindPair(L, [](TControl* C) { return CanGrowFrom(C, bsGlyph); });
  if (I >= 0) return std::abs(StepColumn(I, bsLabel, Apply, Level));
  I = FindPair(L, [](TControl* C) { return CanGrowFrom(C, bsLabel); });
  if (I >= 0) return std::abs(StepLarge(I, bsLarge, Apply, Level));
  return -1;
}

int TVadCustomToolBar::SizeStep(bool Shrink, bool Apply, int& Level) {
  if (!StepsAllowed()) return 0;
  // The flags mark the resizing as the toolbar's own work. Their former values are restored, not
  // simply cleared, so a call made while they are already set leaves them set.
  const bool SavedPositioning = FData->FInternalControlPositioning, SavedUpdation = FData->FInternalControlUpdation;
  FData->FInternalControlPositioning = FData->FInternalControlUpdation = true;
  GetSortedControls(*FData->FSeqControlList, true);
  const int Result = Shrink ? FindShrinkStep(Apply, Level) : FindGrowStep(Apply, Level);
  FData->FInternalControlPositioning = SavedPositioning;
  FData->FInternalControlUpdation = SavedUpdation;
  // The layout waits until the flags are back and runs only if a step was really applied.
  if (Apply && Result >= 0) PositionControls(true);
  // Callers see 0 when steps are not allowed, when none is left, and when a step changed no width.
  return std::max(Result, 0);
}

int TVadCustomToolBar::ShrinkStep(bool Apply, int& Level) { return SizeStep(true, Apply, Level); }

int TVadCustomToolBar::GrowStep(bool Apply, int& Level) { return SizeStep(false, Apply, Level); }

void TVadCustomToolBar::ShrinkToSmallest() {
  int Level = 0;
  // Each pass applies one step and the loop ends at the first 0. The toolbar must position and
  // size itself, or the first call already returns 0.
  while (ShrinkStep(true, Level) > 0) {
  }
}

void TVadCustomToolBar::GrowToLargest() {
  int Level = 0;
  while (GrowStep(true, Level) > 0) {
  }
}

void TVadCustomToolBar::GetLargeButtonHeight(TPersistent* Sender, int& /*W*/, int& H) {
  auto* Glow = dynamic_cast<TVadCustomGlowButton*>(Sender);
  if (!Glow || Glow->ButtonSizeState() != bsLarge) return;
  // A compact toolbar has its automatic positioning switched off, so the remembered setting stands
  // in for it. At a height of 90 with a caption of 18, a large button gets 90 - 23 = 67.
  if (FData->FAutoPositionControls || (FData->FCompact && FData->FOldAutoPosition))
    H = Height() - (FData->FCaptionHeight + 5);
}

}  // namespace vad_toolbar
