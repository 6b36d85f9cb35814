/*
 * Prepares and makes the program's windows. Registration makes the control, dialog and window
 * classes known to the component stream, so it belongs before anything is read from that stream.
 * The display test looks at environment variables alone. The windows come last, the main one
 * first, since the others are linked to it through the shared FrmMain.
 */
#include "app/Program.h"

#include <cstdlib>

#include "app/BurnProgress.h"
#include "app/ImportSession.h"
#include "app/Unit1.h"
#include "app/UnitAbout.h"
#include "app/UnitDiscInfo.h"
#include "app/UnitInputBox.h"
#include "app/UnitWriters.h"
#include "app/UnitMainMenu.h"
#include "app/UnitNewProject.h"
#include "app/WindowParts.h"
#include "controls/ShellControls.h"
#include "controls/VadMetroButton.h"
#include "controls/VadMetroTile.h"
#include "controls/VadOfficeButtons.h"
#include "controls/VadOfficeStatusBar.h"
#include "controls/VadSmoothLabel.h"
#include "controls/VadBalloonHint.h"
#include "controls/VadSmoothTabPager.h"
#include "engine/DiscBurnerSDKMain.h"
#include "localisation/lxComp.h"
#include "localisation/lxDialog.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Taskbar.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

namespace {

// A variable set to an empty value counts as not set, so DISPLAY="" is no display. The pointer is
// tested first because getenv gives null for a name that is absent.
bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

void RegisterProgramClasses() {
  RegisterStdControls();
  RegisterComControls();
  RegisterExtControls();
  RegisterMenuClasses();
  RegisterDialogClasses();
  RegisterTaskbarClass();
  RegisterMetroTileClasses();
  RegisterMetroButtonClasses();
  RegisterOfficeButtonClasses();
  RegisterSmoothLabelClasses();
  RegisterSmoothTabPagerClasses();
  RegisterBalloonHintClasses();
  RegisterOfficeStatusBarClasses();
  RegisterShellControlsClasses();
  RegisterClasses<TImageList, TDiscBurnerSDK, TlxLang, TlxLangDispatcher, TFrameMainMenu, TFrmMain, TFrmBurnProgress>();
  RegisterClasses<TFrmInputBox, TFrmAbout, TFrmDiscInfo, TFrmImportSession, TFrmNewProject, TFrmWriters>();
  RegisterClasses<TlxOpenDialog, TlxSaveDialog>();
}

// One of the three is enough, and no connection is tried: QT_QPA_PLATFORM=offscreen gives true
// without a screen, and so does a DISPLAY whose server does not answer.
bool HasDisplay() {
  return EnvironmentSet("QT_QPA_PLATFORM") || EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY");
}

TFrmMain* CreateProgramWindows() {
  Application->Initialize();
  // Every box the program shows, an error it did not foresee included, is captioned with its name.
  Application->SetTitle(kProgramTitle);
  Application->SetMainFormOnTaskbar(true);
  // Has to come before the linked windows, which are each handed FrmMain.
  Application->CreateForm(FrmMain);
  // The windows made at start live as long as the main window, which tests make and free.
  FrmInputBox = CreateLinkedWindow<TFrmInputBox>(FrmMain);
  FrmNewProject = CreateLinkedWindow<TFrmNewProject>(FrmMain);
  FrmAbout = CreateLinkedWindow<TFrmAbout>(FrmMain);
  FrmDiscInfo = CreateLinkedWindow<TFrmDiscInfo>(FrmMain);
  FrmMain->SetChooseJob(ChooseJobInWindow);
  return FrmMain;
}
