// The customizer dialog: its layout read and bound, the lists loaded from the
// toolbar and the commands, the settings group arranged, the buttons updated.
#include "toolbars/customizer/CustomizerForm.h"

#include "platform/rtl/Conversions.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

// Builds the customizer dialog and fills it from a toolbar and a command list. The constructor
// reads the text layout first, because BindControls finds the controls by the names the layout
// gave them and BindEvents then uses those pointers. SetCustomizer must come before
// LoadComponents, which reaches the toolbar, images, commands and options through
// FToolBarCustomizer. Loading turns the toolbar's controls into list entries with edit records
// beside them in FProps, so later edits change the records and not the controls. UpdateButtons
// derives the buttons' enabled states from the selection.
TCustomizerForm::TCustomizerForm(TComponent* owner) : TForm(owner) {
  ReadDialogLayout(*this, kCustomizerFormText);
  BindControls();
  BindEvents();
}

TCustomizerForm::~TCustomizerForm() = default;

void TCustomizerForm::BindControls() {
// A table row becomes a lookup by its own name: X(TButton, BtnOk) sets BtnOk to
// FindComponent(u"BtnOk") cast to TButton. The cast checks nothing, so type and name in the table
// must agree with the layout text.
#define KES_CUSTOMIZER_BIND(Type, Name) Name = static_cast<Type*>(FindComponent(u## #Name));
  KES_CUSTOMIZER_CONTROLS(KES_CUSTOMIZER_BIND)
#undef KES_CUSTOMIZER_BIND
}

// The records stay but lose their control pointers, so drawing and UpdateButtons no longer reach
// controls that are going. The cancel result ends the dialog without SaveCustomLayout.
void TCustomizerForm::Abandon() {
  FToolBarCustomizer = nullptr;
  for (const auto& p : FProps)
    if (p) p->VTBItem = nullptr;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* edit = dynamic_cast<TCusBtnForm*>(Components(i))) edit->Abandon();
  SetModalResult(mrCancel);
}

TVadCustomToolBar* TCustomizerForm::ToolBar() const {
  return FToolBarCustomizer ? FToolBarCustomizer->VadToolBar() : nullptr;
}

TCustomImageList* TCustomizerForm::ToolBarImages() const { return ToolBar() ? ToolBar()->Images() : nullptr; }

String TCustomizerForm::EntryText(int index) const { return LstBxToolBarItems->Items()->Strings(index); }

void TCustomizerForm::ShowCaptionEdit(bool value) {
  EdtCaption->SetVisible(value);
  LblCaption->SetVisible(value);
}

void TCustomizerForm::ShowGlyphPosition(bool value) {
  CmBxGlphPos->SetVisible(value);
  LblGlphPos->SetVisible(value);
}

// Order matters: CommandClicked selects in CmBxIcon, so LoadIcons has to run first, and FLoading
// is cleared last so that filling the edit fields does not count as a change. LoadItems and
// LoadCommands append, so a second call would double both lists.
void TCustomizerForm::LoadComponents() {
  if (TCustomImageList* images = ToolBarImages()) LstBxToolBarItems->SetItemHeight(images->Height() + 3);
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
std::unique_ptr<TVTBItemProp> ButtonProp(Button& b, bool force) {
  auto p = std::make_unique<TVTBItemProp>();
  p->VTBItem = &b;
  p->CommandID = b.CommandID();
  p->CustomizerCreated = b.CustomizerCreated();
  p->Caption = b.Caption();
  p->Hint = b.Hint();
  p->Visible = b.Visible();
  p->ImageIndex = b.ImageIndex();
  p->ForceImageIndex = force;
  p->ShowCaption = b.ShowCaption();
  return p;
}

}  // namespace

void TCustomizerForm::LoadItems() {
  TVadCustomToolBar* bar = ToolBar();
  for (int i = 0; i < bar->ToolBarControlCount(); ++i) {
    TControl* c = bar->GetToolBarControls(i);
    if (auto* b = dynamic_cast<TVadToolBarButton*>(c)) {
      InsertEntry(EntryCount(), b->Caption(), ButtonProp(*b, b->ForceImageIndex()));
    } else if (dynamic_cast<TVadToolBarSeparator*>(c)) {
      auto p = std::make_unique<TVTBItemProp>();
      p->VTBItem = c;
      InsertEntry(EntryCount(), u"Separator", std::move(p));
    } else if (auto* g = dynamic_cast<TVadCustomGlowButton*>(c)) {
      InsertEntry(EntryCount(), g->Caption(), ButtonProp(*g, false));
    } else {
      // A null record marks a control of another kind; its entry text is its Name, which
      // WriteEntry saves.
      InsertEntry(EntryCount(), c->Name(), nullptr);
    }
  }
}

