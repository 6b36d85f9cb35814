// The button-properties dialog: one entry of the customizer dialog edited.
#include <algorithm>
#include <optional>

#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/customizer/CustomizerForm.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

TCusBtnForm::TCusBtnForm(TComponent* owner) : TForm(owner) {
  // Creates the controls from the layout text, so it must precede the FindComponent calls below.
  ReadDialogLayout(*this, kCusBtnFormText);
// The member's name doubles as the component's name in the layout. The cast is unchecked, so the
// type in the control list must match the layout.
#define KES_CUSTOMIZER_BIND(Type, Name) Name = static_cast<Type*>(FindComponent(u## #Name));
  KES_CUSBTN_CONTROLS(KES_CUSTOMIZER_BIND)
#undef KES_CUSTOMIZER_BIND
  CmBxGlyph->OnDrawItem = [this](TPersistent*, int index, TRect rect, TOwnerDrawState) {
    DrawIconEntry(*CmBxGlyph, FToolBarCustomizer ? FToolBarCustomizer->VadToolBar()->Images() : nullptr, index, rect,
                  u"X");
  };
}

void TCusBtnForm::Abandon() {
  // The cancel result makes EditEntry return before Store, which would use this pointer.
  FToolBarCustomizer = nullptr;
  SetModalResult(mrCancel);
}

void TCusBtnForm::Prepare(TVadToolBarCustomizer* customizer, const TVTBItemProp* prop) {
  FToolBarCustomizer = customizer;
  const TDialogSettings& d = *customizer->DialogSettings();
  const TButtonProperties& w = *customizer->ButtonProperties();
  // The texts go in before ArrangeRows, which measures the labels' widths.
  LblBtnCaption->SetCaption(d.ButtonEditCaptionLabel);
  LblGlyph->SetCaption(d.ButtonEditIconLabel);
  ChkBtnVis->SetCaption(d.ButtonEditVisibleCheck);
  ChkBtnShowCap->SetCaption(d.ButtonEditCaptionCheck);
  LblBtnHint->SetCaption(d.ButtonEditHintLabel);
  SetCaption(d.ButtonEditCaption);
  BtnOk->SetCaption(d.OKButtonCaption);
  BtnOk->SetHint(d.OKButtonHint);
  BtnCancel->SetCaption(d.CancelButtonCaption);
  BtnCancel->SetHint(d.CancelButtonHint);
  TCustomImageList* images = customizer->VadToolBar()->Images();
  if (w.Glyph() && images) {
    CmBxGlyph->SetItemHeight(images->Height() + 3);
    // The entries are blank because OnDrawItem paints them. With 8 images, rows 0 to 7 are the
    // images and row 8 stands for no icon.
    for (int i = 0; i < images->Count(); ++i) CmBxGlyph->Items()->Add(u"");
    CmBxGlyph->Items()->Add(d.GlyphEditNoneIconCaption);
  }
  if (prop) {
    EdtBtnCaption->SetText(prop->Caption);
    EdtBtnHint->SetText(prop->Hint);
    ChkBtnShowCap->SetChecked(prop->ShowCaption);
    ChkBtnVis->SetChecked(prop->Visible);
    // A glow button the customizer did not make keeps its own image.
    const bool fixed = dynamic_cast<TVadCustomGlowButton*>(prop->VTBItem) && !prop->CustomizerCreated;
    CmBxGlyph->SetEnabled(!fixed);
    if (fixed) CmBxGlyph->Clear();
    // An index past the list selects nothing, and -1 clears the selection.
    if (!fixed && prop->ImageIndex < CmBxGlyph->Items()->Count()) CmBxGlyph->SetItemIndex(prop->ImageIndex);
  }
  EdtBtnCaption->SetEnabled(w.Caption());
  EdtBtnHint->SetVisible(w.Hint());
  LblBtnHint->SetVisible(w.Hint());
  CmBxGlyph->SetVisible(w.Glyph());
  LblGlyph->SetVisible(w.Glyph());
  ChkBtnShowCap->SetVisible(w.ShowCaption());
  ChkBtnVis->SetVisible(w.Visible());
  // ArrangeRows may replace the 139 again when a label is shown; the top of 11 stays.
  if (!w.ShowCaption() && w.Visible()) ChkBtnVis->SetBounds(139, 11, ChkBtnVis->Width(), ChkBtnVis->Height());
  ArrangeRows();
}

