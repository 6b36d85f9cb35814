// The customizer dialog's editing: the item list's entries with their edit
// records, the editing buttons, dragging, and drawing an entry.
#include <algorithm>

#include "platform/rtl/StrUtils.h"
#include "platform/vcl/menus/Dialogs.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/customizer/CustomizerForm.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

void TCustomizerForm::BindEvents() {
  auto On = [this](TButton* B, void (TCustomizerForm::*Action)()) {
    B->OnClick = [this, Action](TPersistent*) { (this->*Action)(); };
  };
  On(TopButton, &TCustomizerForm::MoveToTop);
  On(UpButton, &TCustomizerForm::MoveUp);
  On(DownButton, &TCustomizerForm::MoveDown);
  On(BottomButton, &TCustomizerForm::MoveToBottom);
  On(SeparatorButton, &TCustomizerForm::InsertSeparator);
  On(DeleteButton, &TCustomizerForm::DeleteEntry);
  On(ClearButton, &TCustomizerForm::ClearEntries);
  On(BtnEdit, &TCustomizerForm::EditEntry);
  AddButton->OnClick = [this](TPersistent*) { InsertCommand(false); };
  AddGlowButton->OnClick = [this](TPersistent*) { InsertCommand(true); };
  BtnOk->OnClick = [this](TPersistent*) {
    SaveCustomLayout();
    SetModalResult(mrOk);
  };
  LstBxToolBarItems->OnMouseDown = [this](TPersistent*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button == mbLeft) PressOnList(*LstBxToolBarItems, TPoint(X, Y), FItemsDraggable);
  };
  LstBxCommand->OnMouseDown = [this](TPersistent*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button == mbLeft) PressOnList(*LstBxCommand, TPoint(X, Y), true);
  };
  LstBxToolBarItems->OnDrawItem = [this](TPersistent*, int Index, TRect Rect, TOwnerDrawState) { DrawItem(Index, Rect); };
  LstBxToolBarItems->OnClick = [this](TPersistent*) { UpdateButtons(); };
  LstBxToolBarItems->OnMouseUp = [this](TPersistent*, TMouseButton, TShiftState, int, int) { UpdateButtons(); };
  LstBxToolBarItems->OnDblClick = [this](TPersistent*) {
    if (BtnEdit->Enabled() && BtnEdit->Visible()) EditEntry();
  };
  LstBxToolBarItems->OnDragOver = [this](TPersistent*, TPersistent* Source, int, int, TDragState, bool& Accept) {
    Accept = Source == LstBxToolBarItems || Source == LstBxCommand;
  };
  LstBxToolBarItems->OnDragDrop = [this](TPersistent*, TPersistent* Source, int X, int Y) { ItemsDragDrop(Source, X, Y); };
  LstBxCommand->OnClick = [this](TPersistent*) {
    CommandClicked();
    UpdateButtons();
  };
  EdtCaption->OnChange = [this](TPersistent*) { SetModified(); };
  CmBxGlphPos->OnChange = [this](TPersistent*) { SetModified(); };
  ChkLargeIcon->OnClick = [this](TPersistent*) { SetModified(); };
}

// A press selects the entry under it and may start a drag once the mouse
// moves a few pixels, so that a plain click only selects.
void TCustomizerForm::PressOnList(TListBox& List, TPoint P, bool Draggable) {
  const int Index = List.ItemAtPos(P, true);
  if (Index >= 0 && Index != List.ItemIndex()) {
    List.SetItemIndex(Index);
    if (&List == LstBxCommand) CommandClicked();
    UpdateButtons();
  }
  if (Draggable && Index >= 0) List.BeginDrag(false);
}

void TCustomizerForm::InsertEntry(int Index, const String& Text, std::unique_ptr<TVTBItemProp> Prop) {
  FProps.insert(FProps.begin() + Index, std::move(Prop));
  LstBxToolBarItems->Items()->Insert(Index, Text);
}

