// The customizer dialog: its layout read and bound, the lists loaded from the
// toolbar and the commands, the settings group arranged, the buttons updated.
#include "toolbars/customizer/CustomizerForm.h"

#include "platform/rtl/Conversions.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TCustomizerForm::TCustomizerForm(TComponent* AOwner) : TForm(AOwner) {
  ReadDialogLayout(*this, kCustomizerFormText);
  BindControls();
  BindEvents();
}

TCustomizerForm::~TCustomizerForm() = default;

void TCustomizerForm::BindControls() {
#define KES_CUSTOMIZER_BIND(Type, Name) Name = static_cast<Type*>(FindComponent(u## #Name));
  KES_CUSTOMIZER_CONTROLS(KES_CUSTOMIZER_BIND)
#undef KES_CUSTOMIZER_BIND
}

TVadCustomToolBar* TCustomizerForm::ToolBar() const {
  return FToolBarCustomizer ? FToolBarCustomizer->VadToolBar() : nullptr;
}

TCustomImageList* TCustomizerForm::ToolBarImages() const { return ToolBar() ? ToolBar()->Images() : nullptr; }

String TCustomizerForm::EntryText(int Index) const { return LstBxToolBarItems->Items()->Strings(Index); }

void TCustomizerForm::ShowCaptionEdit(bool Value) {
  EdtCaption->SetVisible(Value);
  LblCaption->SetVisible(Value);
}

void TCustomizerForm::ShowGlyphPosition(bool Value) {
  CmBxGlphPos->SetVisible(Value);
  LblGlphPos->SetVisible(Value);
}

void TCustomizerForm::LoadComponents() {
  if (TCustomImageList* Images = ToolBarImages()) LstBxToolBarItems->SetItemHeight(Images->Height() + 3);
  LoadItems();
  LoadCommands();
  LoadIcons();
  LoadSettings();
  if (LstBxCommand->Count() > 0) {
    LstBxCommand->SetItemIndex(0);
    CommandClicked();
  }
  if (EntryCount() > 0) LstBxToolBarItems->SetItemIndex(0);
  FCanEditBtn = FToolBarCustomizer->ButtonProperties()->Any();
  ArrangeEditGroup();
  UpdateButtons();
  FLoading = false;
}

namespace {

template <class Button>
std::unique_ptr<TVTBItemProp> ButtonProp(Button& B, bool Force) {
  auto P = std::make_unique<TVTBItemProp>();
  P->VTBItem = &B;
  P->CommandID = B.CommandID();
  P->CustomizerCreated = B.CustomizerCreated();
  P->Caption = B.Caption();
  P->Hint = B.Hint();
  P->Visible = B.Visible();
  P->ImageIndex = B.ImageIndex();
  P->ForceImageIndex = Force;
  P->ShowCaption = B.ShowCaption();
  return P;
}

}  // namespace

void TCustomizerForm::LoadItems() {
  TVadCustomToolBar* Bar = ToolBar();
  for (int i = 0; i < Bar->ToolBarControlCount(); ++i) {
    TControl* C = Bar->GetToolBarControls(i);
    if (auto* B = dynamic_cast<TVadToolBarButton*>(C)) {
      InsertEntry(EntryCount(), B->Caption(), ButtonProp(*B, B->ForceImageIndex()));
    } else if (dynamic_cast<TVadToolBarSeparator*>(C)) {
      auto P = std::make_unique<TVTBItemProp>();
      P->VTBItem = C;
      InsertEntry(EntryCount(), u"Separator", std::move(P));
    } else if (auto* G = dynamic_cast<TVadCustomGlowButton*>(C)) {
      InsertEntry(EntryCount(), G->Caption(), ButtonProp(*G, false));
    } else {
      InsertEntry(EntryCount(), C->Name(), nullptr);
    }
  }
}

void TCustomizerForm::LoadCommands() {
  TVTBCommands& Commands = *FToolBarCustomizer->Commands();
  for (int i = 0; i < Commands.Count(); ++i) {
    TVTBCommand* Command = Commands.Items(i);
    const int Image = Command->ItemIndex() + 1;
    LstBxCommand->Items()->AddObject(Command->Caption(), reinterpret_cast<void*>(static_cast<intptr_t>(Image > 0 ? Image : 0)));
  }
}

