// A ribbon page's auto compacting: as the page's width changes, the
// toolbars' auto-sized glow buttons step through their size states and whole
// toolbars collapse into compact buttons, and come back as room returns.
#include <algorithm>
#include <vector>

#include "platform/win/Messages.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

// A measured size step of one toolbar.
struct TStepChoice {
  // Null means no step has been chosen yet, and the first usable probe then wins.
  TVadToolBar* Bar = nullptr;
  // The width in pixels the step frees or takes; 0 or less counts as no step.
  int Size = 0;
  int Level = 0;
};

// A shrink prefers large-to-label steps (level 1) over label-to-image ones (0).
bool BetterShrink(const TStepChoice& Probe, const TStepChoice& Choice, int Need, bool CountNeed) {
  if (!Choice.Bar) return true;
  // At the same level the smaller step wins, but with CountNeed a choice too small for the need is
  // replaced as well: with Need 30 and a choice of 20, a probe of 40 takes over.
  if (Probe.Level == Choice.Level) return Probe.Size < Choice.Size || (CountNeed && Choice.Size < Need);
  return Probe.Level == 1 && Choice.Level == 0;
}

// A grow prefers image-to-label steps (level 1) over label-to-large ones (2).
bool BetterGrow(const TStepChoice& Probe, const TStepChoice& Choice) {
  if (!Choice.Bar) return true;
  // At the same level the widest step wins, so a probe of 40 replaces a choice of 25.
  if (Probe.Level == Choice.Level) return Probe.Size > Choice.Size;
  return Probe.Level == 1 && Choice.Level == 2;
}

TStepChoice Probe(TVadToolBar* Bar, bool Shrink) {
  TStepChoice Result{Bar};
  Result.Size = Shrink ? Bar->MeasureShrinkStep(Result.Level) : Bar->MeasureGrowStep(Result.Level);
  return Result;
}

void Apply(const TStepChoice& Choice, bool Shrink) {
  int Level = 0;
  if (Shrink) Choice.Bar->ShrinkStep(true, Level);
  else Choice.Bar->GrowStep(true, Level);
}

// Each applied step changes the free width; the cap only guards against a
// toolbar that reports a step it does not take.
constexpr int kMaxPasses = 1000;

}  // namespace

std::vector<TVadToolBar*> TVadPage::VisibleToolBarList() const {
  const bool Designing = ComponentState().Contains(csDesigning);
  std::vector<TVadToolBar*> Sorted;
  for (int I = 0; I < ControlCount(); ++I) {
    auto* Bar = dynamic_cast<TVadToolBar*>(Controls(I));
    if (!Bar || (!Bar->Visible() && !Designing)) continue;
    // Inserted before the first toolbar further right, which sorts by Left and keeps child order
    // on ties: lefts of 50, 3 and 50 give 3, 50, 50.
    auto At = std::find_if(Sorted.begin(), Sorted.end(), [&](TVadToolBar* T) { return T->Left() > Bar->Left(); });
    Sorted.insert(At, Bar);
  }
  return Sorted;
}

namespace {

// Bars must not be empty, which StartPass checks first. On a page 500 wide, a last toolbar at 400
// that is 90 wide leaves 500 - 490 - 2 = 8; at 110 wide the result is -12, meaning 12 pixels are
// missing.
int FreeWidth(const TControl& Page, const std::vector<TVadToolBar*>& Bars) {
  const TVadToolBar* Last = Bars.back();
  return Page.Width() - (Last->Left() + Last->Width()) - 2;
}

// A toolbar the passes may step or compact; NeedWidth: a placed one (the
// passes after a change of width).
bool IsCandidate(TVadToolBar* Bar, bool Designing, bool NeedWidth) {
  const bool Shown = Designing || (Bar->Visible() && (!NeedWidth || Bar->Width() > 0));
  return Shown && !Bar->IsCompact() && Bar->PropertiesLoaded();
}

}  // namespace

bool TVadPage::CompactingAllowed() const {
  if (ComponentState().Contains(csDesigning)) return false;
  return !FVadToolBarPager || FVadToolBarPager->AutoCompactToolBars();
}

int TVadPage::PageInsetOfPager() const { return FVadToolBarPager ? FVadToolBarPager->PageInset() : 0; }

