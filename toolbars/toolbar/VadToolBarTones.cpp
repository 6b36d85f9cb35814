// The colour tones a toolbar on a ribbon page takes from its pager and
// passes to its glow buttons, and its hooks on those buttons.
#include "graphics/VadStyleIF.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

template <class Each>
void ForEachGlowButton(const TList& List, Each Do) {
  for (int I = 0; I < List.Count(); ++I)
    if (auto* Glow = dynamic_cast<TVadCustomGlowButton*>(static_cast<TControl*>(List.Get(I)))) Do(*Glow);
}

}  // namespace

IVadToolBarTonesPager* TVadCustomToolBar::GetPager() const {
  const IVadToolBarHost* H = Host();
  return H ? H->TonesPager() : nullptr;
}

bool TVadCustomToolBar::UsesPagerTones() const {
  const IVadToolBarTonesPager* Pager = GetPager();
  return Pager && Pager->UsesTones();
}

const TToolBarAppearance* TVadCustomToolBar::PagerToolBarTones() const {
  const IVadToolBarTonesPager* Pager = GetPager();
  return Pager && Pager->UsesTones() ? Pager->ToneToolBarAppearance() : nullptr;
}

bool TVadCustomToolBar::PagerTonesSet() const { return UsesPagerTones() && !IsColorTonesEmpty(MetroTones()); }

void TVadCustomToolBar::ApplyPagerTones() {
  if (!PagerTonesSet()) return;
  ForEachGlowButton(*FData->FVTBControls, [](TVadCustomGlowButton& Glow) { Glow.SetColorTones(MetroTones()); });
}

void TVadCustomToolBar::ResetPagerTones() {
  ForEachGlowButton(*FData->FVTBControls, [](TVadCustomGlowButton& Glow) { Glow.SetTransparent(true); });
}

void TVadCustomToolBar::GiveGlowButtonLooks(TVadCustomGlowButton& Glow) const {
  if (PagerTonesSet()) Glow.SetColorTones(MetroTones());
  else Glow.SetAppearance(FData->FCurrentToolBarStyler->GlowButtonAppearance());
}

void TVadCustomToolBar::HookPageGlowButtons() {
  if (ComponentState().Contains(csDesigning) || !OnRibbonPage()) return;
  ForEachGlowButton(*FData->FVTBControls, [this](TVadCustomGlowButton& Glow) { HookPageGlowButton(Glow); });
}

// The hooks act only while the button is this toolbar's child, so a button
// that outlives the toolbar never reaches it.
void TVadCustomToolBar::HookPageGlowButton(TVadCustomGlowButton& Glow) {
  Glow.OnSetButtonSize = [Self = this](TPersistent* Sender, int& Width, int& Height) {
    auto* Button = dynamic_cast<TVadCustomGlowButton*>(Sender);
    if (Button && Button->Parent() == Self) Self->GetLargeButtonHeight(*Button, Width, Height);
  };
  Glow.OnInternalKeyDown = [Self = this, Button = &Glow](TPersistent* Sender, WORD& Key, TShiftState Shift) {
    if (Button->Parent() == Self) Self->GlowButtonKeyDown(Sender, Key, Shift);
  };
  Glow.OnGetShortCutHintPos = [Self = this, Button = &Glow](TPersistent* Sender, TButtonSizeState State,
                                                             TShortCutHintPos& Pos) {
    if (Button->Parent() == Self) Self->GetShortCutHintPos(Sender, State, Pos);
  };
}

// On a ribbon page the page's hooks; on a dock panel a click closes the
// option window, also from inside it (a window the toolbar owns).
void TVadCustomToolBar::HookGlowButton(TVadCustomGlowButton& Glow) {
  if (OnRibbonPage()) {
    HookPageGlowButton(Glow);
  } else if (FData->FToolBarState == tsDocked && FData->FCurrentDock) {
    Glow.OnInternalClick = [Self = this, Button = &Glow](TPersistent*) {
      for (const TControl* P = Button->Parent(); P; P = P->Parent())
        if (P == Self || P->Owner() == Self) return Self->HideOptionWindow();
    };
  }
}

void TVadCustomToolBar::GetLargeButtonHeight(const TVadCustomGlowButton& Glow, int& /*Width*/, int& Height) const {
  if (Glow.ButtonSizeState() == bsLarge && FData->FAutoPositionControls)
    Height = this->Height() - (FData->FCaptionHeight + 5);
}

}  // namespace vad_toolbar