// One empty entry per toolbar image and "None" last; shown only with images.
void TCustomizerForm::LoadIcons() {
  TCustomImageList* Images = ToolBarImages();
  CmBxIcon->Clear();
  for (int i = 0; Images && i < Images->Count(); ++i) CmBxIcon->Items()->Add(u"");
  CmBxIcon->Items()->Add(FToolBarCustomizer->DialogSettings()->GlyphEditNoneIconCaption);
  const bool Shown = Images && Images->Count() > 0 && FToolBarCustomizer->DialogSettings()->EditGlyphVisible;
  CmBxIcon->SetVisible(Shown);
  LstBxCommand->SetHeight(Shown ? 193 : 219);
}

void TCustomizerForm::LoadSettings() {
  TVadCustomToolBar* Bar = ToolBar();
  EdtCaption->SetText(Bar->Caption());
  CmBxGlphPos->SetItemIndex(0);
  for (int i = 0; i < Bar->ToolBarControlCount(); ++i)
    if (auto* B = dynamic_cast<TVadToolBarButton*>(Bar->GetToolBarControls(i))) {
      CmBxGlphPos->SetItemIndex(B->GlyphPosition());
      break;
    }
  TCustomImageList* Large = FToolBarCustomizer->LargeImages();
  ChkLargeIcon->SetChecked(Large && Large == Bar->Images());
}

void TCustomizerForm::ArrangeEditGroup() {
  LblCaption->SetVisible(EdtCaption->Visible());
  LblGlphPos->SetVisible(CmBxGlphPos->Visible());
  if (ChkLargeIcon->Visible()) ChkLargeIcon->SetBounds(50, 43, ChkLargeIcon->Width(), ChkLargeIcon->Height());
  if (!EdtCaption->Visible()) {
    if (CmBxGlphPos->Visible()) {
      LblGlphPos->SetLeft(6);
      CmBxGlphPos->SetLeft(LblGlphPos->Left() + LblGlphPos->Width() + 5);
      ChkLargeIcon->SetBounds(200, 19, ChkLargeIcon->Width(), ChkLargeIcon->Height());
    } else {
      ChkLargeIcon->SetBounds(7, 16, ChkLargeIcon->Width(), ChkLargeIcon->Height());
    }
  } else if (!CmBxGlphPos->Visible()) {
    ChkLargeIcon->SetBounds(200, 19, ChkLargeIcon->Width(), ChkLargeIcon->Height());
  }
  EdtCaption->SetLeft(LblCaption->Left() + LblCaption->Width() + 5);
  LblGlphPos->SetLeft(CmBxGlphPos->Left() - 5 - LblGlphPos->Width());
  const bool Shown = EdtCaption->Visible() || CmBxGlphPos->Visible() || ChkLargeIcon->Visible();
  GroupBox2->SetVisible(Shown);
  if (Shown) return;
  const int H = GroupBox2->Height();
  SetClientHeight(ClientHeight() - H);
  BtnOk->SetTop(BtnOk->Top() - H);
  BtnCancel->SetTop(BtnCancel->Top() - H);
  BtnReset->SetTop(BtnOk->Top());
}

void TCustomizerForm::UpdateButtons() {
  const int S = LstBxToolBarItems->ItemIndex();
  const int n = EntryCount();
  const TVTBItemProp* P = S >= 0 && S < n ? EntryProp(S) : nullptr;
  const bool Editable = P && (dynamic_cast<TVadToolBarButton*>(P->VTBItem) || dynamic_cast<TVadCustomGlowButton*>(P->VTBItem) ||
                              P->IsVTBButton || P->IsGlowButton);
  const bool ReOrder = FToolBarCustomizer->Options()->ReOrder();
  BtnEdit->SetEnabled(FCanEditBtn && Editable);
  TopButton->SetEnabled(S > 0 && ReOrder);
  UpButton->SetEnabled(S > 0 && ReOrder);
  DownButton->SetEnabled(S >= 0 && S < n - 1 && ReOrder);
  BottomButton->SetEnabled(S >= 0 && S < n - 1 && ReOrder);
  AddButton->SetEnabled(LstBxCommand->ItemIndex() >= 0);
  AddGlowButton->SetEnabled(LstBxCommand->ItemIndex() >= 0);
  DeleteButton->SetEnabled(S >= 0);
  ClearButton->SetEnabled(n > 0);
}

void TCustomizerForm::SetModified() {
  if (!FLoading) FModified = true;
}

void TCustomizerForm::CommandClicked() {
  const int C = LstBxCommand->ItemIndex();
  if (C < 0) return;
  const int Image = FToolBarCustomizer->Commands()->Items(C)->ItemIndex();
  const int Entry = Image >= 0 ? Image : CmBxIcon->Items()->Count() - 1;
  if (Entry >= 0 && Entry < CmBxIcon->Items()->Count()) CmBxIcon->SetItemIndex(Entry);
}

}  // namespace vad_toolbar
