// The key tips of a toolbar on a ribbon page: shown and hidden with the
// page's key-tip mode, typed characters matched against them (partly typed
// tips stay, the others go, a complete tip presses its button), and the way
// back to the pager when the mode ends.
#include "platform/rtl/Guard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/forms/HintWindow.h"
#include "platform/vcl/forms/Sound.h"
#include "toolbars/compact/VadCompactWindow.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarCompactHost.h"
#include "toolbars/toolbar/VadToolBarRibbonKeys.h"

namespace vad_toolbar {

namespace {

std::function<void()>& BeepHook() {
  static std::function<void()> hook;
  return hook;
}

bool Shown(const TControl& c) { return c.Enabled() && c.Visible(); }

// theDo may run a handler that frees parent: the walk ends then.
template <class Each>
void ForEachGlowButtonIn(TWinControl& parent, bool showingOnly, Each theDo) {
  const TGuard<TWinControl> alive(&parent);
  for (int i = 0; alive && i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    if (showingOnly && (!Shown(*c) || !c->Showing())) continue;
    if (auto* glow = dynamic_cast<TVadCustomGlowButton*>(c)) theDo(*glow);
    else if (auto* w = dynamic_cast<TWinControl*>(c)) ForEachGlowButtonIn(*w, showingOnly, theDo);
  }
}

// A tip other than the typed text: one it begins counts as partly typed, any other goes.
void SortOutTip(TVadCustomGlowButton& glow, const String& typed, int& partial) {
  const String tip = UpperCase(glow.ShortCutHint());
  if (tip.empty()) return;
  if (tip.compare(0, typed.size(), typed) == 0) ++partial;
  else glow.HideShortCutHint();
}

// Focus runs the button's handlers, which may free it: false then.
bool Press(TVadCustomGlowButton& glow) {
  const TGuard<TVadCustomGlowButton> alive(&glow);
  if (glow.CanFocus()) glow.SetFocus();
  if (!alive) return false;
  glow.Invalidate();
  return true;
}

// The first control the arrow keys may reach: a window that is no key tip,
// popup or toolbar of its own.
template <class It>
TWinControl* FirstArrowTarget(It from, It to, bool canFocusOnly) {
  for (; from != to; ++from) {
    TWinControl* w = *from;
    if (dynamic_cast<THintWindow*>(w) || dynamic_cast<TCompactWindow*>(w) || dynamic_cast<TVadCustomToolBar*>(w))
      continue;
    if (!canFocusOnly || w->CanFocus()) return w;
  }
  return nullptr;
}

}  // namespace

IVadCompactRibbonPopup* MinimizedRibbonPopupOf(const TControl* page) {
  const auto* compact = dynamic_cast<const IVadCompactPage*>(page);
  return compact ? compact->RibbonPopup() : nullptr;
}

bool IsKeyTipKey(WORD key) { return (key >= 48 && key <= 57) || (key >= 65 && key <= 90) || (key >= 97 && key <= 122); }

char16_t KeyTipChar(WORD key) { return static_cast<char16_t>(key >= 97 && key <= 105 ? key - 48 : key); }

void KeyTipBeep() {
  if (BeepHook()) BeepHook()();
  else MessageBeep(0);
}

void SetKeyTipBeep(std::function<void()> beep) { BeepHook() = std::move(beep); }

// The page whose key-tip mode the toolbar follows: its own, or for a clone in
// a compact window the page of the toolbar it was cloned from.
IVadRibbonKeysPage* KeysPage(const TVadCustomToolBar& toolBar, const TToolBarFields& f) {
  const TVadCustomToolBar* origin = toolBar.InCompactWindow() && f.FSelfClone ? f.FSelfClone : &toolBar;
  const IVadToolBarHost* h = origin->Host();
  return h ? h->RibbonKeysPage() : nullptr;
}

// A button's handler placing its tip may free the button or this toolbar: false for the toolbar.
bool TVadCustomToolBar::ShowShortCutHints() {
  const TGuard<TVadCustomToolBar> self(this);
  for (int i = 0; self && i < FData->FVTBControls->Count(); ++i) {
    auto* c = static_cast<TControl*>(FData->FVTBControls->Get(i));
    if (!Shown(*c)) continue;
    if (auto* glow = dynamic_cast<TVadCustomGlowButton*>(c)) glow->ShowShortCutHint();
    else if (auto* w = dynamic_cast<TWinControl*>(c))
      ForEachGlowButtonIn(*w, true, [&self](TVadCustomGlowButton& g) {
        if (self) g.ShowShortCutHint();
      });
  }
  return self.Alive();
}

void TVadCustomToolBar::HideShortCutHints() {
  ForEachGlowButtonIn(*this, false, [](TVadCustomGlowButton& g) { g.HideShortCutHint(); });
  FData->FCompactShortCutHintShowing = false;
}

bool TVadCustomToolBar::MatchShortCutHint(const String& text, int& partial) {
  const String typed = UpperCase(text);
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    auto* c = static_cast<TControl*>(FData->FVTBControls->Get(i));
    auto* glow = dynamic_cast<TVadCustomGlowButton*>(c);
    if (glow && UpperCase(glow->ShortCutHint()) != typed) {
      SortOutTip(*glow, typed, partial);
      continue;
    }
    if (glow && Shown(*glow)) {
      PressByKeyTip(*glow);
      return true;
    }
    auto* w = dynamic_cast<TWinControl*>(c);
    if (glow || !w) continue;
    TVadCustomGlowButton* hit = nullptr;
    ForEachGlowButtonIn(*w, true, [&](TVadCustomGlowButton& g) {
      if (hit) return;
      if (UpperCase(g.ShortCutHint()) == typed) hit = &g;
      else SortOutTip(g, typed, partial);
    });
    if (!hit) continue;
    const TGuard<TVadCustomToolBar> self(this);
    if (Press(*hit)) hit->PerformClick();
    if (self) EndKeyTips();
    return true;
  }
  return false;
}

