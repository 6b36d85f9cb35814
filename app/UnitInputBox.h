#pragma once
// The input box: one line of text asked for with the program's own look.
#include "platform/vcl/forms/Forms.h"

class TEdit;
class TVadMetroButton;
class TVadSmoothLabel;
class TlxLang;

// The input box was closed with OK or Enter.
extern bool InputBoxOK;

class TFrmInputBox : public TForm {
  KES_CLASS(TFrmInputBox, TForm)

 public:
  explicit TFrmInputBox(TComponent* owner) : TForm(owner) {}
  ~TFrmInputBox() override;

  bool GetOKPress() const { return InputBoxOK; }
  void FormShow(TPersistent* sender);
  void btnOKClick(TPersistent* sender);
  void btnCancelClick(TPersistent* sender);
  void edVstupKeyPress(TPersistent* sender, WideChar& key);

  TVadSmoothLabel *txTitle = nullptr, *txDotaz = nullptr;
  TEdit* edVstup = nullptr;
  TVadMetroButton *btnOK = nullptr, *btnCancel = nullptr;
  TlxLang* lxLang1 = nullptr;

 protected:
  void Loaded() override;
};

extern TFrmInputBox* FrmInputBox;
