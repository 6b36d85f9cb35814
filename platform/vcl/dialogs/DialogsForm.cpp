/*
 * Keeps a dialog's controls findable by number, so their texts can be changed before and after
 * they are created. Place records each control under its ID, SetItemText remembers the text and
 * applies it if the control is there, and the window message and the free functions end up in
 * these two maps.
 */
#include "platform/vcl/dialogs/DialogsForm.h"

#include "platform/gdi/Gdi.h"
#include "platform/vcl/forms/Application.h"

TDialogForm::TDialogForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
}

void TDialogForm::Place(TControl& control, const String& name, int id, const TRect& bounds, const String& caption) {
  control.SetName(name);
  control.SetParent(this);
  control.SetBoundsRect(bounds);
  control.SetCaption(caption);
  if (id == 0) return;
  FItems[id] = &control;
  // A text set earlier for this ID wins over the caption passed in, so this lookup must follow
  // SetCaption.
  const auto pending = FPendingTexts.find(id);
  if (pending != FPendingTexts.end()) control.SetCaption(pending->second);
}

TControl* TDialogForm::Item(int id) const {
  const auto found = FItems.find(id);
  return found == FItems.end() ? nullptr : found->second;
}

void TDialogForm::SetItemText(int id, const String& text) {
  FPendingTexts[id] = text;
  if (TControl* control = Item(id)) control->SetCaption(text);
}

void TDialogForm::DoShow() {
  TForm::DoShow();
  // Runs after the inherited DoShow; a control that cannot take the focus at that moment is passed
  // over.
  if (FInitialControl && FInitialControl->CanFocus()) SetActiveControl(FInitialControl);
}

void TDialogForm::WndProc(TMessage& message) {
  if (message.Msg == CDM_SETCONTROLTEXT && message.LParam) {
    SetItemText(static_cast<int>(message.WParam), *reinterpret_cast<const String*>(message.LParam));
    message.Result = TRUE;
    return;
  }
  TForm::WndProc(message);
}

TSize TDialogForm::AverageCharSize() { return TMeasureCanvas(Font()).AverageCharSize(); }

TSize TDialogForm::WrappedTextSize(const String& text, int maxWidth) {
  return TMeasureCanvas(Font()).WrappedTextSize(text, maxWidth);
}

TControl* GetDlgItem(HWND dialog, int id) {
  auto* form = dynamic_cast<TDialogForm*>(FindControl(dialog));
  return form ? form->Item(id) : nullptr;
}

BOOL SetDlgItemText(HWND dialog, int id, const String& text) {
  auto* form = dynamic_cast<TDialogForm*>(FindControl(dialog));
  // Unlike the CDM_SETCONTROLTEXT message, this refuses an ID with no control yet instead of
  // keeping the text for later.
  if (!form || !form->Item(id)) return FALSE;
  form->SetItemText(id, text);
  return TRUE;
}

String GetDlgItemText(HWND dialog, int id) {
  TControl* control = GetDlgItem(dialog, id);
  return control ? control->Caption() : String();
}
