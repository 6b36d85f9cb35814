// The key tips of a toolbar on a ribbon page: shown and hidden with the
// page's key-tip mode, typed characters matched against them (partly typed
// tips stay, the others go, a complete tip presses its button), and the way
// back to the pager when the mode ends.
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
  static std::function<void()> Hook;
  return Hook;
}

bool Shown(const TControl& C) { return C.Enabled() && C.Visible(); }

template <class Each>
void ForEachGlowButtonIn(TWinControl& Parent, bool ShowingOnly, Each Do) {
  for (int I = 0; I < Parent.ControlCount(); ++I) {
    TControl* C = Parent.Controls(I);
    if (ShowingOnly && (!Shown(*C) || !C->Showing())) continue;
    if (auto* Glow = dynamic_cast<TVadCustomGlowButton*>(C)) Do(*Glow);
    else if (auto* W = dynamic_cast<TWinControl*>(C)) ForEachGlowButtonIn(*W, ShowingOnly, Do);
  }
}

// A tip other than the typed text: one it begins counts as partly typed, any other goes.
void SortOutTip(TVadCustomGlowButton& Glow, const String& Typed, int& Partial) {
  const String Tip = UpperCase(Glow.ShortCutHint());
  if (Tip.empty()) return;
  if (Tip.compare(0, Typed.size(), Typed) == 0) ++Partial;
  else Glow.HideShortCutHint();
}

void Press(TVadCustomGlowButton& Glow) {
  if (Glow.CanFocus()) Glow.SetFocus();
  Glow.Invalidate();
}

// The first control the arrow keys may reach: a window that is no key tip,
// popup or toolbar of its own.
template <class It>
TWinControl* FirstArrowTarget(It From, It To, bool CanFocusOnly) {
  for (; From != To; ++From) {
    TWinControl* W = *From;
    if (dynamic_cast<THintWindow*>(W) || dynamic_cast<TCompactWindow*>(W) || dynamic_cast<TVadCustomToolBar*>(W))
      continue;
    if (!CanFocusOnly || W->CanFocus()) return W;
  }
  return nullptr;
}

}  // namespace

IVadCompactRibbonPopup* MinimizedRibbonPopupOf(const TControl* Page) {
  const auto* Compact = dynamic_cast<const IVadCompactPage*>(Page);
  return Compact ? Compact->RibbonPopup() : nullptr;
}

bool IsKeyTipKey(WORD Key) { return (Key >= 48 && Key <= 57) || (Key >= 65 && Key <= 90) || (Key >= 97 && Key <= 122); }

char16_t KeyTipChar(WORD Key) { return static_cast<char16_t>(Key >= 97 && Key <= 105 ? Key - 48 : Key); }

void KeyTipBeep() {
  if (BeepHook()) BeepHook()();
  else MessageBeep(0);
}

void SetKeyTipBeep(std::function<void()> Beep) { BeepHook() = std::move(Beep); }

// The page whose key-tip mode the toolbar follows: its own, or for a clone in
// a compact window the page of the toolbar it was cloned from.
IVadRibbonKeysPage* TVadCustomToolBar::KeysPage() const {
  const TVadCustomToolBar* Origin = InCompactWindow() && FData->FSelfClone ? FData->FSelfClone : this;
  const IVadToolBarHost* H = Origin->Host();
  return H ? H->RibbonKeysPage() : nullptr;
}

void TVadCustomToolBar::ShowShortCutHints() {
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    auto* C = static_cast<TControl*>(FData->FVTBControls->Get(I));
    if (!Shown(*C)) continue;
    if (auto* Glow = dynamic_cast<TVadCustomGlowButton*>(C)) Glow->ShowShortCutHint();
    else if (auto* W = dynamic_cast<TWinControl*>(C))
      ForEachGlowButtonIn(*W, true, [](TVadCustomGlowButton& G) { G.ShowShortCutHint(); });
  }
}

void TVadCustomToolBar::HideShortCutHints() {
  ForEachGlowButtonIn(*this, false, [](TVadCustomGlowButton& G) { G.HideShortCutHint(); });
  FData->FCompactShortCutHintShowing = false;
}

bool TVadCustomToolBar::MatchShortCutHint(const String& Text, int& Partial) {
  const String Typed = UpperCase(Text);
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    auto* C = static_cast<TControl*>(FData->FVTBControls->Get(I));
    auto* Glow = dynamic_cast<TVadCustomGlowButton*>(C);
    if (Glow && UpperCase(Glow->ShortCutHint()) != Typed) {
      SortOutTip(*Glow, Typed, Partial);
      continue;
    }
    if (Glow && Shown(*Glow)) {
      // The compact popup opening must not hide the minimised ribbon's popup it lies in.
      IVadCompactRibbonPopup* Popup = Glow == FData->FCompactBtn ? MinimizedRibbonPopupOf(Parent()) : nullptr;
      const bool PopupHides = Popup && Popup->HideOnDeActivate();
      if (Popup) Popup->SetHideOnDeActivate(false);
      Press(*Glow);
      if (Glow->DropDownButton()) Glow->DoDropDown();
      else Glow->PerformClick();
      if (Glow != FData->FCompactBtn)
        if (IVadRibbonKeysPage* Page = KeysPage()) Page->HideFloatingRibbon();
      if (FData->FCompact && FData->FSelfClone && OnRibbonPage()) {
        FData->FSelfClone->ShowShortCutHints();
        FData->FSelfClone->FData->FCompactShortCutHintShowing = true;
        if (FData->FCompactWindow && FData->FCompactWindow->Visible() && FData->FSelfClone->CanFocus())
          FData->FSelfClone->SetFocus();
      } else {
        EndKeyTips();
      }
      if (Popup) Popup->SetHideOnDeActivate(PopupHides);
      return true;
    }
    auto* W = dynamic_cast<TWinControl*>(C);
    if (Glow || !W) continue;
    TVadCustomGlowButton* Hit = nullptr;
    ForEachGlowButtonIn(*W, true, [&](TVadCustomGlowButton& G) {
      if (Hit) return;
      if (UpperCase(G.ShortCutHint()) == Typed) Hit = &G;
      else SortOutTip(G, Typed, Partial);
    });
    if (!Hit) continue;
    Press(*Hit);
    Hit->PerformClick();
    EndKeyTips();
    return true;
  }
  return false;
}

void TVadCustomToolBar::EndKeyTips() {
  if (ComponentState().Contains(csDesigning) || !Parent()) return;
  if (IVadRibbonKeysPage* Page = KeysPage(); Page && Page->HasPager()) Page->RestorePagerFocus();
}

TWinControl* TVadCustomToolBar::FirstFocusableControl(bool CanFocusOnly) const {
  if (FData->FCompact) return FData->FCompactBtn && FData->FCompactBtn->CanFocus() ? FData->FCompactBtn : nullptr;
  const std::vector<TWinControl*> List = GetTabOrderList();
  return FirstArrowTarget(List.begin(), List.end(), CanFocusOnly);
}

TWinControl* TVadCustomToolBar::LastFocusableControl(bool CanFocusOnly) const {
  if (FData->FCompact) return FData->FCompactBtn && FData->FCompactBtn->CanFocus() ? FData->FCompactBtn : nullptr;
  const std::vector<TWinControl*> List = GetTabOrderList();
  return FirstArrowTarget(List.rbegin(), List.rend(), CanFocusOnly);
}

}  // namespace vad_toolbar
