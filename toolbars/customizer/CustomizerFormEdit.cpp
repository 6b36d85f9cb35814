// The customizer dialog's editing: the item list's entries with their edit
// records, the editing buttons, dragging, and drawing an entry.
#include <algorithm>

#include "platform/rtl/Fire.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/customizer/CustomizerForm.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

// Edits the dialog's item list through its buttons, dragging and double clicks, and draws the
// entries. The list's strings and the records in FProps run in parallel, entry i of one belonging
// to entry i of the other, so changes go through InsertEntry, RemoveEntry, MoveEntry and
// SwapEntries. An action reads the selection, changes both lists, selects the affected entry,
// calls SetModified and ends with UpdateButtons. BindEvents needs the control pointers that
// BindControls sets. New entries have a record but no control; a new button's name is settled when
// the layout is saved, a separator's at once.
void TCustomizerForm::BindEvents() {
  auto on = [this](TButton* b, void (TCustomizerForm::*action)()) {
    b->OnClick = [this, action](TPersistent*) { (this->*action)(); };
  };
  on(TopButton, &TCustomizerForm::MoveToTop);
  on(UpButton, &TCustomizerForm::MoveUp);
  on(DownButton, &TCustomizerForm::MoveDown);
  on(BottomButton, &TCustomizerForm::MoveToBottom);
  on(SeparatorButton, &TCustomizerForm::InsertSeparator);
  on(DeleteButton, &TCustomizerForm::DeleteEntry);
  on(ClearButton, &TCustomizerForm::ClearEntries);
  on(BtnEdit, &TCustomizerForm::EditEntry);
  AddButton->OnClick = [this](TPersistent*) { InsertCommand(false); };
  AddGlowButton->OnClick = [this](TPersistent*) { InsertCommand(true); };
  // The layout gives BtnOk no modal result, so OK closes the dialog only after SaveCustomLayout
  // has returned; an exception there leaves it open.
  BtnOk->OnClick = [this](TPersistent*) {
    SaveCustomLayout();
    SetModalResult(mrOk);
  };
  LstBxToolBarItems->OnDrawItem = [this](TPersistent*, int index, TRect rect, TOwnerDrawState) {
    DrawItem(index, rect);
  };
  CmBxIcon->OnDrawItem = [this](TPersistent*, int index, TRect rect, TOwnerDrawState) {
    DrawIconEntry(*CmBxIcon, ToolBarImages(), index, rect, u"Wg");
  };
  LstBxToolBarItems->OnClick = [this](TPersistent*) { UpdateButtons(); };
  LstBxToolBarItems->OnMouseUp = [this](TPersistent*, TMouseButton, TShiftState, int, int) { UpdateButtons(); };
  LstBxToolBarItems->OnDblClick = [this](TPersistent*) {
    // A double click obeys the same conditions as the button it stands for.
    if (BtnEdit->Enabled() && BtnEdit->Visible()) EditEntry();
  };
  LstBxToolBarItems->OnDragOver = [this](TPersistent*, TPersistent* source, int, int, TDragState, bool& accept) {
    accept = source == LstBxToolBarItems || source == LstBxCommand;
  };
  LstBxToolBarItems->OnDragDrop = [this](TPersistent*, TPersistent* source, int x, int y) {
    ItemsDragDrop(source, x, y);
  };
  LstBxCommand->OnClick = [this](TPersistent*) {
    CommandClicked();
    UpdateButtons();
  };
  EdtCaption->OnChange = [this](TPersistent*) { SetModified(); };
  CmBxGlphPos->OnChange = [this](TPersistent*) { SetModified(); };
  ChkLargeIcon->OnClick = [this](TPersistent*) { SetModified(); };
}

// The record goes in before the text, and RemoveEntry takes the text out first, so FProps is at no
// moment shorter than the list. The index may equal EntryCount(), which appends.
void TCustomizerForm::InsertEntry(int index, const String& text, std::unique_ptr<TVTBItemProp> prop) {
  FProps.insert(FProps.begin() + index, std::move(prop));
  LstBxToolBarItems->Items()->Insert(index, text);
}

void TCustomizerForm::RemoveEntry(int index) {
  LstBxToolBarItems->Items()->Delete(index);
  FProps.erase(FProps.begin() + index);
}

// The target is the position after removal: moving entry 0 of A B C D to 2 gives B C A D. Text and
// record are taken out first because RemoveEntry destroys both.
void TCustomizerForm::MoveEntry(int from, int to) {
  if (from == to) return;
  std::unique_ptr<TVTBItemProp> p = std::move(FProps[from]);
  const String text = EntryText(from);
  RemoveEntry(from);
  InsertEntry(to, text, std::move(p));
}