void TCustomizerForm::RemoveEntry(int Index) {
  LstBxToolBarItems->Items()->Delete(Index);
  FProps.erase(FProps.begin() + Index);
}

void TCustomizerForm::MoveEntry(int From, int To) {
  if (From == To) return;
  std::unique_ptr<TVTBItemProp> P = std::move(FProps[From]);
  const String Text = EntryText(From);
  RemoveEntry(From);
  InsertEntry(To, Text, std::move(P));
}

void TCustomizerForm::SwapEntries(int A, int B) {
  std::swap(FProps[A], FProps[B]);
  LstBxToolBarItems->Items()->Exchange(A, B);
}

void TCustomizerForm::MoveToTop() {
  const int S = LstBxToolBarItems->ItemIndex();
  if (S < 0) return;
  MoveEntry(S, 0);
  LstBxToolBarItems->SetItemIndex(0);
  SetModified();
  UpdateButtons();
}

void TCustomizerForm::MoveToBottom() {
  const int S = LstBxToolBarItems->ItemIndex();
  if (S < 0) return;
  MoveEntry(S, EntryCount() - 1);
  LstBxToolBarItems->SetItemIndex(EntryCount() - 1);
  SetModified();
  UpdateButtons();
}

// Up and down wrap around: the first entry swaps with the last and back.
void TCustomizerForm::MoveUp() {
  const int n = EntryCount(), S = LstBxToolBarItems->ItemIndex();
  if (n == 0) return;
  if (S < 0) {
    LstBxToolBarItems->SetItemIndex(n - 1);
  } else {
    const int To = S == 0 ? n - 1 : S - 1;
    SwapEntries(S, To);
    LstBxToolBarItems->SetItemIndex(To);
    SetModified();
  }
  UpdateButtons();
}

void TCustomizerForm::MoveDown() {
  const int n = EntryCount(), S = LstBxToolBarItems->ItemIndex();
  if (n == 0) return;
  if (S < 0) {
    LstBxToolBarItems->SetItemIndex(0);
  } else {
    const int To = S == n - 1 ? 0 : S + 1;
    SwapEntries(S, To);
    LstBxToolBarItems->SetItemIndex(To);
    SetModified();
  }
  UpdateButtons();
}

// Right after the selected entry; appended without a selection.
int TCustomizerForm::InsertPosition() const {
  const int S = LstBxToolBarItems->ItemIndex();
  return S >= 0 && S < EntryCount() - 1 ? S + 1 : EntryCount();
}

void TCustomizerForm::InsertCommand(bool GlowButton) {
  const int C = LstBxCommand->ItemIndex();
  if (C < 0) return;
  TVTBCommand* Command = FToolBarCustomizer->Commands()->Items(C);
  auto P = std::make_unique<TVTBItemProp>();
  (GlowButton ? P->IsGlowButton : P->IsVTBButton) = true;
  P->CustomizerCreated = true;
  const int Icon = CmBxIcon->ItemIndex();
  P->ImageIndex = Icon < 0 || Icon == CmBxIcon->Items()->Count() - 1 ? -1 : Icon;
  P->ForceImageIndex = true;
  P->Caption = P->Hint = Command->Caption();
  P->CommandID = C;
  const int At = InsertPosition();
  InsertEntry(At, Command->Caption(), std::move(P));
  LstBxToolBarItems->SetItemIndex(At);
  SetModified();
  UpdateButtons();
}

String TCustomizerForm::NewSeparatorName() const {
  return NumberedName(u"VadToolBarSeparator", [this](const String& Name) {
    TVadCustomToolBar* Bar = ToolBar();
    if (FToolBarCustomizer->FindToolBarControl(Name) || Bar->FindComponent(Name)) return true;
    if (Bar->Owner() && Bar->Owner()->FindComponent(Name)) return true;
    for (const auto& P : FProps)
      if (P && P->IsSeparator && SameText(P->Caption, Name)) return true;
    return false;
  });
}

