// What the pager passes on to its quick access toolbar: styler changes,
// colour tones and key tips; and the hints of disabled controls.
#include "platform/rtl/Guard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/forms/Application.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/quickaccess/VadQuickAccessToolBar.h"

namespace vad_toolbar {

namespace {

bool StartsWithNoCase(const String& text, const String& start) {
  return text.size() >= start.size() && AnsiUpperCase(text.substr(0, start.size())) == AnsiUpperCase(start);
}

}  // namespace

// The glow buttons on the bar and in the hidden list.
std::vector<TVadCustomGlowButton*> TVadCustomQuickAccessToolBar::GlowButtons() const {
  std::vector<TVadCustomGlowButton*> buttons;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TVadCustomGlowButton*>(Controls(i)); b && !IsSpecial(b)) buttons.push_back(b);
  for (TControl* c : FHiddenCtrlList)
    if (auto* b = dynamic_cast<TVadCustomGlowButton*>(c); b && c->Parent() != this) buttons.push_back(b);
  return buttons;
}

void TVadCustomQuickAccessToolBar::StylerChanged(int kind) {
  if (kind == 0 || kind == 10 || kind == 11 || kind == 12) Invalidate();
  if (kind == 0 || kind == 2 || kind == 7) ApplyStylerToControls();
}

void TVadCustomQuickAccessToolBar::ApplyStyler(TControl* control, TCustomVadToolBarStyler* s) {
  if (auto* glow = dynamic_cast<TVadCustomGlowButton*>(control)) {
    glow->SetAppearance(s->GlowButtonAppearance());
    return;
  }
  if (auto* style = dynamic_cast<IVadStyle*>(control);
      style && dynamic_cast<IVadStyle*>(s) && s->VadStyle() != tsCustom)
    style->SetComponentStyle(s->VadStyle());
}

void TVadCustomQuickAccessToolBar::ApplyStylerToControls() {
  TCustomVadToolBarStyler* s = GetStyler();
  if (!s) return;
  for (int i = 0; i < ControlCount(); ++i)
    if (!IsSpecial(Controls(i))) ApplyStyler(Controls(i), s);
  for (TControl* c : FHiddenCtrlList)
    if (c->Parent() != this) ApplyStyler(c, s);
  if (FCustomizeButton) FCustomizeButton->SetAppearance(s->GlowButtonAppearance());
}

void TVadCustomQuickAccessToolBar::SetColorTones(const TColorTones& tones) {
  const TColorTone& b = tones.Background;
  if (b.BrushColor == clNone && b.BorderColor == clNone && b.TextColor == clNone) return;
  TVadToolBarPager* p = Pager();
  if (!p || !p->HasOfficeTones()) return;
  for (TVadCustomGlowButton* button : GlowButtons()) button->SetColorTones(tones);
  if (!FHiddenCtrlList.empty() && FScrollButton && FScrollButton->Visible()) ToneOverflowButton(tones);
}

void TVadCustomQuickAccessToolBar::ToneOverflowButton(const TColorTones& tones) {
  TGlowButtonAppearance& a = *FScrollButton->Appearance();
  a.SetColor(tones.Background.BrushColor);
  a.SetColorMirror(tones.Background.BrushColor);
  a.SetBorderColor(tones.Background.BorderColor);
  a.SetColorHot(tones.Hover.BrushColor);
  a.SetColorMirrorHot(tones.Hover.BrushColor);
  a.SetBorderColorHot(tones.Hover.BorderColor);
  a.SetTextColorHot(tones.Hover.TextColor);
  a.SetColorDown(tones.Selected.BrushColor);
  a.SetColorMirrorDown(tones.Selected.BrushColor);
  a.SetBorderColorDown(tones.Selected.BorderColor);
  a.SetTextColorDown(tones.Selected.TextColor);
  for (auto setter : {&TGlowButtonAppearance::SetColorTo, &TGlowButtonAppearance::SetColorMirrorTo,
                      &TGlowButtonAppearance::SetColorHotTo, &TGlowButtonAppearance::SetColorMirrorHotTo,
                      &TGlowButtonAppearance::SetColorDownTo, &TGlowButtonAppearance::SetColorMirrorDownTo})
    (a.*setter)(clNone);
}

// A button's handler placing its tip may free the button, this bar or the pager.
void TVadCustomQuickAccessToolBar::ShowKeyTips() {
  std::vector<TVadCustomGlowButton*> shown;
  for (TControl* c : FCtrlList)
    if (auto* b = dynamic_cast<TVadCustomGlowButton*>(c); b && b->Enabled() && b->Visible() && b->Parent() == this)
      shown.push_back(b);
  ForEachLeft(this, shown, [](TVadCustomGlowButton* b) { b->ShowShortCutHint(); });
}

void TVadCustomQuickAccessToolBar::HideKeyTips() {
  for (TControl* c : FCtrlList)
    if (auto* b = dynamic_cast<TVadCustomGlowButton*>(c)) b->HideShortCutHint();
}

// A full match clicks its button and gives the focus back to where it was
// before the key tips; a partial one counts and stays shown; the others are hidden.
bool TVadCustomQuickAccessToolBar::ProcessKeyTip(const String& text, int& count) {
  for (TControl* c : FCtrlList) {
    auto* b = dynamic_cast<TVadCustomGlowButton*>(c);
    if (!b) continue;
    const String tip = b->ShortCutHint();
    if (AnsiUpperCase(tip) == AnsiUpperCase(text)) {
      ClickByKeyTip(*b);
      return true;
    }
    if (tip.empty()) continue;
    if (StartsWithNoCase(tip, text)) ++count;
    else b->HideShortCutHint();
  }
  return false;
}

// The button's focus and click run handlers, which may free the button, this
// toolbar or the pager.
void TVadCustomQuickAccessToolBar::ClickByKeyTip(TVadCustomGlowButton& button) {
  const TGuard<TVadCustomQuickAccessToolBar> self(this);
  const TGuard<TVadCustomGlowButton> target(&button);
  if (button.Enabled() && button.Visible()) {
    button.SetFocus();
    if (target) button.Invalidate();
    if (target) button.PerformClick();
  }
  if (!self) return;
  if (TVadToolBarPager* p = Pager()) p->RestoreFocus();
}

// With the pager's ShowDisabledControlsHint, a disabled control under the
// mouse gives its own hint.
void TVadCustomQuickAccessToolBar::MouseMove(TShiftState shift, int x, int y) {
  const TGuard<TVadCustomQuickAccessToolBar> self(this);
  TCustomControl::MouseMove(shift, x, y);
  if (!self) return;
  TVadToolBarPager* p = Pager();
  if (!p || !p->ShowDisabledControlsHint() || Designing()) return;
  TControl* under = ControlAtPos(TPoint(x, y), true);
  if (under == FHintCtrl) return;
  if (FHintCtrl) FHintCtrl->RemoveFreeNotification(this);
  FHintCtrl = under;
  if (under) under->FreeNotification(this);
  Application->CancelHint();
}

void TVadCustomQuickAccessToolBar::CMHintShow(TMessage& message) {
  TCustomControl::CMHintShow(message);
  auto* info = reinterpret_cast<THintInfo*>(message.LParam);
  if (!info || !FHintCtrl || FHintCtrl->Enabled() || !FHintCtrl->ShowHint()) return;
  if (!info->HintStr.empty() && info->HintStr != Hint()) return;
  info->HintStr = FHintCtrl->Hint();
  info->HintControl = FHintCtrl;
}

}  // namespace vad_toolbar