// Looks only at the leftmost compact toolbar that may expand. The return value says whether there
// was one, and Expanded whether it opened; the callers end their pass on a find either way, so no
// button grows while such a toolbar is still waiting for room.
bool TVadPage::ExpandFirstCompact(const std::vector<TVadToolBar*>& Bars, int Free, bool NeedWidth, bool& Expanded) {
  const bool Designing = ComponentState().Contains(csDesigning);
  for (TVadToolBar* Bar : Bars) {
    const bool Shown = Designing || (Bar->Visible() && (!NeedWidth || Bar->Width() > 0));
    if (!Shown || !Bar->IsCompact() || !Bar->CanAutoCompact()) continue;
    // Expanding costs the difference of the two widths: from 40 to 180 with a page inset of 4
    // needs 144 free pixels.
    Expanded = Free >= Bar->GetExpandedWidth() - Bar->GetCompactWidth() + PageInsetOfPager();
    if (Expanded) {
      Bar->SetCompactState(false);
      // Read back from the toolbar, so one that refuses to expand ends the run instead of being
      // tried again.
      Expanded = !Bar->IsCompact();
    }
    return true;
  }
  return false;
}

namespace {

// Shrink probes from the last candidate to the first.
TStepChoice ChooseShrink(const std::vector<TVadToolBar*>& Bars, bool Designing, bool NeedWidth, int Need,
                         bool CountNeed) {
  TStepChoice Choice;
  for (auto It = Bars.rbegin(); It != Bars.rend(); ++It) {
    if (!IsCandidate(*It, Designing, NeedWidth)) continue;
    const TStepChoice P = Probe(*It, true);
    if (P.Size > 0 && BetterShrink(P, Choice, Need, CountNeed)) Choice = P;
  }
  return Choice;
}

// Compacts the last candidate; false without one or when it stays expanded.
bool CompactLast(const std::vector<TVadToolBar*>& Bars, bool Designing, bool NeedWidth, bool Smallest) {
  // The search runs from the right, so toolbars collapse from the right end, while
  // ExpandFirstCompact brings them back from the left.
  auto Last = std::find_if(Bars.rbegin(), Bars.rend(), [&](TVadToolBar* B) { return IsCandidate(B, Designing, NeedWidth); });
  if (Last == Bars.rend()) return false;
  (*Last)->SetCompactState(true);
  if (Smallest) (*Last)->SetCompactSmallest(true);
  return (*Last)->IsCompact();
}

}  // namespace

bool TVadPage::StartPass(std::vector<TVadToolBar*>& Bars, int& Free) {
  if (!CompactingAllowed()) return false;
  // Positions come first because FreeWidth reads the last toolbar's Left and Width; stale ones
  // would give a wrong free width.
  UpdateToolBarPositions();
  Bars = VisibleToolBarList();
  if (Bars.empty()) return false;
  Free = FreeWidth(*this, Bars);
  return true;
}

// Repeats a pass until it returns false, which means there is nothing more to do. A fitting asked
// for while one is running returns at once, so toolbar changes made by a pass cannot start a
// nested run.
void TVadPage::RunPasses(bool (TVadPage::*Pass)()) {
  if (FFitting) return;
  FFitting = true;
  for (int I = 0; I < kMaxPasses && (this->*Pass)(); ++I) {
  }
  FFitting = false;
}

// An auto-sized glow button takes its size when it first paints; painted before
// the page, the buttons have their real sizes when the toolbars are fitted.
void TVadPage::FitToButtonSizes() {
  for (int I = 0; I < VadToolBarCount(); ++I) {
    TVadToolBar* ToolBar = VadToolBars(I);
    for (int C = 0; C < ToolBar->ControlCount(); ++C)
      if (auto* Button = dynamic_cast<TVadCustomGlowButton*>(ToolBar->Controls(C)); Button && Button->AutoSize())
        Button->Repaint();
  }
  UpdateAllToolBars();
}

void TVadPage::UpdateAllToolBars() { RunPasses(&TVadPage::AutoCompactPass); }
void TVadPage::GrowToolBars() { RunPasses(&TVadPage::GrowPass); }
void TVadPage::ShrinkToolBars() { RunPasses(&TVadPage::ShrinkPass); }

// Makes one change and returns true if another pass should follow. Short of room, it steps buttons
// down before it compacts a whole toolbar; with room, it expands a compact toolbar before it lets
// buttons grow.
bool TVadPage::AutoCompactPass() {
  std::vector<TVadToolBar*> Bars;
  int Free = 0;
  if (!StartPass(Bars, Free)) return false;
  const bool Designing = ComponentState().Contains(csDesigning);
  if (Free <= 0) {
    const TStepChoice Choice = ChooseShrink(Bars, Designing, false, -Free, true);
    if (Choice.Bar) {
      Apply(Choice, true);
      return true;
    }
    // Reached when no button step is left. At a free width of exactly 0 nothing overflows, so no
    // toolbar is compacted.
    return -Free > 0 && CompactLast(Bars, Designing, false, false);
  }
  bool Expanded = false;
  if (ExpandFirstCompact(Bars, Free, false, Expanded)) return Expanded;
  TStepChoice Choice;
  for (auto It = Bars.rbegin(); It != Bars.rend(); ++It) {
    if (!IsCandidate(*It, Designing, false)) continue;
    const TStepChoice P = Probe(*It, false);
    // Steps that do not fit are passed over here, so a smaller one can still be chosen.
    if (P.Size > 0 && P.Size < Free && BetterGrow(P, Choice)) Choice = P;
  }
  if (!Choice.Bar) return false;
  Apply(Choice, false);
  // A chosen step is narrower than Free, so room remains and another pass measures afresh, until
  // no step fits.
  return Free - Choice.Size > 0;
}

