/*
 * Asks for one line of text in a modal form and gives back either what was typed or the caller's
 * default. ShowInputBox fills in the prompt and the edit box, the handlers for OK, Cancel and
 * Enter leave their verdict in InputBoxOK and close the form, and ShowInputBox reads that flag to
 * pick its result.
 */
#include "app/UnitInputBox.h"

#include "app/Unit1.h"
#include "app/WindowParts.h"
#include "controls/VadMetroButton.h"
#include "controls/VadSmoothLabel.h"
#include "localisation/lxComp.h"
#include "platform/rtl/Fire.h"
#include "platform/classes/Published.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

bool InputBoxOK = false;
TFrmInputBox* FrmInputBox = nullptr;

TFrmInputBox::~TFrmInputBox() {
  if (FrmInputBox == this) FrmInputBox = nullptr;
}

void TFrmInputBox::Loaded() {
  TForm::Loaded();
  txTitle = WindowPart<TVadSmoothLabel>(*this, u"txTitle");
  txDotaz = WindowPart<TVadSmoothLabel>(*this, u"txDotaz");
  edVstup = WindowPart<TEdit>(*this, u"edVstup");
  btnOK = WindowPart<TVadMetroButton>(*this, u"btnOK");
  btnCancel = WindowPart<TVadMetroButton>(*this, u"btnCancel");
  lxLang1 = WindowPart<TlxLang>(*this, u"lxLang1");
}

void TFrmInputBox::FormShow(TPersistent*) {
  // Cleared at each showing, so a window closed by neither button counts as cancelled even if the
  // last one ended with OK.
  InputBoxOK = false;
  SetActiveControl(edVstup);
}

void TFrmInputBox::btnOKClick(TPersistent*) {
  InputBoxOK = true;
  Close();
}

void TFrmInputBox::btnCancelClick(TPersistent*) {
  InputBoxOK = false;
  Close();
}

void TFrmInputBox::edVstupKeyPress(TPersistent* sender, WideChar& key) {
  if (key != 13) return;
  // A zeroed key is swallowed, so the edit box doesn't handle the Enter as well.
  key = 0;
  btnOKClick(sender);
}

String ShowInputBox(const String& prompt, const String& defaultText) {
  if (!FrmInputBox) return defaultText;
  FrmInputBox->txDotaz->Caption()->SetText(prompt);
  FrmInputBox->edVstup->SetText(defaultText);
  // On false the form is not read again.
  if (!Serve([] { FrmInputBox->ShowModal(); }, FrmInputBox)) return defaultText;
  return FrmInputBox->GetOKPress() ? FrmInputBox->edVstup->Text() : defaultText;
}

KES_PUBLISHED_CPP(TFrmInputBox) {
  using F = TFrmInputBox;
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"btnOKClick", &F::btnOKClick);
  b.Method(u"btnCancelClick", &F::btnCancelClick);
  b.Method(u"edVstupKeyPress", &F::edVstupKeyPress);
}