void TCustomizerForm::SwapEntries(int a, int b) {
  std::swap(FProps[a], FProps[b]);
  LstBxToolBarItems->Items()->Exchange(a, b);
}

void TCustomizerForm::MoveToTop() {
  const int s = LstBxToolBarItems->ItemIndex();
  if (s < 0) return;
  MoveEntry(s, 0);
  LstBxToolBarItems->SetItemIndex(0);
  SetModified();
  UpdateButtons();
}

void TCustomizerForm::MoveToBottom() {
  const int s = LstBxToolBarItems->ItemIndex();
  if (s < 0) return;
  MoveEntry(s, EntryCount() - 1);
  LstBxToolBarItems->SetItemIndex(EntryCount() - 1);
  SetModified();
  UpdateButtons();
}

// Up and down wrap around: the first entry swaps with the last and back.
void TCustomizerForm::MoveUp() {
  const int n = EntryCount(), s = LstBxToolBarItems->ItemIndex();
  if (n == 0) return;
  // Without a selection the button only selects an entry and leaves the order alone.
  if (s < 0) {
    LstBxToolBarItems->SetItemIndex(n - 1);
  } else {
    const int to = s == 0 ? n - 1 : s - 1;
    SwapEntries(s, to);
    LstBxToolBarItems->SetItemIndex(to);
    SetModified();
  }
  UpdateButtons();
}

void TCustomizerForm::MoveDown() {
  const int n = EntryCount(), s = LstBxToolBarItems->ItemIndex();
  if (n == 0) return;
  if (s < 0) {
    LstBxToolBarItems->SetItemIndex(0);
  } else {
    const int to = s == n - 1 ? 0 : s + 1;
    SwapEntries(s, to);
    LstBxToolBarItems->SetItemIndex(to);
    SetModified();
  }
  UpdateButtons();
}

// Right after the selected entry; appended without a selection.
int TCustomizerForm::InsertPosition() const {
  // With 5 entries, selection 1 gives 2, while selection 4 and no selection both give 5.
  const int s = LstBxToolBarItems->ItemIndex();
  return s >= 0 && s < EntryCount() - 1 ? s + 1 : EntryCount();
}

void TCustomizerForm::InsertCommand(bool glowButton) {
  const int c = LstBxCommand->ItemIndex();
  if (c < 0) return;
  TVTBCommand* command = FToolBarCustomizer->Commands()->Items(c);
  auto p = std::make_unique<TVTBItemProp>();
  (glowButton ? p->IsGlowButton : p->IsVTBButton) = true;
  p->CustomizerCreated = true;
  const int icon = CmBxIcon->ItemIndex();
  // The last icon entry means no icon: with 8 images, entry 3 gives 3 and entry 8 gives -1.
  p->ImageIndex = icon < 0 || icon == CmBxIcon->Items()->Count() - 1 ? -1 : icon;
  p->ForceImageIndex = true;
  p->Caption = p->Hint = command->Caption();
  // A command is recorded by its index in the command list.
  p->CommandID = c;
  const int at = InsertPosition();
  InsertEntry(at, command->Caption(), std::move(p));
  LstBxToolBarItems->SetItemIndex(at);
  SetModified();
  UpdateButtons();
}

String TCustomizerForm::NewSeparatorName() const {
  return NumberedName(u"VadToolBarSeparator", [this](const String& name) {
    TVadCustomToolBar* bar = ToolBar();
    if (FToolBarCustomizer->FindToolBarControl(name) || bar->FindComponent(name)) return true;
    if (bar->Owner() && bar->Owner()->FindComponent(name)) return true;
    // Separators added in this dialog have no control yet, so the lookups above cannot find them
    // and their names are compared in the records.
    for (const auto& p : FProps)
      if (p && p->IsSeparator && SameText(p->Caption, name)) return true;
    return false;
  });
}

void TCustomizerForm::InsertSeparator() {
  auto p = std::make_unique<TVTBItemProp>();
  p->IsSeparator = p->CustomizerCreated = true;
  // The list shows a fixed text for a separator, so Caption is free to carry the control name that
  // WriteEntry saves.
  p->Caption = NewSeparatorName();
  const int at = InsertPosition();
  InsertEntry(at, u"Separator", std::move(p));
  LstBxToolBarItems->SetItemIndex(at);
  SetModified();
  UpdateButtons();
}

