// The colour tones a toolbar on a ribbon page takes from its pager and
// passes to its glow buttons, and its hooks on those buttons.
#include <algorithm>

#include "graphics/VadStyleIF.h"
#include "toolbarbase/VadToolBarRecords.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

template <class Each>
void ForEachGlowButton(const TList& list, Each theDo) {
  for (int i = 0; i < list.Count(); ++i)
    if (auto* glow = dynamic_cast<TVadCustomGlowButton*>(static_cast<TControl*>(list.Get(i)))) theDo(*glow);
}

}  // namespace

IVadToolBarTonesPager* TVadCustomToolBar::GetPager() const {
  const IVadToolBarHost* h = Host();
  return h ? h->TonesPager() : nullptr;
}

bool TVadCustomToolBar::UsesPagerTones() const {
  const IVadToolBarTonesPager* pager = GetPager();
  return pager && pager->UsesTones();
}

const TToolBarAppearance* TVadCustomToolBar::PagerToolBarTones() const {
  const IVadToolBarTonesPager* pager = GetPager();
  return pager && pager->UsesTones() ? pager->ToneToolBarAppearance() : nullptr;
}

namespace {

// A large glow button takes the toolbar's height less its caption.
void LargeButtonHeight(const TVadCustomToolBar& toolBar, const TToolBarFields& f, const TVadCustomGlowButton& glow,
                       int& height) {
  if (glow.ButtonSizeState() == bsLarge && f.FAutoPositionControls)
    height = std::max(0, toolBar.Height() - (f.FCaptionHeight + 5));
}

bool PagerTonesSet(const TVadCustomToolBar& toolBar) {
  return toolBar.UsesPagerTones() && !IsColorTonesEmpty(MetroTones());
}

// The hooks act only while the button is this toolbar's child, so a button
// that outlives the toolbar never reaches it.
void HookPageGlowButton(TVadCustomToolBar& toolBar, TVadCustomGlowButton& glow) {
  glow.OnSetButtonSize = [Self = &toolBar](TPersistent* sender, int& /*width*/, int& height) {
    auto* button = dynamic_cast<TVadCustomGlowButton*>(sender);
    if (button && button->Parent() == Self) LargeButtonHeight(*Self, RecordOf(*Self), *button, height);
  };
  glow.OnInternalKeyDown = [Self = &toolBar, Button = &glow](TPersistent* sender, WORD& key, TShiftState shift) {
    if (Button->Parent() == Self) Self->GlowButtonKeyDown(sender, key, shift);
  };
  glow.OnGetShortCutHintPos = [Self = &toolBar, Button = &glow](TPersistent* sender, TButtonSizeState state,
                                                                TShortCutHintPos& pos) {
    if (Button->Parent() == Self) Self->GetShortCutHintPos(sender, state, pos);
  };
}

}  // namespace

void TVadCustomToolBar::ApplyPagerTones() {
  if (!PagerTonesSet(*this)) return;
  ForEachGlowButton(*FData->FVTBControls, [](TVadCustomGlowButton& glow) { glow.SetColorTones(MetroTones()); });
}

// The tones gave each button their text colour; the toolbar's comes back with
// the styler's look, or the tone look's text would stay on the new faces.
void TVadCustomToolBar::ResetPagerTones() {
  const TColor text = Font()->Color();
  ForEachGlowButton(*FData->FVTBControls, [text](TVadCustomGlowButton& glow) {
    glow.SetTransparent(true);
    glow.Font()->SetColor(text);
  });
}

void GiveGlowButtonLooks(const TVadCustomToolBar& toolBar, const TToolBarFields& f, TVadCustomGlowButton& glow) {
  if (PagerTonesSet(toolBar)) glow.SetColorTones(MetroTones());
  else glow.SetAppearance(f.FCurrentToolBarStyler->GlowButtonAppearance());
}

void TVadCustomToolBar::HookPageGlowButtons() {
  if (ComponentState().Contains(csDesigning) || !OnRibbonPage()) return;
  ForEachGlowButton(*FData->FVTBControls, [this](TVadCustomGlowButton& glow) { HookPageGlowButton(*this, glow); });
}

// On a ribbon page the page's hooks; on a dock panel a click closes the
// option window, also from inside it (a window the toolbar owns).
void HookGlowButton(TVadCustomToolBar& toolBar, TToolBarFields& f, TVadCustomGlowButton& glow) {
  if (toolBar.OnRibbonPage()) {
    HookPageGlowButton(toolBar, glow);
  } else if (f.FToolBarState == tsDocked && f.FCurrentDock) {
    glow.OnInternalClick = [Self = &toolBar, Button = &glow](TPersistent*) {
      for (const TControl* p = Button->Parent(); p; p = p->Parent())
        if (p == Self || p->Owner() == Self) return Self->HideOptionWindow();
    };
  }
}

// A button may have taken its size while the toolbar had no room yet (on a
// collapsed ribbon's page), so it follows the height the toolbar has now.
bool TVadCustomToolBar::FitLargeButtonHeights() {
  if (ComponentState().Contains(csDesigning) || !OnRibbonPage()) return false;
  bool changed = false;
  ForEachGlowButton(*FData->FVTBControls, [this, &changed](TVadCustomGlowButton& glow) {
    if (!glow.AutoSize() || glow.Parent() != this) return;
    int width = glow.Width(), height = glow.Height();
    LargeButtonHeight(*this, *FData, glow, height);
    if (height == glow.Height()) return;
    glow.SetBounds(glow.Left(), glow.Top(), width, height);
    changed = true;
  });
  return changed;
}

}  // namespace vad_toolbar
