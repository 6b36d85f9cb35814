// The minimise, restore and close buttons of a maximised MDI child, which the
// pager shows at the right end of its tab row while AutoMDIButtons is on. The
// pager listens to its form's window moves through a hook on the form's
// window procedure; only one pager at a time is the MDI pager.
#include <cmath>
#include <utility>

#include "controls/QvWndProcHook.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/Messages.h"
#include "toolbars/ribbon/pager/VadToolBarPagerPrivate.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/ribbon/pager/VadPagerInternal.h"

namespace vad_toolbar {

namespace {

// Ties three buttons on the pager to the form's active MDI child. HookMDIForm claims the single
// MDI pager slot and listens to the form, UpdateMDIState notes when a maximised child comes or
// goes, and UpdateMDIButtons creates, places, enables or hides the buttons. A click goes to
// MDIButtonClicked, which looks up the child again before acting on it.
constexpr int kGlyphSize = 14;
constexpr TColor kKey = TColor(0xFF00FF);

// The pager that holds the slot, or null. A second pager's request is ignored until the holder
// gives it up through HookMDIForm(false).
TVadToolBarPager* gMDIPager = nullptr;

enum TMDIGlyph : uint8_t { mgClose, mgRestore, mgMinimize };

void LoadMDIGlyph(TVadGlowButton& button, TMDIGlyph glyph, TColor color) {
  TBitmap bitmap;
  bitmap.SetSize(kGlyphSize, kGlyphSize);
  TCanvas* c = bitmap.Canvas();
  c->Brush()->SetColor(kKey);
  c->FillRect(TRect(0, 0, button.Width(), button.Height()));
  const TRect r(0, 0, kGlyphSize, kGlyphSize);
  switch (glyph) {
    case mgClose: DrawCloseGlyph(c, r, color, 2); break;
    case mgRestore: DrawRestoreGlyph(c, r, color, true); break;
    case mgMinimize: DrawMinimizeGlyph(c, r, color, true); break;
  }
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  // Saving leaves the position at the end of the stream, so it is rewound before the picture is
  // read back.
  stream.SetPosition(0);
  button.Picture()->LoadFromStream(stream);
}

bool IsMaximized(const TCustomForm* form) { return form && form->WindowState() == wsMaximized; }

}  // namespace

bool TVadToolBarPager::MDIFormMessage(TMessage& message) {
  if (message.Msg == WM_WINDOWPOSCHANGED && gMDIPager) gMDIPager->Invalidate();
  return false;
}

void TVadToolBarPager::HookMDIForm(bool on) {
  if (on) {
    TCustomForm* form = GetParentForm(this);
    if (gMDIPager || !form) return;
    gMDIPager = this;
    FData->FMDIChildForm = nullptr;
    FData->FMDIHookedForm = form;
    // The hook reaches the pager through this shared cell, not directly, so emptying the cell
    // disarms a hook that outlives the pager's use of it. The cell must be kept until unhooking,
    // which builds its hook from the same cell and method.
    FData->FMDIHookTarget = std::make_shared<TVadToolBarPager*>(this);
    HookWindowProc(form, FormHook(FData->FMDIHookTarget, &TVadToolBarPager::MDIFormMessage), hoAfterMsg);
    return;
  }
  // Only the holder may unhook. This also ensures that the cell dereferenced below exists, since
  // it is made when the slot is taken.
  if (gMDIPager != this) return;
  gMDIPager = nullptr;
  FData->FMDIChildForm = nullptr;
  // A form being destroyed keeps its hooks, so the cell is emptied first.
  *FData->FMDIHookTarget = nullptr;
  TCustomForm* form = std::exchange(FData->FMDIHookedForm, nullptr);
  if (form) {
    UnhookWindowProc(form, FormHook(FData->FMDIHookTarget, &TVadToolBarPager::MDIFormMessage), hoAfterMsg);
    if (form->HandleAllocated()) SetWindowRgn(form->Handle(), nullptr, TRUE);
  }
  Invalidate();
}

void TVadToolBarPager::SetAutoMDIButtons(bool value) {
  if (value == FData->FAutoMDIButtons) return;
  FData->FAutoMDIButtons = value;
  // While designing or loading, only the flag changes; no hook is set and no button is made.
  if (Designing() || LoadingState()) return;
  HookMDIForm(value);
  UpdateMDIButtons(true);
}

void TVadToolBarPager::UpdateMDIState() {
  TCustomForm* form = GetParentForm(this);
  FData->FMDIChildForm = FData->FAutoMDIButtons && form ? form->ActiveMDIChild() : nullptr;
  const bool visible = FData->FAutoMDIButtons && IsMaximized(FData->FMDIChildForm);
  // The child is noted on every call, but the buttons are redone only when their visibility
  // changes. The help and expand/collapse buttons follow, because the help button's place depends
  // on whether these are shown.
  if (visible == FData->FMDIButtonsVisible) return;
  FData->FMDIButtonsVisible = visible;
  UpdateMDIButtons(true);
  UpdateHelpButton();
  UpdateExpandCollapseButton();
}

TRect TVadToolBarPager::GetMDIButtonsRect() const {
  if (!MDIButtonsShown()) return TRect(-1, -1, -1, -1);
  const TRect base = TabRowBeforeButtons();
  // A visible scroll button moves the start past the scroller's room. Without one, a row ending at
  // 600 with buttons 20 wide and a space of 2 gives 602 to 668.
  const int left = base.Right + (FData->FLeftScrollBtn && FData->FLeftScrollBtn->Visible() ? 36 : 2);
  return TRect(left, base.Top, left + 3 * (FData->FMDIButtonsWidth + FData->FMDIButtonsSpace), base.Bottom);
}

void TVadToolBarPager::UpdateMDIButtons(bool forceImages) {
  if (Designing()) return;
  TCustomForm* form = GetParentForm(this);
  TCustomForm* child = form ? form->ActiveMDIChild() : nullptr;
  // A child that is not maximised hides the buttons; having no child does not by itself, but then
  // all three end up disabled below.
  if (!MDIButtonsShown() || !form || form->BorderIcons().Empty() || (child && !IsMaximized(child))) {
    for (TVadGlowButton* button : {FData->FMDICloseBtn, FData->FMDIMinBtn, FData->FMDIMaxBtn})
      if (button) button->SetVisible(false);
    return;
  }
  // The loop runs over the addresses of the fields so that a missing button can be stored in its
  // field.
  for (TVadGlowButton** button : {&FData->FMDICloseBtn, &FData->FMDIMinBtn, &FData->FMDIMaxBtn}) {
    if (*button) continue;
    *button = CreatePagerButton(*this);
    (*button)->SetBounds(0, 0, FData->FMDIButtonsWidth, FData->FMDIButtonsWidth);
    // The handler needs the button itself, copied by value, as the loop variable is gone by the
    // time of a click.
    TVadGlowButton* clicked = *button;
    (*button)->OnClick = [this, clicked](TPersistent*) { MDIButtonClicked(clicked); };
  }
  UpdateButtonHints();
  const TRect r = GetMDIButtonsRect();
  // Centred and then raised by 4 px, which offsets the 4 px by which the row was lowered: height
  // 26 and a button of 20 give 3 - 4, one pixel above the row's top.
  const int top = r.Top + (r.Height() - FData->FMDICloseBtn->Height()) / 2 - 4;
  int x = r.Left;
  for (TVadGlowButton* button : {FData->FMDIMinBtn, FData->FMDIMaxBtn, FData->FMDICloseBtn}) {
    ApplyPagerButtonAppearance(*this, *button);
    button->SetBounds(x, top, FData->FMDIButtonsWidth, FData->FMDIButtonsWidth);
    x += FData->FMDIButtonsWidth + FData->FMDIButtonsSpace;
  }
  // A button created above stays without a picture until this runs.
  if (forceImages) ApplyMDIGlyphs();
  const TBorderIcons icons = child ? child->BorderIcons() : TBorderIcons{};
  FData->FMDICloseBtn->SetEnabled(icons.Contains(biSystemMenu));
  FData->FMDIMinBtn->SetEnabled(icons.Contains(biMinimize));
  FData->FMDIMaxBtn->SetEnabled(icons.Contains(biMaximize));
  for (TVadGlowButton* button : {FData->FMDIMinBtn, FData->FMDIMaxBtn, FData->FMDICloseBtn}) {
    button->SetVisible(true);
    button->BringToFront();
  }
}

// The three buttons must exist already. Without a styler there is no text colour to draw with, and
// the pictures stay as they are.
void TVadToolBarPager::ApplyMDIGlyphs() {
  if (!FData->FCurrentToolBarStyler) return;
  const TColor color = FData->FCurrentToolBarStyler->PagerCaption()->TextColor();
  LoadMDIGlyph(*FData->FMDICloseBtn, mgClose, color);
  LoadMDIGlyph(*FData->FMDIMinBtn, mgMinimize, color);
  TCustomForm* form = GetParentForm(this);
  if (form && form->ActiveMDIChild()) LoadMDIGlyph(*FData->FMDIMaxBtn, mgRestore, color);
}

void TVadToolBarPager::MDIButtonClicked(TVadGlowButton* button) {
  TCustomForm* form = GetParentForm(this);
  FData->FMDIChildForm = form ? form->ActiveMDIChild() : nullptr;
  TCustomForm* child = FData->FMDIChildForm;
  const bool acts = FData->FAutoMDIButtons && IsMaximized(child) && FData->FMDIButtonsVisible;
  if (button == FData->FMDIMinBtn) {
    if (acts && child->BorderIcons().Contains(biMinimize)) child->SetWindowState(wsMinimized);
    return;
  }
  // Closing may free the child, but it is not touched again: the next line compares the button
  // first, and a close click fails that test.
  if (acts && button == FData->FMDICloseBtn) child->Close();
  if (acts && button == FData->FMDIMaxBtn && child->BorderIcons().Contains(biMaximize)) child->SetWindowState(wsNormal);
  UpdateMDIButtons(true);
}

}  // namespace vad_toolbar