// The press runs the button's handlers (focus, click, the drop-down menu's item),
// which may free the button, this toolbar, its page or the pager: each step after
// one runs only on what is left.
void TVadCustomToolBar::PressByKeyTip(TVadCustomGlowButton& glow) {
  const TGuard<TVadCustomToolBar> self(this);
  const bool compactButton = &glow == FData->FCompactBtn;
  // The compact popup opening must not hide the minimised ribbon's popup it lies in.
  IVadCompactRibbonPopup* popup = compactButton ? MinimizedRibbonPopupOf(Parent()) : nullptr;
  const TGuard<TComponent> popupAlive(dynamic_cast<TComponent*>(popup));
  const bool popupHides = popup && popup->HideOnDeActivate();
  if (popup) popup->SetHideOnDeActivate(false);
  if (Press(glow)) {
    if (glow.DropDownButton()) glow.DoDropDown();
    else glow.PerformClick();
  }
  if (self && !compactButton)
    if (IVadRibbonKeysPage* page = KeysPage(*this, *FData)) page->HideFloatingRibbon();
  if (!self) return;
  if (FData->FCompact && FData->FSelfClone && OnRibbonPage()) {
    TVadCustomToolBar* clone = FData->FSelfClone;
    if (clone->ShowShortCutHints() && self) {
      clone->FData->FCompactShortCutHintShowing = true;
      if (FData->FCompactWindow && FData->FCompactWindow->Visible() && clone->CanFocus()) clone->SetFocus();
    }
  } else {
    EndKeyTips();
  }
  if (popupAlive) popup->SetHideOnDeActivate(popupHides);
}

void TVadCustomToolBar::EndKeyTips() {
  if (ComponentState().Contains(csDesigning) || !Parent()) return;
  if (IVadRibbonKeysPage* page = KeysPage(*this, *FData); page && page->HasPager()) page->RestorePagerFocus();
}

TWinControl* TVadCustomToolBar::FirstFocusableControl(bool canFocusOnly) const {
  if (FData->FCompact) return FData->FCompactBtn && FData->FCompactBtn->CanFocus() ? FData->FCompactBtn : nullptr;
  const std::vector<TWinControl*> list = GetTabOrderList();
  return FirstArrowTarget(list.begin(), list.end(), canFocusOnly);
}

TWinControl* TVadCustomToolBar::LastFocusableControl(bool canFocusOnly) const {
  if (FData->FCompact) return FData->FCompactBtn && FData->FCompactBtn->CanFocus() ? FData->FCompactBtn : nullptr;
  const std::vector<TWinControl*> list = GetTabOrderList();
  return FirstArrowTarget(list.rbegin(), list.rend(), canFocusOnly);
}

}  // namespace vad_toolbar
