// The customizer's dialog shown below its toolbar: texts, offered buttons,
// place on the screen, and what its closing asks for.
#include "platform/vcl/forms/Application.h"
#include "toolbars/customizer/CustomizerForm.h"
#include "toolbars/customizer/VadToolBarCustomizer.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

namespace {

void PutTexts(TCustomizerForm& F, const TDialogSettings& D) {
  const std::pair<TButton*, const String*> Hints[] = {
      {F.TopButton, &D.TopHint},         {F.UpButton, &D.UpHint},
      {F.DownButton, &D.DownHint},       {F.BottomButton, &D.BottomHint},
      {F.AddButton, &D.AddHint},         {F.AddGlowButton, &D.AddGlowButtonHint},
      {F.SeparatorButton, &D.AddSeparatorHint}, {F.DeleteButton, &D.DeleteHint},
      {F.ClearButton, &D.DeleteAllHint}, {F.BtnEdit, &D.EditHint}};
  for (const auto& [Button, Hint] : Hints) Button->SetHint(*Hint);
  F.LblToolbarItems->SetCaption(D.ToolBarLabel);
  F.LblCommands->SetCaption(D.CommandLabel);
  F.LblCaption->SetCaption(D.CaptionLabel);
  F.LblGlphPos->SetCaption(D.GlyphPosLabel);
  F.ChkLargeIcon->SetCaption(D.LargeIconCheck);
  F.SetCaption(D.Caption);
  F.BtnOk->SetCaption(D.OKButtonCaption);
  F.BtnOk->SetHint(D.OKButtonHint);
  F.BtnCancel->SetCaption(D.CancelButtonCaption);
  F.BtnCancel->SetHint(D.CancelButtonHint);
  F.BtnReset->SetCaption(D.ResetButtonCaption);
  F.BtnReset->SetHint(D.ResetButtonHint);
  const String* Positions[] = {&D.GlyphPositionLeftCaption, &D.GlyphPositionTopCaption, &D.GlyphPositionRightCaption,
                               &D.GlyphPositionBottomCaption};
  for (int i = 0; i < 4; ++i) F.CmBxGlphPos->Items()->Put(i, *Positions[i]);
}

// The editing buttons the options offer, packed upwards below the move buttons.
void OfferButtons(TCustomizerForm& F, const TCustomizedOptions& O, bool HaveCommands) {
  for (TButton* B : {F.TopButton, F.BottomButton, F.UpButton, F.DownButton}) B->SetVisible(O.ReOrder());
  F.DeleteButton->SetVisible(O.Delete());
  F.ClearButton->SetVisible(O.DeleteAll());
  F.AddButton->SetVisible(O.AddButton() && HaveCommands);
  F.SeparatorButton->SetVisible(O.AddSeparator());
  F.AddGlowButton->SetVisible(O.AddGlowButton());
  F.BtnEdit->SetVisible(O.EditButton());
  int Next = F.TopButton->Visible() ? F.BottomButton->Top() + F.BottomButton->Height() : F.TopButton->Top();
  for (TButton* B : {F.AddButton, F.AddGlowButton, F.SeparatorButton, F.DeleteButton, F.ClearButton, F.BtnEdit}) {
    if (!B->Visible()) continue;
    B->SetTop(Next);
    Next += B->Height();
  }
  F.SetItemsDraggable(O.ReOrder());
}

}  // namespace

void TVadToolBarCustomizer::ShowDialog() {
  if (!FVadToolBar) return;
  if (!FDialog) FDialog = new TCustomizerForm(this);
  std::unique_ptr<TCustomizerForm> Form(FDialog);
  struct TForget {
    TCustomizerForm*& Dialog;
    ~TForget() { Dialog = nullptr; }
  } Forget{FDialog};
  Form->SetCustomizer(this);
  PutTexts(*Form, *FDialogSettings);
  Form->ShowCaptionEdit(FDialogSettings->EditCaption);
  Form->ShowGlyphPosition(FDialogSettings->EditGlyphPosition);
  Form->ChkLargeIcon->SetVisible(FDialogSettings->LargeIcon && FLargeImages);
  Form->LoadComponents();
  Form->CmBxIcon->SetEnabled(FDialogSettings->EditGlyph);
  OfferButtons(*Form, *FOptions, FCommands->Count() > 0);
  RunDialog();
}

// Below the toolbar's right end, kept above the work area's bottom; a dialog
// passing the right edge goes left of a right-docked toolbar, else to the edge.
TPoint TVadToolBarCustomizer::DialogPlace() const {
  TWinControl* Parent = FVadToolBar->Parent();
  TPoint P(FVadToolBar->Left() + FVadToolBar->Width() - 12, FVadToolBar->Top() + FVadToolBar->Height() + 1);
  if (Parent) P = Parent->ClientToScreen(P);
  const TRect Work = Screen->WorkAreaRect();
  if (P.Y + FDialog->Height() + 2 > Work.Bottom) P.Y = Work.Bottom - FDialog->Height() - 2;
  if (P.X + FDialog->Width() > Work.Right)
    P.X = FVadToolBar->Position() == daRight ? FVadToolBar->ClientToScreen(TPoint(0, 0)).X - FDialog->Width()
                                              : Work.Right - FDialog->Width();
  return P;
}

void TVadToolBarCustomizer::RunDialog() {
  TCustomizerForm* Form = FDialog;
  TPoint P = DialogPlace();
  bool CanShow = true;
  if (OnCanShow) OnCanShow(this, P.X, P.Y, CanShow);
  if (!CanShow) return;
  Form->SetPosition(poDesigned);
  Form->SetBounds(P.X, P.Y, Form->Width(), Form->Height());
  if (OnBeforeDisplay) OnBeforeDisplay(this);
  const TModalResult Result = Form->ShowModal();
  if (Result == mrOk && Form->Modified()) {
    ApplyCustomLayout();
    if (OnAfterPost) OnAfterPost(this);
  } else if (Result == mrCustomizerReset) {
    RestoreOriginalLayout();
  }
}

}  // namespace vad_toolbar
