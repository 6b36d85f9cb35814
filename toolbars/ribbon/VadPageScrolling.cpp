// Scrolling a ribbon page's toolbars when even compacted they do not fit:
// the scroller counts screens of toolbars, and two arrows at the page's ends
// shift the toolbars one screen at a time.
#include <algorithm>
#include <vector>

#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/ribbon/VadPageScrollButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {
// Must stay equal to the gap UpdateToolBarPositions leaves between toolbars, or the counts below
// no longer match the places on the page.
constexpr int kGap = 3;
constexpr int kShiftStep = 5;
}  // namespace

// Index counts in VisibleToolBarList, not in VadToolBars. The widths are added up from there in
// one direction until a toolbar reaches the page's right edge. With a page 300 wide and toolbars
// of 100, the right edges fall at 103, 206 and 309, so two fit. The result is 0 for an index out
// of range and for a first toolbar that is too wide.
int TVadPage::CountFittingToolBars(int Index, bool Forward) const {
  const std::vector<TVadToolBar*> Bars = VisibleToolBarList();
  if (Index < 0 || Index >= static_cast<int>(Bars.size())) return 0;
  int X = kGap, Count = 0;
  for (int I = Index; I >= 0 && I < static_cast<int>(Bars.size()); I += Forward ? 1 : -1) {
    if (!Bars[I]->Visible()) continue;
    X += Bars[I]->Width();
    if (X >= Width()) break;
    X += kGap;
    ++Count;
  }
  return Count;
}

int TVadPage::VisibleToolBarCount() const {
  int Count = 0;
  for (int I = 0; I < VadToolBarCount(); ++I) Count += VadToolBars(I)->Visible() ? 1 : 0;
  return Count;
}

bool TVadPage::AllToolBarsCompact() const {
  for (int I = 0; I < VadToolBarCount(); ++I)
    if (VadToolBars(I)->Visible() && !VadToolBars(I)->IsCompact()) return false;
  return true;
}

// Max is the number of screens after the first. With five toolbars and two to a screen, the
// screens start at 0, 2 and 4, and Max becomes 2. It stays 0 while a toolbar can still be
// compacted. A toolbar wider than the page counts as a screen of its own, which keeps the sum
// growing.
void TVadPage::UpdateToolBarScroller() {
  if (ComponentState().Contains(csDesigning)) return;
  const int Visible = VisibleToolBarCount();
  int Max = 0;
  if (std::max(CountFittingToolBars(0, true), 1) < Visible && AllToolBarsCompact()) {
    // Screens of toolbars, each starting where the one before ended.
    int Start = 0, Sum = 0;
    for (int I = 0; I < VadToolBarCount(); ++I) {
      const int N = std::max(CountFittingToolBars(Start, true), 1);
      Sum += N;
      if (Sum >= Visible) break;
      Start += N;
      ++Max;
    }
  }
  FToolBarScroller->SetMax(Max);
  FToolBarScroller->SetPosition(std::min(FToolBarScroller->Position(), Max));
  UpdateScrollArrow(FLeftScrollBtn, FToolBarScroller->CanGoBack(), true);
  UpdateScrollArrow(FRightScrollBtn, FToolBarScroller->CanGoForward(), false);
}

// Button is a reference to the page's own field, so an arrow made here is kept for the next call.
// An arrow no longer needed is hidden, not freed: this code can run inside that arrow's own
// OnClick, by way of ScrollToolBars.
void TVadPage::UpdateScrollArrow(TVadPageScrollButton*& Button, bool Show, bool Left) {
  if (!Show) {
    if (Button) Button->SetVisible(false);
    return;
  }
  if (!Button) {
    Button = new TVadPageScrollButton(this);
    Button->SetParent(this);
    Button->SetAlign(Left ? alLeft : alRight);
    Button->SetWidth(DPIScaled(12));
    Button->SetButtonPosition(Left ? bpLeft : bpRight);
    Button->SetScrollArrow(Left ? saLeft : saRight);
    Button->OnClick = [this, Left](TPersistent*) { ScrollToolBars(Left ? -1 : 1); };
  }
  Button->SetVisible(true);
  if (FVadToolBarPager && FVadToolBarPager->CurrentStyler())
    Button->SetAppearance(FVadToolBarPager->CurrentStyler()->CompactGlowButtonAppearance());
}