// The edits after the widest shown label, the boxes after the edits, the
// group and dialog widened to hold them and the buttons centred.
void TCusBtnForm::ArrangeRows() {
  int w = 0;
  for (TLabel* l : {LblBtnCaption, LblBtnHint, LblGlyph})
    if (l->Visible()) w = std::max(w, l->Width());
  if (w <= 0) return;
  for (TControl* c :
       {static_cast<TControl*>(EdtBtnCaption), static_cast<TControl*>(EdtBtnHint), static_cast<TControl*>(CmBxGlyph)})
    c->SetLeft(w + 12);
  // Right-aligns the labels: with w = 60 they end at 67 and the edits start at 72.
  for (TLabel* l : {LblBtnCaption, LblBtnHint, LblGlyph}) l->SetLeft(w + 7 - l->Width());
  // The boxes only move right. With w = 60 and edits 120 wide, the edits end at 192 and the boxes
  // start at 196.
  ChkBtnShowCap->SetLeft(std::max(ChkBtnShowCap->Left(), w + EdtBtnCaption->Width() + 16));
  ChkBtnVis->SetLeft(ChkBtnShowCap->Left());
  if (ChkBtnShowCap->Left() + EdtBtnCaption->Width() >= GroupBox1->Width())
    GroupBox1->SetWidth(ChkBtnShowCap->Left() + EdtBtnCaption->Width() + 3);
  // Follows the group's widening, because the client width is derived from it.
  if (GroupBox1->Left() + GroupBox1->Width() >= ClientWidth())
    SetClientWidth(GroupBox1->Left() + GroupBox1->Width() + 6);
  // The buttons meet at the centre: at a client width of 300 and 75 each, they start at 75 and
  // 150.
  BtnOk->SetLeft(ClientWidth() / 2 - BtnOk->Width());
  BtnCancel->SetLeft(BtnOk->Left() + BtnOk->Width());
}

void TCusBtnForm::Store(TVTBItemProp& prop) const {
  prop.Caption = EdtBtnCaption->Text();
  prop.Hint = EdtBtnHint->Text();
  prop.Visible = ChkBtnVis->Checked();
  prop.ShowCaption = ChkBtnShowCap->Checked();
  // A disabled icon box means a glow button with its own image, whose index must stay as it was.
  if (!FToolBarCustomizer->ButtonProperties()->Glyph() || !CmBxGlyph->Enabled()) return;
  const int chosen = CmBxGlyph->ItemIndex();
  // With 8 images, row 3 stores 3, while row 8 and no selection both store -1.
  const int index = chosen < 0 || chosen == CmBxGlyph->Items()->Count() - 1 ? -1 : chosen;
  // Compared before ImageIndex is overwritten, otherwise the old value would be lost.
  if (chosen != prop.ImageIndex) prop.ForceImageIndex = true;
  prop.ImageIndex = index;
}

void TCustomizerForm::EditEntry() {
  const int s = LstBxToolBarItems->ItemIndex();
  // Without a valid selection p is null; the dialog still opens, but its result is dropped below.
  TVTBItemProp* p = s >= 0 && s < EntryCount() ? EntryProp(s) : nullptr;
  auto dialog = std::make_unique<TCusBtnForm>(this);
  dialog->Prepare(FToolBarCustomizer, p);
  const TPoint at = ClientToScreen(TPoint(75, 120));
  // Keeps the form from being placed anew when shown, so the bounds set next hold.
  dialog->SetPosition(poDesigned);
  dialog->SetBounds(at.X, at.Y, dialog->Width(), dialog->Height());
  const std::optional<TModalResult> result = ServeFor([&] { return dialog->ShowModal(); }, this, dialog.get());
  if (!result) {
    // Release keeps the unique_ptr from freeing the dialog a second time. This form may be gone
    // too, so no member is touched after this.
    static_cast<void>(dialog.release());  // freed with what the handler freed
    return;
  }
  if (*result != mrOk || !p || p->IsSeparator || dynamic_cast<TVadToolBarSeparator*>(p->VTBItem)) return;
  // An entry without an item is stored only if it is marked as one of the two button kinds.
  if (!p->VTBItem && !p->IsVTBButton && !p->IsGlowButton) return;
  dialog->Store(*p);
  // Keeps the list row in step with the caption just stored.
  LstBxToolBarItems->Items()->Put(s, p->Caption);
  SetModified();
}

}  // namespace vad_toolbar