void TCustomizerForm::DeleteEntry() {
  const int s = LstBxToolBarItems->ItemIndex();
  if (s >= 0 && s < EntryCount()) {
    RemoveEntry(s);
    SetModified();
  }
  // The same index now selects the follower: of 4 entries, deleting 1 selects 1 and deleting 3
  // selects 2; deleting the only entry gives -1, no selection.
  LstBxToolBarItems->SetItemIndex(s >= 0 && s < EntryCount() ? s : EntryCount() - 1);
  UpdateButtons();
}

void TCustomizerForm::ClearEntries() {
  if (ServeFor(
          [] {
            return MessageDlg(u"Are you sure that you want to clear ToolBar?", mtConfirmation, {mbYes, mbNo}, 0);
          },
          this) != mrYes)
    return;
  while (EntryCount() > 0) RemoveEntry(EntryCount() - 1);
  SetModified();
  UpdateButtons();
}

void TCustomizerForm::ItemsDragDrop(TPersistent* source, int x, int y) {
  // A dropped command lands after the selected entry, as with AddButton, whatever the drop point.
  if (source == LstBxCommand) return InsertCommand(false);
  if (source != LstBxToolBarItems) return;
  const int from = LstBxToolBarItems->ItemIndex();
  // With true, a point below the last entry gives -1, so such a drop does nothing.
  const int to = LstBxToolBarItems->ItemAtPos(TPoint(x, y), true);
  if (from < 0 || to < 0) return;
  MoveEntry(from, to);
  LstBxToolBarItems->SetItemIndex(to);
  SetModified();
  UpdateButtons();
}

namespace {

// The text offset after an entry's picture, drawing it where there is one.
int DrawEntryPicture(TCanvas& canvas, const TVTBItemProp& p, TCustomImageList* images, TRect r) {
  // Gives the list's width even when the index is negative, so captions line up with and without a
  // picture: 24 for 16-pixel images.
  auto drawImage = [&](TCustomImageList* list, int index) {
    if (list && index >= 0) list->Draw(&canvas, r.Left + 2, r.Top + 2, index);
    return list ? list->Width() + 8 : 0;
  };
  if (auto* b = dynamic_cast<TVadToolBarButton*>(p.VTBItem)) {
    if (!b->Glyph()->Empty()) {
      canvas.Draw(r.Left + 2, r.Top + 2, b->Glyph());
      return b->Glyph()->Width();
    }
    return drawImage(images, b->ImageIndex() >= 0 ? p.ImageIndex : -1);
  }
  if (dynamic_cast<TVadToolBarSeparator*>(p.VTBItem) || p.IsSeparator) return 8;
  if (auto* g = dynamic_cast<TVadCustomGlowButton*>(p.VTBItem)) {
    if (!g->Picture()->Empty()) {
      canvas.Draw(r.Left + 2, r.Top + 2, g->Picture());
      return g->Picture()->Width();
    }
    return g->ImageIndex() >= 0 && g->Images() ? drawImage(g->Images(), p.ImageIndex) : 0;
  }
  // Buttons added here have no control to ask, so the record's index into the toolbar's images
  // decides the picture.
  if ((p.IsVTBButton || p.IsGlowButton) && images && p.ImageIndex >= 0) return drawImage(images, p.ImageIndex);
  return 0;
}

}  // namespace

void TCustomizerForm::DrawItem(int index, TRect rect) {
  TCanvas& canvas = *LstBxToolBarItems->Canvas();
  canvas.FillRect(rect);
  int x = 2;
  if (index < EntryCount() && EntryProp(index)) x += DrawEntryPicture(canvas, *EntryProp(index), ToolBarImages(), rect);
  // The text starts at 2 + offset + 8: at 34 beside a 16-pixel list image, at 18 for a separator,
  // at 10 for an entry without a record.
  x += 8;
  const int y = rect.Top + (LstBxToolBarItems->ItemHeight() - canvas.TextHeight(u"Wg")) / 2;
  canvas.TextOut(rect.Left + x, y, EntryText(index));
}

void DrawIconEntry(TComboBox& box, TCustomImageList* images, int index, TRect rect, const String& measure) {
  TCanvas& canvas = *box.Canvas();
  canvas.FillRect(rect);
  // A missing image list counts as 0 images, which makes entry 0 the text entry. Index -1 gets
  // only the background.
  const int count = images ? images->Count() : 0;
  if (index >= 0 && index < count) {
    images->Draw(&canvas, rect.Left + 2, rect.Top + 2, index);
  } else if (index == count && index < box.Items()->Count()) {
    const int y = rect.Top + (rect.Height() - canvas.TextHeight(measure)) / 2;
    canvas.TextOut(rect.Left + 4, y, box.Items()->Get(index));
  }
}

}  // namespace vad_toolbar
