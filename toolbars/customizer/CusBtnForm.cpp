// The button-properties dialog: one entry of the customizer dialog edited.
#include <algorithm>

#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/customizer/CustomizerForm.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TCusBtnForm::TCusBtnForm(TComponent* AOwner) : TForm(AOwner) {
  ReadDialogLayout(*this, kCusBtnFormText);
#define KES_CUSTOMIZER_BIND(Type, Name) Name = static_cast<Type*>(FindComponent(u## #Name));
  KES_CUSBTN_CONTROLS(KES_CUSTOMIZER_BIND)
#undef KES_CUSTOMIZER_BIND
}

void TCusBtnForm::Prepare(TVadToolBarCustomizer* Customizer, const TVTBItemProp* Prop) {
  FToolBarCustomizer = Customizer;
  const TDialogSettings& D = *Customizer->DialogSettings();
  const TButtonProperties& W = *Customizer->ButtonProperties();
  LblBtnCaption->SetCaption(D.ButtonEditCaptionLabel);
  LblGlyph->SetCaption(D.ButtonEditIconLabel);
  ChkBtnVis->SetCaption(D.ButtonEditVisibleCheck);
  ChkBtnShowCap->SetCaption(D.ButtonEditCaptionCheck);
  LblBtnHint->SetCaption(D.ButtonEditHintLabel);
  SetCaption(D.ButtonEditCaption);
  BtnOk->SetCaption(D.OKButtonCaption);
  BtnOk->SetHint(D.OKButtonHint);
  BtnCancel->SetCaption(D.CancelButtonCaption);
  BtnCancel->SetHint(D.CancelButtonHint);
  TCustomImageList* Images = Customizer->VadToolBar()->Images();
  if (W.Glyph() && Images) {
    for (int i = 0; i < Images->Count(); ++i) CmBxGlyph->Items()->Add(u"");
    CmBxGlyph->Items()->Add(D.GlyphEditNoneIconCaption);
  }
  if (Prop) {
    EdtBtnCaption->SetText(Prop->Caption);
    EdtBtnHint->SetText(Prop->Hint);
    ChkBtnShowCap->SetChecked(Prop->ShowCaption);
    ChkBtnVis->SetChecked(Prop->Visible);
    // A glow button the customizer did not make keeps its own image.
    const bool Fixed = dynamic_cast<TVadCustomGlowButton*>(Prop->VTBItem) && !Prop->CustomizerCreated;
    CmBxGlyph->SetEnabled(!Fixed);
    if (Fixed) CmBxGlyph->Clear();
    if (!Fixed && Prop->ImageIndex < CmBxGlyph->Items()->Count()) CmBxGlyph->SetItemIndex(Prop->ImageIndex);
  }
  EdtBtnCaption->SetEnabled(W.Caption());
  EdtBtnHint->SetVisible(W.Hint());
  LblBtnHint->SetVisible(W.Hint());
  CmBxGlyph->SetVisible(W.Glyph());
  LblGlyph->SetVisible(W.Glyph());
  ChkBtnShowCap->SetVisible(W.ShowCaption());
  ChkBtnVis->SetVisible(W.Visible());
  if (!W.ShowCaption() && W.Visible()) ChkBtnVis->SetBounds(139, 11, ChkBtnVis->Width(), ChkBtnVis->Height());
  ArrangeRows();
}

// The edits after the widest shown label, the boxes after the edits, the
// group and dialog widened to hold them and the buttons centred.
void TCusBtnForm::ArrangeRows() {
  int W = 0;
  for (TLabel* L : {LblBtnCaption, LblBtnHint, LblGlyph})
    if (L->Visible()) W = std::max(W, L->Width());
  if (W <= 0) return;
  for (TControl* C : {static_cast<TControl*>(EdtBtnCaption), static_cast<TControl*>(EdtBtnHint), static_cast<TControl*>(CmBxGlyph)})
    C->SetLeft(W + 12);
  for (TLabel* L : {LblBtnCaption, LblBtnHint, LblGlyph}) L->SetLeft(W + 7 - L->Width());
  ChkBtnShowCap->SetLeft(std::max(ChkBtnShowCap->Left(), W + EdtBtnCaption->Width() + 16));
  ChkBtnVis->SetLeft(ChkBtnShowCap->Left());
  if (ChkBtnShowCap->Left() + EdtBtnCaption->Width() >= GroupBox1->Width())
    GroupBox1->SetWidth(ChkBtnShowCap->Left() + EdtBtnCaption->Width() + 3);
  if (GroupBox1->Left() + GroupBox1->Width() >= ClientWidth())
    SetClientWidth(GroupBox1->Left() + GroupBox1->Width() + 6);
  BtnOk->SetLeft(ClientWidth() / 2 - BtnOk->Width());
  BtnCancel->SetLeft(BtnOk->Left() + BtnOk->Width());
}

void TCusBtnForm::Store(TVTBItemProp& Prop) const {
  Prop.Caption = EdtBtnCaption->Text();
  Prop.Hint = EdtBtnHint->Text();
  Prop.Visible = ChkBtnVis->Checked();
  Prop.ShowCaption = ChkBtnShowCap->Checked();
  if (!FToolBarCustomizer->ButtonProperties()->Glyph() || !CmBxGlyph->Enabled()) return;
  const int Chosen = CmBxGlyph->ItemIndex();
  const int Index = Chosen < 0 || Chosen == CmBxGlyph->Items()->Count() - 1 ? -1 : Chosen;
  if (Chosen != Prop.ImageIndex) Prop.ForceImageIndex = true;
  Prop.ImageIndex = Index;
}

void TCustomizerForm::EditEntry() {
  const int S = LstBxToolBarItems->ItemIndex();
  TVTBItemProp* P = S >= 0 && S < EntryCount() ? EntryProp(S) : nullptr;
  auto Dialog = std::make_unique<TCusBtnForm>(this);
  Dialog->Prepare(FToolBarCustomizer, P);
  const TPoint At = ClientToScreen(TPoint(75, 120));
  Dialog->SetPosition(poDesigned);
  Dialog->SetBounds(At.X, At.Y, Dialog->Width(), Dialog->Height());
  if (Dialog->ShowModal() != mrOk || !P || P->IsSeparator || dynamic_cast<TVadToolBarSeparator*>(P->VTBItem)) return;
  if (!P->VTBItem && !P->IsVTBButton && !P->IsGlowButton) return;
  Dialog->Store(*P);
  LstBxToolBarItems->Items()->Put(S, P->Caption);
  SetModified();
}

}  // namespace vad_toolbar
