// What the pager passes on to its quick access toolbar: styler changes,
// colour tones and key tips; and the hints of disabled controls.
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/forms/Application.h"
#include "toolbars/glow/GlowButtonKeyTips.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"

namespace vad_toolbar {

namespace {

// The length test comes first, so a Text shorter than Start never matches. An empty Start matches
// any Text, and "FA" starts with "f" since both sides are upper-cased.
bool StartsWithNoCase(const String& Text, const String& Start) {
  return Text.size() >= Start.size() && AnsiUpperCase(Text.substr(0, Start.size())) == AnsiUpperCase(Start);
}

}  // namespace

// The glow buttons on the bar and in the hidden list.
std::vector<TVadCustomGlowButton*> TVadCustomQuickAccessToolBar::GlowButtons() const {
  // Both loops leave out what IsSpecial names. A control in FHiddenCtrlList can still be a child
  // of the bar, and then the first loop has taken it already; the Parent test in the second keeps
  // it from being listed twice.
  std::vector<TVadCustomGlowButton*> Buttons;
  for (int I = 0; I < ControlCount(); ++I)
    if (auto* B = dynamic_cast<TVadCustomGlowButton*>(Controls(I)); B && !IsSpecial(B)) Buttons.push_back(B);
  for (TControl* C : FHiddenCtrlList)
    if (auto* B = dynamic_cast<TVadCustomGlowButton*>(C); B && C->Parent() != this) Buttons.push_back(B);
  return Buttons;
}

// Kind 0 both repaints the bar and hands the styler to the controls again. Kinds 10 to 12 only
// repaint, 2 and 7 only restyle the controls, and other kinds do nothing.
void TVadCustomQuickAccessToolBar::StylerChanged(int Kind) {
  if (Kind == 0 || Kind == 10 || Kind == 11 || Kind == 12) Invalidate();
  if (Kind == 0 || Kind == 2 || Kind == 7) ApplyStylerToControls();
}

// A glow button takes the styler's whole appearance and is done. Another control takes just the
// style value, and only if both it and the styler implement IVadStyle; with tsCustom there is no
// ready style to pass on, so the control keeps its own.
void TVadCustomQuickAccessToolBar::ApplyStyler(TControl* Control, TCustomVadToolBarStyler* S) {
  if (auto* Glow = dynamic_cast<TVadCustomGlowButton*>(Control)) {
    Glow->SetAppearance(S->GlowButtonAppearance());
    return;
  }
  if (auto* Style = dynamic_cast<IVadStyle*>(Control); Style && dynamic_cast<IVadStyle*>(S) && S->VadStyle() != tsCustom)
    Style->SetComponentStyle(S->VadStyle());
}

void TVadCustomQuickAccessToolBar::ApplyStylerToControls() {
  TCustomVadToolBarStyler* S = GetStyler();
  if (!S) return;
  for (int I = 0; I < ControlCount(); ++I)
    if (!IsSpecial(Controls(I))) ApplyStyler(Controls(I), S);
  for (TControl* C : FHiddenCtrlList)
    if (C->Parent() != this) ApplyStyler(C, S);
  // The loops pass over this button because IsSpecial names it, so it is served here. The overflow
  // button gets its appearance in SetOverflowButtonVisible instead.
  if (FCustomizeButton) FCustomizeButton->SetAppearance(S->GlowButtonAppearance());
}

void TVadCustomQuickAccessToolBar::SetColorTones(const TColorTones& Tones) {
  const TColorTone& B = Tones.Background;
  // All three background colours at clNone mean that there are no tones to set; a single real
  // colour among them is enough to go on.
  if (B.BrushColor == clNone && B.BorderColor == clNone && B.TextColor == clNone) return;
  TVadToolBarPager* P = Pager();
  if (!P || !P->HasOfficeTones()) return;
  for (TVadCustomGlowButton* Button : GlowButtons()) Button->SetColorTones(Tones);
  if (!FHiddenCtrlList.empty() && FScrollButton && FScrollButton->Visible()) ToneOverflowButton(Tones);
}

// SetOverflowButtonVisible gives the button the styler's appearance each time it shows it, so the
// tones have to be set after that. The mirror half gets the same colour as the main half in all
// three states, and the text colour of the normal state is left alone.
void TVadCustomQuickAccessToolBar::ToneOverflowButton(const TColorTones& Tones) {
  TGlowButtonAppearance& A = *FScrollButton->Appearance();
  A.SetColor(Tones.Background.BrushColor);
  A.SetColorMirror(Tones.Background.BrushColor);
  A.SetBorderColor(Tones.Background.BorderColor);
  A.SetColorHot(Tones.Hover.BrushColor);
  A.SetColorMirrorHot(Tones.Hover.BrushColor);
  A.SetBorderColorHot(Tones.Hover.BorderColor);
  A.SetTextColorHot(Tones.Hover.TextColor);
  A.SetColorDown(Tones.Selected.BrushColor);
  A.SetColorMirrorDown(Tones.Selected.BrushColor);
  A.SetBorderColorDown(Tones.Selected.BorderColor);
  A.SetTextColorDown(Tones.Selected.TextColor);
  // The end colours of the gradients are cleared, so that no colour of the earlier appearance is
  // mixed into the flat tones.
  for (auto Setter : {&TGlowButtonAppearance::SetColorTo, &TGlowButtonAppearance::SetColorMirrorTo,
                      &TGlowButtonAppearance::SetColorHotTo, &TGlowButtonAppearance::SetColorMirrorHotTo,
                      &TGlowButtonAppearance::SetColorDownTo, &TGlowButtonAppearance::SetColorMirrorDownTo})
    (A.*Setter)(clNone);
}

// A button that has moved to the overflow panel has another parent and shows no tip here.
void TVadCustomQuickAccessToolBar::ShowKeyTips() {
  for (TControl* C : FCtrlList)
    if (auto* B = dynamic_cast<TVadCustomGlowButton*>(C); B && B->Enabled() && B->Visible() && B->Parent() == this)
      B->ShowShortCutHint();
}

// No state is tested, unlike in ShowKeyTips: a button that was disabled, hidden or moved after its
// tip came up must still lose the tip.
void TVadCustomQuickAccessToolBar::HideKeyTips() {
  for (TControl* C : FCtrlList)
    if (auto* B = dynamic_cast<TVadCustomGlowButton*>(C)) B->HideShortCutHint();
}

// A full match clicks its button; a partial one counts and stays shown; the
// others are hidden.
bool TVadCustomQuickAccessToolBar::ProcessKeyTip(const String& Text, int& Count) {
  // Count is added to and not reset here, so the caller sets its start value. With the tips "01",
  // "02" and "A" and Text "0", Count rises by 2 and the tip "A" is hidden.
  for (TControl* C : FCtrlList) {
    auto* B = dynamic_cast<TVadCustomGlowButton*>(C);
    if (!B) continue;
    const String Tip = B->ShortCutHint();
    // A full match ends the search even if the button is disabled or not visible: nothing is
    // clicked then, but the pager is told and the key counts as used. Returning at once also keeps
    // the loop from going on over FCtrlList after a click handler that may have changed it.
    if (AnsiUpperCase(Tip) == AnsiUpperCase(Text)) {
      if (B->Enabled() && B->Visible()) {
        B->SetFocus();
        B->Invalidate();
        B->PerformClick();
      }
      if (TVadToolBarPager* P = Pager(); P && P->OnQATKeyTipClicked) P->OnQATKeyTipClicked();
      return true;
    }
    if (Tip.empty()) continue;
    if (StartsWithNoCase(Tip, Text))
      ++Count;
    else
      B->HideShortCutHint();
  }
  return false;
}

// With the pager's ShowDisabledControlsHint, a disabled control under the
// mouse gives its own hint.
void TVadCustomQuickAccessToolBar::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  TVadToolBarPager* P = Pager();
  if (!P || !P->ShowDisabledControlsHint() || Designing()) return;
  TControl* Under = ControlAtPos(TPoint(X, Y), true);
  // Moving about within one control changes nothing, so its hint is not cancelled at each mouse
  // move.
  if (Under == FHintCtrl) return;
  // The free notification moves along with FHintCtrl; Notification clears the field when that
  // control is destroyed, so no stale pointer reaches CMHintShow.
  if (FHintCtrl) FHintCtrl->RemoveFreeNotification(this);
  FHintCtrl = Under;
  if (Under) Under->FreeNotification(this);
  Application->CancelHint();
}

void TVadCustomQuickAccessToolBar::CMHintShow(TMessage& Message) {
  TCustomControl::CMHintShow(Message);
  auto* Info = reinterpret_cast<THintInfo*>(Message.LParam);
  // An enabled control is left to show its own hint; only a disabled one with ShowHint set is
  // answered for here.
  if (!Info || !FHintCtrl || FHintCtrl->Enabled() || !FHintCtrl->ShowHint()) return;
  // A text that is neither empty nor the bar's own hint was put there by someone else and is kept.
  if (!Info->HintStr.empty() && Info->HintStr != Hint()) return;
  Info->HintStr = FHintCtrl->Hint();
  Info->HintControl = FHintCtrl;
}

}  // namespace vad_toolbar
