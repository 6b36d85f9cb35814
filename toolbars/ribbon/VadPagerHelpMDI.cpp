// The minimise, restore and close buttons of a maximised MDI child, which the
// pager shows at the right end of its tab row while AutoMDIButtons is on. The
// pager listens to its form's window moves through a hook on the form's
// window procedure; only one pager at a time is the MDI pager.
#include <cmath>

#include "controls/QvWndProcHook.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/Messages.h"
#include "toolbarbase/VadToolBarPagerPrivate.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/ribbon/VadPagerInternal.h"

namespace vad_toolbar {

namespace {

constexpr int kGlyphSize = 14;
constexpr TColor kKey = TColor(0xFF00FF);

// The pager that holds the form hook, or null. HookMDIForm sets it only while it is null, and only
// the holder clears it there.
TVadToolBarPager* MDIPager = nullptr;

enum TMDIGlyph : uint8_t { mgClose, mgRestore, mgMinimize };

void LoadMDIGlyph(TVadGlowButton& Button, TMDIGlyph Glyph, TColor Color) {
  TBitmap Bitmap;
  Bitmap.SetSize(kGlyphSize, kGlyphSize);
  TCanvas* C = Bitmap.Canvas();
  C->Brush()->SetColor(kKey);
  C->FillRect(TRect(0, 0, Button.Width(), Button.Height()));
  const TRect R(0, 0, kGlyphSize, kGlyphSize);
  switch (Glyph) {
    case mgClose: DrawCloseGlyph(C, R, Color, 2); break;
    case mgRestore: DrawRestoreGlyph(C, R, Color, true); break;
    case mgMinimize: DrawMinimizeGlyph(C, R, Color, true); break;
  }
  TMemoryStream Stream;
  Bitmap.SaveToStream(Stream);
  // Saving leaves the position at the end, so the stream is rewound before the picture reads it.
  Stream.SetPosition(0);
  Button.Picture()->LoadFromStream(Stream);
}

bool IsMaximized(const TCustomForm* Form) { return Form && Form->WindowState() == wsMaximized; }

}  // namespace

// Runs after the form has handled the message (hoAfterMsg). It only repaints the MDI pager and
// returns false for every message.
bool TVadToolBarPager::MDIFormMessage(TMessage& Message) {
  if (Message.Msg == WM_WINDOWPOSCHANGED && MDIPager) MDIPager->Invalidate();
  return false;
}

void TVadToolBarPager::HookMDIForm(bool On) {
  TCustomForm* Form = GetParentForm(this);
  const TQvControlHook Hook = MakeControlHook(this, &TVadToolBarPager::MDIFormMessage);
  if (On) {
    // A second pager gets no hook while another one holds it, and its later call with On false
    // then stops at the MDIPager test.
    if (MDIPager || !Form) return;
    MDIPager = this;
    FData->FMDIChildForm = nullptr;
    HookWindowProc(Form, Hook, hoAfterMsg);
    return;
  }
  if (MDIPager != this) return;
  MDIPager = nullptr;
  FData->FMDIChildForm = nullptr;
  if (Form) {
    UnhookWindowProc(Form, Hook, hoAfterMsg);
    // A null region gives the form its full window rectangle back.
    if (Form->HandleAllocated()) SetWindowRgn(Form->Handle(), nullptr, TRUE);
  }
  Invalidate();
}

void TVadToolBarPager::SetAutoMDIButtons(bool Value) {
  if (Value == FData->FAutoMDIButtons) return;
  FData->FAutoMDIButtons = Value;
  // While designing or loading only the flag is stored; neither the hook nor the buttons are
  // touched.
  if (Designing() || LoadingState()) return;
  HookMDIForm(Value);
  UpdateMDIButtons(true);
}

// Looks up the active child afresh and does further work only when the visibility flips. Switching
// from one maximised child to another therefore updates FMDIChildForm but rebuilds nothing.
void TVadToolBarPager::UpdateMDIState() {
  TCustomForm* Form = GetParentForm(this);
  FData->FMDIChildForm = FData->FAutoMDIButtons && Form ? Form->ActiveMDIChild() : nullptr;
  const bool Visible = FData->FAutoMDIButtons && IsMaximized(FData->FMDIChildForm);
  if (Visible == FData->FMDIButtonsVisible) return;
  FData->FMDIButtonsVisible = Visible;
  // The MDI buttons come first because GetHelpButtonRect places the help button against their
  // rectangle.
  UpdateMDIButtons(true);
  UpdateHelpButton();
  UpdateExpandCollapseButton();
}

TRect TVadToolBarPager::GetMDIButtonsRect() const {
  if (!MDIButtonsShown()) return TRect(-1, -1, -1, -1);
  const TRect Base = TabRowBeforeButtons();
  // The strip starts 2 pixels after the tab row, or 36 when the left scroll button is visible. Its
  // width is three button-plus-space steps, so a width of 18 and a space of 2 would give 60.
  const int Left = Base.Right + (FData->FLeftScrollBtn && FData->FLeftScrollBtn->Visible() ? 36 : 2);
  return TRect(Left, Base.Top, Left + 3 * (FData->FMDIButtonsWidth + FData->FMDIButtonsSpace), Base.Bottom);
}

// Hides the three buttons or creates, places and enables them. ForceImages also redraws the
// glyphs.
void TVadToolBarPager::UpdateMDIButtons(bool ForceImages) {
  if (Designing()) return;
  TCustomForm* Form = GetParentForm(this);
  TCustomForm* Child = Form ? Form->ActiveMDIChild() : nullptr;
  // An active child that is not maximised hides the buttons, but having no child at all does not;
  // they are then shown disabled.
  if (!MDIButtonsShown() || !Form || Form->BorderIcons().Empty() || (Child && !IsMaximized(Child))) {
    for (TVadGlowButton* Button : {FData->FMDICloseBtn, FData->FMDIMinBtn, FData->FMDIMaxBtn})
      if (Button) Button->SetVisible(false);
    return;
  }
  // Iterates over the addresses of the fields, so that a button created here is stored in FData.
  for (TVadGlowButton** Button : {&FData->FMDICloseBtn, &FData->FMDIMinBtn, &FData->FMDIMaxBtn}) {
    if (*Button) continue;
    *Button = CreatePagerButton(*this);
    (*Button)->SetBounds(0, 0, FData->FMDIButtonsWidth, FData->FMDIButtonsWidth);
    // The handler keeps the button itself, not the loop's pointer to the field, and
    // MDIButtonClicked compares it with the three fields.
    TVadGlowButton* Clicked = *Button;
    (*Button)->OnClick = [this, Clicked](TPersistent*) { MDIButtonClicked(Clicked); };
  }
  UpdateButtonHints();
  const TRect R = GetMDIButtonsRect();
  const int Top = R.Top + (R.Height() - FData->FMDICloseBtn->Height()) / 2 - 4;
  int X = R.Left;
  // This order fixes the layout from left to right: minimise, restore, close.
  for (TVadGlowButton* Button : {FData->FMDIMinBtn, FData->FMDIMaxBtn, FData->FMDICloseBtn}) {
    ApplyPagerButtonAppearance(*this, *Button);
    Button->SetBounds(X, Top, FData->FMDIButtonsWidth, FData->FMDIButtonsWidth);
    X += FData->FMDIButtonsWidth + FData->FMDIButtonsSpace;
  }
  if (ForceImages) ApplyMDIGlyphs();
  // Without a child the set is empty, which disables all three buttons.
  const TBorderIcons Icons = Child ? Child->BorderIcons() : TBorderIcons{};
  FData->FMDICloseBtn->SetEnabled(Icons.Contains(biSystemMenu));
  FData->FMDIMinBtn->SetEnabled(Icons.Contains(biMinimize));
  FData->FMDIMaxBtn->SetEnabled(Icons.Contains(biMaximize));
  for (TVadGlowButton* Button : {FData->FMDIMinBtn, FData->FMDIMaxBtn, FData->FMDICloseBtn}) {
    Button->SetVisible(true);
    Button->BringToFront();
  }
}

void TVadToolBarPager::ApplyMDIGlyphs() {
  // The glyph colour comes from the styler, so without one the buttons keep the pictures they
  // have.
  if (!FData->FCurrentToolBarStyler) return;
  const TColor Color = FData->FCurrentToolBarStyler->PagerCaption()->TextColor();
  LoadMDIGlyph(*FData->FMDICloseBtn, mgClose, Color);
  LoadMDIGlyph(*FData->FMDIMinBtn, mgMinimize, Color);
  TCustomForm* Form = GetParentForm(this);
  if (Form && Form->ActiveMDIChild()) LoadMDIGlyph(*FData->FMDIMaxBtn, mgRestore, Color);
}

// Reads the active child again at the click instead of relying on the stored one, and acts only if
// it is still maximised and the buttons are showing. Minimising returns at once, while the other
// two paths end by refreshing the buttons.
void TVadToolBarPager::MDIButtonClicked(TVadGlowButton* Button) {
  TCustomForm* Form = GetParentForm(this);
  FData->FMDIChildForm = Form ? Form->ActiveMDIChild() : nullptr;
  TCustomForm* Child = FData->FMDIChildForm;
  const bool Acts = FData->FAutoMDIButtons && IsMaximized(Child) && FData->FMDIButtonsVisible;
  if (Button == FData->FMDIMinBtn) {
    if (Acts && Child->BorderIcons().Contains(biMinimize)) Child->SetWindowState(wsMinimized);
    return;
  }
  if (Acts && Button == FData->FMDICloseBtn) Child->Close();
  if (Acts && Button == FData->FMDIMaxBtn && Child->BorderIcons().Contains(biMaximize)) Child->SetWindowState(wsNormal);
  // Looks up the active child anew, since the one just closed or restored may no longer be active
  // or maximised.
  UpdateMDIButtons(true);
}

}  // namespace vad_toolbar
