// The main window's way to its smaller windows: disc information, session import and About.
#include <memory>

#include "app/ImportSession.h"
#include "app/Unit1.h"
#include "app/UnitAbout.h"
#include "app/UnitDiscInfo.h"
#include "app/UnitMainMenu.h"
#include "controls/VadMetroTile.h"
#include "platform/rtl/Fire.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/OwnedModal.h"
#include "platform/vcl/dialogs/Dialogs.h"

void TFrmMain::BindDialogs() {
  btnSession->OnClick = [this](TPersistent* sender) { btnSessionClick(sender); };
  auto bind = [this](TVadMetroTile* tile, void (TFrmMain::*handler)(TPersistent*)) {
    tile->OnClick = [this, handler](TPersistent* sender) {
      CloseMenu();
      (this->*handler)(sender);
    };
  };
  bind(FrameMainMenu1->mnuDiskInformation, &TFrmMain::FrameMainMenu1mnuDiskInformationClick);
  bind(FrameMainMenu1->mnuAbout, &TFrmMain::FrameMainMenu1mnuAboutClick);
  bind(FrameMainMenu1->mnuWWW, &TFrmMain::FrameMainMenu1mnuWWWClick);
}

void TFrmMain::FrameMainMenu1mnuAboutClick(TPersistent*) {
  if (FrmAbout) Serve([] { FrmAbout->ShowModal(); });
}

void TFrmMain::FrameMainMenu1mnuWWWClick(TPersistent*) {
  if (FrmAbout) ShellExecute(Handle(), u"open", FrmAbout->WebPageUrl(), String(), String(), SW_SHOWNORMAL);
}

void TFrmMain::FrameMainMenu1mnuDiskInformationClick(TPersistent*) {
  if (FrmDiscInfo) Serve([] { FrmDiscInfo->ShowModal(); });
}

void TFrmMain::btnSessionClick(TPersistent*) {
  if (JobHoldsWindow()) return;
  const bool asking = FileList->Items()->Count() > 0;
  if (asking &&
      ServeFor([this] { return Application->MessageBox(Text(u"IDS_59"), String(), MB_YESNO | MB_ICONQUESTION); },
               this) != IDYES)
    return;
  ShowImportSession();
}

// The window closing while the box shows frees the box, its own, with it.
void TFrmMain::ShowImportSession() {
  std::unique_ptr<TFrmImportSession> form(CreateImportSessionForm(this));
  ShowModalOwned(form);
  if (!form || !form->OK()) return;
  // A UDF volume is written only as a disc's first session: a continued disc gets an ISO 9660 one.
  const TProjectType type = Burner->ProjectType();
  if (form->SessionNumber() >= 0 && (type == ptUDFDVD || type == ptISOUDF)) Burner->SetProjectType(ptData);
  Burner->SetSessionToContinue(form->SessionNumber());
  UpdateFileList();
  UpdateSizeBar();
  btnOpen->SetEnabled(false);
  btnSave->SetEnabled(false);
}
