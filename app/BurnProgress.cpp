#include "app/BurnProgress.h"

#include "app/Unit1.h"
#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/classes/Resources.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

template <class T>
T* Named(TComponent& owner, const char16_t* name) {
  auto* part = dynamic_cast<T*>(owner.FindComponent(name));
  if (!part) throw Exception(u"The job window lacks " + String(name));
  return part;
}

}  // namespace

TFrmBurnProgress::TFrmBurnProgress(TComponent* owner) : TForm(owner) {}

void TFrmBurnProgress::Loaded() {
  TForm::Loaded();
  pbProgress = Named<TProgressBar>(*this, u"pbProgress");
  pbBuffer = Named<TProgressBar>(*this, u"pbBuffer");
  lblTime = Named<TLabel>(*this, u"lblTime");
  lblFile = Named<TLabel>(*this, u"lblFile");
  memMessages = Named<TMemo>(*this, u"memMessages");
  btnBurn = Named<TVadMetroTile>(*this, u"btnBurn");
  lxLang1 = Named<TlxLang>(*this, u"lxLang1");
}

void TFrmBurnProgress::OperationWhat4StartBurn() {
  if (FrmMain && FrmMain->Burner->Active()) FrmMain->Burner->EjectDevice(FrmMain->Burner->BurnDevice());
}

void TFrmBurnProgress::DoClose(TCloseAction& action) {
  TForm::DoClose(action);
  if (FrmMain && FrmMain->BurnProgressForm == this) FrmMain->BurnProgressForm = nullptr;
  action = caFree;
}

TFrmBurnProgress* CreateBurnProgressForm(TComponent* owner) {
  auto* form = new TFrmBurnProgress(owner);
  InitComponentRes(*form);
  form->AfterConstruction();
  if (FrmMain) form->lxLang1->SetLangDispatcher(FrmMain->lxLangDispatcher1);
  return form;
}
