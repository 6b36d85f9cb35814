// Relabelling the file dialogs by control ID from the dialog-caption list as they show.
#include "localisation/lxDialog.h"

#include "platform/win/MessageLoop.h"

namespace {

// The dialog's texts and the control each goes to: old-style and Explorer-style IDs.
struct TDialogLabel {
  const char16_t* OpenText;
  const char16_t* SaveText;
  int OldStyleId;
  int ExplorerId;  // 0: not shown
};
constexpr TDialogLabel kLabels[] = {
    {u"Files of type:", u"Save as type:", stc2, stc2},
    {u"File name:", u"File name:", stc3, stc3},
    {u"Look in:", u"Save in:", 65535, stc4},
    {u"Drives:", u"Drives:", stc4, 0},
    {u"Read-only", u"Read-only", chx1, chx1},
    {u"Help", u"Help", pshHelp, pshHelp},
    {u"Open", u"Save", IDOK, IDOK},
    {u"Cancel", u"Cancel", IDCANCEL, IDCANCEL},
};

}  // namespace

void SetDialogControlText(HWND dialog, int id, const String& text) {
  if (text.empty()) return;
  SendMessage(dialog, CDM_SETCONTROLTEXT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&text));
  SetDlgItemText(dialog, id, text);
}

void TlxOpenDialog::SetlxLang(TlxCustomLang* lang) {
  if (FLxLang) FLxLang->RemoveFreeNotification(this);
  FLxLang = lang;
  if (!lang) return;
  lang->FreeNotification(this);
  lang->SetNeedAllDlgs(true);
}

void TlxOpenDialog::Notification(TComponent* component, TOperation operation) {
  TOpenDialog::Notification(component, operation);
  if (operation == opRemove && component == FLxLang) FLxLang = nullptr;
}

// This system's dialog is itself the Explorer-style dialog, so both kinds of ID go to it.
void TlxOpenDialog::DoShow() {
  if (FLxLang) {
    const bool oldStyle = Options().Contains(ofOldStyleDialog);
    for (const TDialogLabel& label : kLabels) {
      const int id = oldStyle ? label.OldStyleId : label.ExplorerId;
      if (id == 0) continue;
      const String text = FLxLang->GetTextFrom(FLxLang->DlgsCaptions(),
                                               IsSaveDialog() ? label.SaveText : label.OpenText, true);
      SetDialogControlText(Handle(), id, text);
    }
  }
  TOpenDialog::DoShow();
}