void TCustomizerForm::InsertSeparator() {
  auto P = std::make_unique<TVTBItemProp>();
  P->IsSeparator = P->CustomizerCreated = true;
  P->Caption = NewSeparatorName();
  const int At = InsertPosition();
  InsertEntry(At, u"Separator", std::move(P));
  LstBxToolBarItems->SetItemIndex(At);
  SetModified();
  UpdateButtons();
}

void TCustomizerForm::DeleteEntry() {
  const int S = LstBxToolBarItems->ItemIndex();
  if (S >= 0 && S < EntryCount()) {
    RemoveEntry(S);
    SetModified();
  }
  LstBxToolBarItems->SetItemIndex(S >= 0 && S < EntryCount() ? S : EntryCount() - 1);
  UpdateButtons();
}

void TCustomizerForm::ClearEntries() {
  if (MessageDlg(u"Are you sure that you want to clear ToolBar?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) return;
  while (EntryCount() > 0) RemoveEntry(EntryCount() - 1);
  SetModified();
  UpdateButtons();
}

void TCustomizerForm::ItemsDragDrop(TPersistent* Source, int X, int Y) {
  if (Source == LstBxCommand) return InsertCommand(false);
  if (Source != LstBxToolBarItems) return;
  const int From = LstBxToolBarItems->ItemIndex();
  const int To = LstBxToolBarItems->ItemAtPos(TPoint(X, Y), true);
  if (From < 0 || To < 0) return;
  MoveEntry(From, To);
  LstBxToolBarItems->SetItemIndex(To);
  SetModified();
  UpdateButtons();
}

namespace {

// The text offset after an entry's picture, drawing it where there is one.
int DrawEntryPicture(TCanvas& Canvas, const TVTBItemProp& P, TCustomImageList* Images, TRect R) {
  auto DrawImage = [&](TCustomImageList* List, int Index) {
    if (List && Index >= 0) List->Draw(&Canvas, R.Left + 2, R.Top + 2, Index);
    return List ? List->Width() + 8 : 0;
  };
  if (auto* B = dynamic_cast<TVadToolBarButton*>(P.VTBItem)) {
    if (!B->Glyph()->Empty()) {
      Canvas.Draw(R.Left + 2, R.Top + 2, B->Glyph());
      return B->Glyph()->Width();
    }
    return DrawImage(Images, B->ImageIndex() >= 0 ? P.ImageIndex : -1);
  }
  if (dynamic_cast<TVadToolBarSeparator*>(P.VTBItem) || P.IsSeparator) return 8;
  if (auto* G = dynamic_cast<TVadCustomGlowButton*>(P.VTBItem)) {
    if (!G->Picture()->Empty()) {
      Canvas.Draw(R.Left + 2, R.Top + 2, G->Picture());
      return G->Picture()->Width();
    }
    return G->ImageIndex() >= 0 && G->Images() ? DrawImage(G->Images(), P.ImageIndex) : 0;
  }
  if ((P.IsVTBButton || P.IsGlowButton) && Images && P.ImageIndex >= 0) return DrawImage(Images, P.ImageIndex);
  return 0;
}

}  // namespace

void TCustomizerForm::DrawItem(int Index, TRect Rect) {
  TCanvas& Canvas = *LstBxToolBarItems->Canvas();
  Canvas.FillRect(Rect);
  int x = 2;
  if (Index < EntryCount() && EntryProp(Index)) x += DrawEntryPicture(Canvas, *EntryProp(Index), ToolBarImages(), Rect);
  x += 8;
  const int y = Rect.Top + (LstBxToolBarItems->ItemHeight() - Canvas.TextHeight(u"Wg")) / 2;
  Canvas.TextOut(Rect.Left + x, y, EntryText(Index));
}

}  // namespace vad_toolbar
