#pragma once
// The open and save dialogs with their labels and buttons taken from a translation
// component's dialog-caption list while they show.
#include "localisation/lxComp.h"
#include "platform/vcl/menus/FileDialogs.h"

// Sets a dialog control's text by its ID; an empty text leaves it alone.
void SetDialogControlText(HWND dialog, int id, const String& text);

class TlxOpenDialog : public TOpenDialog {
  KES_CLASS(TlxOpenDialog, TOpenDialog)

 public:
  using TOpenDialog::TOpenDialog;
  TlxCustomLang* lxLang() const { return FLxLang; }
  // The component is made to keep every standard dialog text.
  void SetlxLang(TlxCustomLang* lang);

 protected:
  void DoShow() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TlxCustomLang* FLxLang = nullptr;
};
KES_PUBLISHED(TlxOpenDialog) { b.Property(u"lxLang", &TlxOpenDialog::lxLang, &TlxOpenDialog::SetlxLang); }

class TlxSaveDialog : public TlxOpenDialog {
  KES_CLASS(TlxSaveDialog, TlxOpenDialog)

 public:
  using TlxOpenDialog::TlxOpenDialog;
  bool IsSaveDialog() const override { return true; }
};
KES_PUBLISHED(TlxSaveDialog) {}