bool TVadPage::GrowPass() {
  std::vector<TVadToolBar*> Bars;
  int Free = 0;
  if (!StartPass(Bars, Free) || Free <= 0) return false;
  bool Expanded = false;
  if (ExpandFirstCompact(Bars, Free, true, Expanded)) return Expanded;
  const bool Designing = ComponentState().Contains(csDesigning);
  TStepChoice Choice;
  for (TVadToolBar* Bar : Bars) {
    if (!IsCandidate(Bar, Designing, true)) continue;
    const TStepChoice P = Probe(Bar, false);
    if (P.Size > 0 && BetterGrow(P, Choice)) Choice = P;
  }
  // Fit is checked only after the best step is chosen, unlike in AutoCompactPass: with 30 free and
  // level 1 steps of 40 and 20, the 40 is chosen, does not fit, and nothing grows.
  if (!Choice.Bar || Choice.Size >= Free) return false;
  Apply(Choice, false);
  return Free - Choice.Size > 0;
}

bool TVadPage::ShrinkPass() {
  std::vector<TVadToolBar*> Bars;
  int Free = 0;
  if (!StartPass(Bars, Free) || Free > 0) return false;
  const bool Designing = ComponentState().Contains(csDesigning);
  const TStepChoice Choice = ChooseShrink(Bars, Designing, true, 0, false);
  if (Choice.Bar) Apply(Choice, true);
  // Stops once the step covers the shortage: with Free at -50, a step of 60 ends the run, while
  // one of 30 leaves 20 missing and asks for another pass. Without a step Choice.Size is 0, and a
  // toolbar is compacted if anything is still missing.
  if (-Free - Choice.Size <= 0) return false;
  return Choice.Bar || CompactLast(Bars, Designing, true, true);
}

void TVadPage::WidthChanged() {
  // An unchanged width counts as growth, so freed room is still used.
  if (Width() < FOldWidth) ShrinkToolBars();
  else GrowToolBars();
  ResetToolBarScroll();
}

void TVadPage::HideCompactWindows() {
  const auto State = ComponentState();
  if (State.Contains(csDesigning) || State.Contains(csLoading) || !Visible()) return;
  for (int I = 0; I < VadToolBarCount(); ++I) VadToolBars(I)->HideCompactWindow();
}

TVadGlowButton* TVadPage::FindCompactButton(HWND Handle) const {
  if (ComponentState().Contains(csDesigning)) return nullptr;
  for (int I = 0; I < VadToolBarCount(); ++I) {
    TVadGlowButton* Button = VadToolBars(I)->CompactButton();
    // HandleAllocated is asked before Handle, which would otherwise create the button's window
    // just to compare it.
    if (VadToolBars(I)->IsCompact() && Button && Button->HandleAllocated() && Button->Handle() == Handle) return Button;
  }
  return nullptr;
}

TVadToolBar* TVadPage::FirstToolBar(bool VisibleOnly) const {
  for (int I = 0; I < VadToolBarCount(); ++I)
    if (!VisibleOnly || VadToolBars(I)->Visible()) return VadToolBars(I);
  return nullptr;
}

IVadCompactPager* TVadPage::CompactPager() const {
  // The page itself acts as the compact pager, but only while it belongs to a ribbon pager.
  return FVadToolBarPager ? const_cast<TVadPage*>(this) : nullptr;
}

void TVadPage::SetLastDroppedCompactBtn(TVadGlowButton* Button) {
  if (FVadToolBarPager && FVadToolBarPager->OnCompactButtonDropped) FVadToolBarPager->OnCompactButtonDropped(Button);
}

void TVadPage::FocusCompactButtonUnderMouse() {
  if (FVadToolBarPager && FVadToolBarPager->OnFocusCompactButtonUnderMouse)
    FVadToolBarPager->OnFocusCompactButtonUnderMouse();
}

}  // namespace vad_toolbar
