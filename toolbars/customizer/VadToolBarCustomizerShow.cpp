// The customizer's dialog shown below its toolbar: texts, offered buttons,
// place on the screen, and what its closing asks for.
#include <optional>

#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/forms/Application.h"
#include "toolbars/customizer/CustomizerForm.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

void PutTexts(TCustomizerForm& f, const TDialogSettings& d) {
  const std::pair<TButton*, const String*> hints[] = {{f.TopButton, &d.TopHint},
                                                      {f.UpButton, &d.UpHint},
                                                      {f.DownButton, &d.DownHint},
                                                      {f.BottomButton, &d.BottomHint},
                                                      {f.AddButton, &d.AddHint},
                                                      {f.AddGlowButton, &d.AddGlowButtonHint},
                                                      {f.SeparatorButton, &d.AddSeparatorHint},
                                                      {f.DeleteButton, &d.DeleteHint},
                                                      {f.ClearButton, &d.DeleteAllHint},
                                                      {f.BtnEdit, &d.EditHint}};
  for (const auto& [button, hint] : hints) button->SetHint(*hint);
  f.LblToolbarItems->SetCaption(d.ToolBarLabel);
  f.LblCommands->SetCaption(d.CommandLabel);
  f.LblCaption->SetCaption(d.CaptionLabel);
  f.LblGlphPos->SetCaption(d.GlyphPosLabel);
  f.ChkLargeIcon->SetCaption(d.LargeIconCheck);
  f.SetCaption(d.Caption);
  f.BtnOk->SetCaption(d.OKButtonCaption);
  f.BtnOk->SetHint(d.OKButtonHint);
  f.BtnCancel->SetCaption(d.CancelButtonCaption);
  f.BtnCancel->SetHint(d.CancelButtonHint);
  f.BtnReset->SetCaption(d.ResetButtonCaption);
  f.BtnReset->SetHint(d.ResetButtonHint);
  const String* positions[] = {&d.GlyphPositionLeftCaption, &d.GlyphPositionTopCaption, &d.GlyphPositionRightCaption,
                               &d.GlyphPositionBottomCaption};
  for (int i = 0; i < 4; ++i) f.CmBxGlphPos->Items()->Put(i, *positions[i]);
}

// The editing buttons the options offer, packed upwards below the move buttons.
void OfferButtons(TCustomizerForm& f, const TCustomizedOptions& o, bool haveCommands) {
  for (TButton* b : {f.TopButton, f.BottomButton, f.UpButton, f.DownButton}) b->SetVisible(o.ReOrder());
  f.DeleteButton->SetVisible(o.Delete());
  f.ClearButton->SetVisible(o.DeleteAll());
  f.AddButton->SetVisible(o.AddButton() && haveCommands);
  f.SeparatorButton->SetVisible(o.AddSeparator());
  f.AddGlowButton->SetVisible(o.AddGlowButton());
  f.BtnEdit->SetVisible(o.EditButton());
  int next = f.TopButton->Visible() ? f.BottomButton->Top() + f.BottomButton->Height() : f.TopButton->Top();
  for (TButton* b : {f.AddButton, f.AddGlowButton, f.SeparatorButton, f.DeleteButton, f.ClearButton, f.BtnEdit}) {
    if (!b->Visible()) continue;
    b->SetTop(next);
    next += b->Height();
  }
  f.LstBxToolBarItems->SetDragMode(o.ReOrder() ? dmAutomatic : dmManual);
}

}  // namespace

// The dialog has no owner: freeing the customizer (or its toolbar) while the dialog
// runs cancels it, and it is freed here once its modal loop is over.
void TVadToolBarCustomizer::ShowDialog() {
  if (!FVadToolBar || FDialog) return;
  auto form = std::make_unique<TCustomizerForm>(nullptr);
  FDialog = form.get();
  TGuard<TVadToolBarCustomizer> self(this);
  TScopeExit forget([&self] {
    if (self) self->FDialog = nullptr;
  });
  form->SetCustomizer(this);
  PutTexts(*form, *FDialogSettings);
  form->ShowCaptionEdit(FDialogSettings->EditCaption);
  form->ShowGlyphPosition(FDialogSettings->EditGlyphPosition);
  form->ChkLargeIcon->SetVisible(FDialogSettings->LargeIcon && FLargeImages);
  form->LoadComponents();
  form->CmBxIcon->SetEnabled(FDialogSettings->EditGlyph);
  OfferButtons(*form, *FOptions, FCommands->Count() > 0);
  RunDialog();
}

// Below the toolbar's right end, kept above the work area's bottom; a dialog
// passing the right edge goes left of a right-docked toolbar, else to the edge.
TPoint TVadToolBarCustomizer::DialogPlace() const {
  TWinControl* parent = FVadToolBar->Parent();
  TPoint p(FVadToolBar->Left() + FVadToolBar->Width() - 12, FVadToolBar->Top() + FVadToolBar->Height() + 1);
  if (parent) p = parent->ClientToScreen(p);
  const TRect work = Screen->WorkAreaRect();
  if (p.Y + FDialog->Height() + 2 > work.Bottom) p.Y = work.Bottom - FDialog->Height() - 2;
  if (p.X + FDialog->Width() > work.Right)
    p.X = FVadToolBar->Position() == daRight ? FVadToolBar->ClientToScreen(TPoint(0, 0)).X - FDialog->Width()
                                             : work.Right - FDialog->Width();
  return p;
}

// Each handler may free the customizer, its toolbar or their form: what runs
// after one goes on only while the customizer and its toolbar are there.
void TVadToolBarCustomizer::RunDialog() {
  TCustomizerForm* form = FDialog;
  TGuard<TVadToolBarCustomizer> self(this);
  TPoint p = DialogPlace();
  bool canShow = true;
  Fire(OnCanShow, this, p.X, p.Y, canShow);
  if (!self || !FVadToolBar || !canShow) return;
  form->SetPosition(poDesigned);
  form->SetBounds(p.X, p.Y, form->Width(), form->Height());
  Fire(OnBeforeDisplay, this);
  if (!self || !FVadToolBar) return;
  const std::optional<TModalResult> result = ServeFor([&] { return form->ShowModal(); }, this);
  if (!result) return;
  if (*result == mrOk && form->Modified()) {
    ApplyCustomLayout();
    Fire(OnAfterPost, this);
  } else if (*result == mrCustomizerReset) {
    RestoreOriginalLayout();
  }
}

}  // namespace vad_toolbar