// Returns the steps really taken, negative towards the first toolbar, and 0 when there is nowhere
// to go.
int TVadPage::ScrollToolBars(int Steps) {
  TVTBTabScroller& S = *FToolBarScroller;
  int Moved = 0;
  if (Steps < 0) {
    Moved = std::min(-Steps, S.Position() - S.Min());
    if (!S.CanGoBack() || Moved <= 0 || FLeftVTBIndex <= 0) return 0;
    // The position moves before the toolbars do, because ScrollToToolBar ends in
    // UpdateToolBarScroller, which reads it to choose the arrows to show.
    S.SetPosition(S.Position() - Moved);
    int Index = FLeftVTBIndex;
    for (int I = 0; I < Moved && Index > 0; ++I) Index -= CountFittingToolBars(FLeftVTBIndex - 1, false);
    // Past the first toolbar is the first toolbar.
    ScrollToToolBar(std::max(Index, 0));
    Moved = -Moved;
  } else {
    Moved = std::min(Steps, S.Max() - S.Position());
    if (!S.CanGoForward() || Moved <= 0) return 0;
    S.SetPosition(S.Position() + Moved);
    const int Count = static_cast<int>(VisibleToolBarList().size());
    int Index = FLeftVTBIndex;
    for (int I = 0; I < Moved && Index < Count; ++I) Index += CountFittingToolBars(FLeftVTBIndex, true);
    ScrollToToolBar(std::min(Index, Count - 1));
  }
  for (TVadPageScrollButton* Arrow : {FLeftScrollBtn, FRightScrollBtn})
    if (Arrow) Arrow->Invalidate();
  return Moved;
}

void TVadPage::ShiftToolBars(const std::vector<TVadToolBar*>& Bars, int Delta) {
  for (TVadToolBar* Bar : Bars) Bar->SetBounds(Bar->Left() + Delta, Bar->Top(), Bar->Width(), Bar->Height());
}

// Moves the toolbars left, 5 pixels a round, until the target stands at the left gap or the last
// toolbar has come inside the right edge. The last round is cut to fit: a target at 7 moves 4
// pixels to end at 3. A step of zero or less moves nothing. Bars must not be empty and Index must
// lie within it, as ScrollToToolBar checks.
void TVadPage::ScrollRightTo(const std::vector<TVadToolBar*>& Bars, int Index) {
  const TVadToolBar* Last = Bars.back();
  const TVadToolBar* Target = Bars[Index];
  for (bool Done = false; !Done;) {
    int Step = kShiftStep;
    const int LastRight = Last->Left() + Last->Width();
    if (LastRight - Step + kGap <= Width() - kGap) {
      Step = LastRight - (Width() - kGap);
      Done = true;
    }
    if (Target->Left() - Step <= kGap) {
      Step = std::min(Step, Target->Left() - kGap);
      Done = true;
    }
    if (Step > 0) ShiftToolBars(Bars, -Step);
  }
}

// The mirror of ScrollRightTo. A target at -7 moves to -2 and then, as another 5 would reach 0 or
// more, straight to the gap at 3. The second test keeps the first toolbar from going past that
// gap.
void TVadPage::ScrollLeftTo(const std::vector<TVadToolBar*>& Bars, int Index) {
  const TVadToolBar* First = Bars.front();
  const TVadToolBar* Target = Bars[Index];
  for (bool Done = false; !Done;) {
    int Step = kShiftStep;
    if (Target->Left() + Step >= 0) {
      Step = kGap - Target->Left();
      Done = true;
    }
    if (First->Left() + Step >= 0) {
      Step = std::min(Step, kGap - First->Left());
      Done = true;
    }
    if (Step > 0) ShiftToolBars(Bars, Step);
  }
}

void TVadPage::ScrollToToolBar(int Index) {
  const std::vector<TVadToolBar*> Bars = VisibleToolBarList();
  if (Index < 0 || Index >= static_cast<int>(Bars.size()) || FUpdatingVTBPosition) return;
  // Moving a toolbar makes the page align its children again. While this flag is set
  // UpdateToolBarPositions returns at once; otherwise it would put the toolbars back to their
  // unscrolled places.
  FUpdatingVTBPosition = true;
  if (Index > FLeftVTBIndex) {
    // Starts earlier when that brings one more toolbar into view, so the last screen is filled.
    // With five equal toolbars and two to a screen, index 4 shows one and index 3 shows two, so it
    // stops at 3.
    for (int I = 0; I < static_cast<int>(Bars.size()) && Index > 0 &&
                    CountFittingToolBars(Index - 1, true) > CountFittingToolBars(Index, true);
         ++I)
      --Index;
    if (Index > FLeftVTBIndex) ScrollRightTo(Bars, Index);
  } else if (Index < FLeftVTBIndex) {
    ScrollLeftTo(Bars, Index);
  }
  FLeftVTBIndex = Index;
  // The arrows show and hide while the toolbars keep their scrolled places.
  UpdateToolBarScroller();
  FUpdatingVTBPosition = false;
}

void TVadPage::ResetToolBarScroll() {
  FLeftVTBIndex = 0;
  FToolBarScroller->SetPosition(0);
  FToolBarScroller->SetMin(0);
  FToolBarScroller->SetMax(0);
  UpdateToolBarScroller();
}

}  // namespace vad_toolbar