void TCustomizerForm::LoadCommands() {
  TVTBCommands& commands = *FToolBarCustomizer->Commands();
  for (int i = 0; i < commands.Count(); ++i) {
    TVTBCommand* command = commands.Items(i);
    // Stored one higher so that 0 can mean no image: index 5 is kept as 6, -1 as 0. The pointer
    // slot holds this number, not an object.
    const int image = command->ItemIndex() + 1;
    LstBxCommand->Items()->AddObject(command->Caption(),
                                     reinterpret_cast<void*>(static_cast<intptr_t>(image > 0 ? image : 0)));
  }
}

// One empty entry per toolbar image and "None" last; shown only with images.
void TCustomizerForm::LoadIcons() {
  TCustomImageList* images = ToolBarImages();
  CmBxIcon->Clear();
  if (images) CmBxIcon->SetItemHeight(images->Height() + 3);
  for (int i = 0; images && i < images->Count(); ++i) CmBxIcon->Items()->Add(u"");
  CmBxIcon->Items()->Add(FToolBarCustomizer->DialogSettings()->GlyphEditNoneIconCaption);
  const bool shown = images && images->Count() > 0 && FToolBarCustomizer->DialogSettings()->EditGlyphVisible;
  CmBxIcon->SetVisible(shown);
  // Without the icon box the list takes over its room: 26 + 219 and 223 + 22 both end at 245.
  LstBxCommand->SetHeight(shown ? 193 : 219);
}

void TCustomizerForm::LoadSettings() {
  TVadCustomToolBar* bar = ToolBar();
  EdtCaption->SetText(bar->Caption());
  CmBxGlphPos->SetItemIndex(0);
  // The first ordinary button speaks for the whole toolbar; without one the choice stays at entry
  // 0.
  for (int i = 0; i < bar->ToolBarControlCount(); ++i)
    if (auto* b = dynamic_cast<TVadToolBarButton*>(bar->GetToolBarControls(i))) {
      CmBxGlphPos->SetItemIndex(b->GlyphPosition());
      break;
    }
  TCustomImageList* large = FToolBarCustomizer->LargeImages();
  ChkLargeIcon->SetChecked(large && large == bar->Images());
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
  const bool shown = EdtCaption->Visible() || CmBxGlphPos->Visible() || ChkLargeIcon->Visible();
  GroupBox2->SetVisible(shown);
  if (shown) return;
  // With no setting shown the dialog closes the gap: for the layout's 65-high group the client
  // height goes from 363 to 298 and BtnOk from 333 to 268. The shift is relative to the current
  // positions, so it must happen once.
  const int h = GroupBox2->Height();
  SetClientHeight(ClientHeight() - h);
  BtnOk->SetTop(BtnOk->Top() - h);
  BtnCancel->SetTop(BtnCancel->Top() - h);
  BtnReset->SetTop(BtnOk->Top());
}

void TCustomizerForm::UpdateButtons() {
  const int s = LstBxToolBarItems->ItemIndex();
  const int n = EntryCount();
  const TVTBItemProp* p = s >= 0 && s < n ? EntryProp(s) : nullptr;
  // The control types cover buttons already on the toolbar, the two flags those added here, which
  // have no control yet; separators and null records stay uneditable.
  const bool editable = p && (dynamic_cast<TVadToolBarButton*>(p->VTBItem) ||
                              dynamic_cast<TVadCustomGlowButton*>(p->VTBItem) || p->IsVTBButton || p->IsGlowButton);
  const bool reOrder = FToolBarCustomizer && FToolBarCustomizer->Options()->ReOrder();
  BtnEdit->SetEnabled(FCanEditBtn && editable);
  TopButton->SetEnabled(s > 0 && reOrder);
  UpButton->SetEnabled(s > 0 && reOrder);
  DownButton->SetEnabled(s >= 0 && s < n - 1 && reOrder);
  BottomButton->SetEnabled(s >= 0 && s < n - 1 && reOrder);
  AddButton->SetEnabled(LstBxCommand->ItemIndex() >= 0);
  AddGlowButton->SetEnabled(LstBxCommand->ItemIndex() >= 0);
  DeleteButton->SetEnabled(s >= 0);
  ClearButton->SetEnabled(n > 0);
}

void TCustomizerForm::SetModified() {
  if (!FLoading) FModified = true;
}

void TCustomizerForm::CommandClicked() {
  const int c = LstBxCommand->ItemIndex();
  if (c < 0) return;
  const int image = FToolBarCustomizer->Commands()->Items(c)->ItemIndex();
  // Icon entries follow image order with the no-icon entry last: with 8 images, image 3 selects
  // entry 3 and -1 selects entry 8, while 12 is out of range and leaves the choice alone.
  const int entry = image >= 0 ? image : CmBxIcon->Items()->Count() - 1;
  if (entry >= 0 && entry < CmBxIcon->Items()->Count()) CmBxIcon->SetItemIndex(entry);
}

}  // namespace vad_toolbar
