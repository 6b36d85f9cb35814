// The main window's start, settings, language, drives, menu and job choice.
#include "app/Unit1.h"

#include "app/SizeTexts.h"
#include "app/UnitMainMenu.h"
#include "app/UnitWriters.h"
#include "app/UpdateCheck.h"
#include "controls/ShellControls.h"
#include "controls/VadMetroTile.h"
#include "controls/VadOfficeStatusBar.h"
#include "controls/VadOfficeStatusBarStyler.h"
#include "controls/VadSmoothLabel.h"
#include "localisation/lxComp.h"
#include "localisation/lxDialog.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/comctrls/ComCtrlsListView.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Taskbar.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/dialogs/Dialogs.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/Hooks.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Registry.h"

String CurrentDiscDir = u"\\";
int32_t SortColumn = 0;
bool Verifying = false;
bool VersionChecked = false;
bool ChooserShown = false;
TFrmMain* FrmMain = nullptr;

namespace {

// The main window's watch on presses, for its slide-out menu.
HHOOK gMenuPressHook = nullptr;

bool IsPress(WPARAM message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_NCLBUTTONDOWN;
}

// Every press the program takes, in any window and any modal loop, however short.
LRESULT MenuPressHook(int code, WPARAM message, LPARAM info) {
  if (code == HC_ACTION && FrmMain && IsPress(message))
    FrmMain->MenuSeesPress(reinterpret_cast<const MOUSEHOOKSTRUCT*>(info)->hwnd);
  return CallNextHookEx(gMenuPressHook, code, message, info);
}

// Posted by the first paint, so the work it starts runs after the painting.
constexpr UINT WM_FIRSTPAINTWORK = WM_USER + 200;
constexpr TColor kTabColor = 11955518;
constexpr TColor kTabOpenColor = 202;
// How often the file being written is shown anew, in milliseconds.
constexpr uint32_t kBurnFileShowMs = 100;

void SetTileColor(TVadMetroTile* tile, TColor color) {
  tile->Appearance()->SetColor(color);
  tile->Appearance()->SetBorderColor(color);
}

}  // namespace

TFrmMain::TFrmMain(TComponent* owner)
    : TForm(owner), FSizeFollower(new TTimer(this)), FBurnFileShower(new TTimer(this)) {
  if (!FrmMain) FrmMain = this;
  // The window makes its timers itself; they are no part of its written text.
  FSizeFollower->SetSubComponent(true);
  FBurnFileShower->SetSubComponent(true);
  FSizeFollower->SetEnabled(false);
  FSizeFollower->SetInterval(500);
  FSizeFollower->OnTimer = [this](TPersistent* sender) { SizeFollowerTimer(sender); };
  FBurnFileShower->SetEnabled(false);
  FBurnFileShower->SetInterval(kBurnFileShowMs);
  FBurnFileShower->OnTimer = [this](TPersistent* sender) { BurnFileShowerTimer(sender); };
}

TFrmMain::~TFrmMain() {
  // An add still served goes no further in the engine this window is about to free.
  if (FAdd) FAdd->Stop();
  if (FrmMain != this) return;
  FrmMain = nullptr;
  if (gMenuPressHook) UnhookWindowsHookEx(std::exchange(gMenuPressHook, nullptr));
}

template <class T>
T* TFrmMain::Part(const char16_t* name) const {
  auto* part = dynamic_cast<T*>(FindComponent(name));
  if (!part) throw Exception(u"The main window lacks " + String(name));
  return part;
}

void TFrmMain::Loaded() {
  TForm::Loaded();
  BindParts();
  BindMenuFrame();
  BindDialogs();
  BindDiscListMenu();
}

void TFrmMain::BindParts() {
  PanelMenu = Part<TPanel>(u"PanelMenu");
  btnFile = Part<TVadMetroTile>(u"btnFile");
  btnEdit = Part<TVadMetroTile>(u"btnEdit");
  btnRecorder = Part<TVadMetroTile>(u"btnRecorder");
  btnAbout = Part<TVadMetroTile>(u"btnAbout");
  btnNew = Part<TVadMetroTile>(u"btnNew");
  btnOpen = Part<TVadMetroTile>(u"btnOpen");
  btnSave = Part<TVadMetroTile>(u"btnSave");
  btnSession = Part<TVadMetroTile>(u"btnSession");
  btnBurn = Part<TVadMetroTile>(u"btnBurn");
  btnRefresh = Part<TVadMetroTile>(u"btnRefresh");
  cmbDrives = Part<TComboBox>(u"cmbDrives");
  pnlMain = Part<TPanel>(u"pnlMain");
  Panel1 = Part<TPanel>(u"Panel1");
  pnlFiles = Part<TPanel>(u"pnlFiles");
  pnlDiskSpace = Part<TPanel>(u"pnlDiskSpace");
  lbPath = Part<TVadSmoothLabel>(u"lbPath");
  FileList = Part<TListView>(u"FileList");
  lbDir = Part<TShellTreeView>(u"lbDir");
  lbFiles = Part<TShellListView>(u"lbFiles");
  imgSizeBar = Part<TImage>(u"imgSizeBar");
  panSize = Part<TShape>(u"panSize");
  StatusBar = Part<TVadOfficeStatusBar>(u"StatusBar");
  StatusBarStyler = Part<TVadOfficeStatusBarOfficeStyler>(u"StatusBarStyler");
  FrameMainMenu1 = Part<TFrameMainMenu>(u"FrameMainMenu1");
  Timer1 = Part<TTimer>(u"Timer1");
  Burner = Part<TDiscBurnerSDK>(u"Burner");
  Images = Part<TImageList>(u"Images");
  SaveDialog = Part<TlxSaveDialog>(u"SaveDialog");
  OpenDialog = Part<TlxOpenDialog>(u"OpenDialog");
  lxLang1 = Part<TlxLang>(u"lxLang1");
  lxLangDispatcher1 = Part<TlxLangDispatcher>(u"lxLangDispatcher1");
  Taskbar = Part<TTaskbar>(u"Taskbar");
  ListBoxSave = Part<TListBox>(u"ListBoxSave");
  OpenDialogISO = Part<TlxOpenDialog>(u"OpenDialogISO");
  SaveDialogISO = Part<TlxSaveDialog>(u"SaveDialogISO");
  OpenDialogBIN = Part<TlxOpenDialog>(u"OpenDialogBIN");
  SaveDialogBIN = Part<TlxSaveDialog>(u"SaveDialogBIN");
}

void TFrmMain::BindMenuFrame() {
  TFrameMainMenu& menu = *FrameMainMenu1;
  auto bind = [this](TVadMetroTile* tile, void (TFrmMain::*handler)(TPersistent*)) {
    tile->OnClick = [this, handler](TPersistent* sender) {
      CloseMenu();
      (this->*handler)(sender);
    };
  };
  bind(menu.mnuNew, &TFrmMain::btnNewClick);
  bind(menu.mnuOpen, &TFrmMain::FrameMainMenu1mnuOpenClick);
  bind(menu.mnuSave, &TFrmMain::FrameMainMenu1btnSaveClick);
  bind(menu.mnuSaveAs, &TFrmMain::FrameMainMenu1mnuSaveAsClick);
  bind(menu.mnuClearProject, &TFrmMain::FrameMainMenu1mnuClearProjectClick);
  bind(menu.mnuCreateFolder, &TFrmMain::CreateFolder1Click);
  bind(menu.mnuDeleteSelected, &TFrmMain::Deleteselected1Click);
  bind(menu.mnuRenameSelected, &TFrmMain::RenameSelected1Click);
  menu.mnuExit->OnClick = [this](TPersistent*) {
    CloseMenu();
    Close();
  };
  menu.lxLang1->SetLangDispatcher(lxLangDispatcher1);
}

String TFrmMain::Text(const String& id) const { return lxLang1->GetTextOrDefault(id); }

bool TFrmMain::ShowBox(const String& text, UINT flags) {
  return Serve([&] { Application->MessageBox(text, kProgramTitle, flags); }, this);
}

void TFrmMain::UpdateStrings() {
  FCachedQuestionCaption = Text(u"strsDotaz");
  FCachedDownloadQuestion = Text(u"strsDownloadNovaVerze");
}

void TFrmMain::lxLang1ChangeLanguage(TComponent*) {
  UpdateStrings();
  // The texts made at run time follow the language too, once there is an engine to ask.
  if (!Burner || !Burner->Active() || Adding()) return;
  if (const int count = cmbDrives->Items()->Count(); count > 0) {
    const int selected = cmbDrives->ItemIndex();
    cmbDrives->Items()->SetStrings(count - 1, Text(u"IDS_27"));
    cmbDrives->SetItemIndex(selected);
  }
  UpdateFileList();
  UpdateSizeBar();
}

void TFrmMain::FormCreate(TPersistent*) {
  if (FrmMain == this && !gMenuPressHook) gMenuPressHook = SetWindowsHookEx(WH_MOUSE, MenuPressHook, nullptr, 0);
  UpdateStrings();
  ReadLanguage();
  Burner->SetActive(true);
  VersionChecked = false;
  CurrentDiscDir = u"\\";
  PrepareSizeBar(703);
  PrepareBurner();
  UpdateSizeBar();
  Verifying = false;
  FBurning = false;
  FOperationWhat = -1;
  ChooserShown = false;
}

// The default language is stored once it is in force, so a failure to store it is told in it.
void TFrmMain::ReadLanguage() {
  String language = u"en";
  bool stored = false;
  {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    stored = registry.OpenKeyReadOnly(kSettingsKey) && registry.ValueExists(u"Lang");
    if (stored) language = registry.ReadString(u"Lang");
  }
  if (language == u"cz") lxLangDispatcher1->SetLanguage(u"Czech");
  else if (language == u"en") lxLangDispatcher1->SetLanguage(u"English");
  if (!stored) SaveSettings([&](TRegistry& registry) { registry.WriteString(u"Lang", language); });
}

void TFrmMain::PrepareBurner() {
  Burner->SetActive(true);
  if (Burner->LastError() != 0) {
    if (!ShowBox(Text(u"IDS_23") + u"\r\n" + Text(u"IDS_14") + IntToStr(Burner->LastError()) + u" - " +
                 Burner->LastErrorText() + u"\r\n" + Text(u"IDS_25")))
      return;
    Application->Terminate();
    return;
  }
  UpdateDeviceList();
  if (Burner->DeviceCount() > 0) {
    Burner->SetBurnDevice(1);
    Burner->SetReadDevice(1);
    UpdateSelectedDevice();
  }
}

// Reading the media sizes selects each drive in turn: the writers in force are put back after.
void TFrmMain::UpdateDeviceList() {
  const std::vector<String> writers = WriterNames();
  cmbDrives->Items()->Clear();
  Burner->SetBurningDevicesOnly(false);
  if (!Burner->GetDevices() &&
      !ShowBox(Text(u"IDS_26") + IntToStr(Burner->LastError()) + u"\r\n" + Burner->LastErrorText()))
    return;
  for (int32_t d = 1; d <= Burner->DeviceCount(); ++d) {
    double size = 0;
    Burner->SetBurnDevice(d);
    Burner->SetReadDevice(d);
    if (Burner->GetMediumInformation(0)) size = Burner->MediumInformation().MediumSize;
    cmbDrives->Items()->Add(DriveItemText(Burner->Devices(d), size));
  }
  const std::vector<int32_t> kept = DevicesNamed(*Burner, writers);
  SetWriters(*Burner, kept);
  if (!kept.empty()) Burner->SetReadDevice(kept.front());
  cmbDrives->Items()->Add(Text(u"IDS_27"));
  UpdateSelectedDevice();
}

std::vector<String> TFrmMain::WriterNames() const { return DeviceNames(*Burner, WritersInForce(*Burner)); }

// After the engine was restarted: the writers of these names are put in force again and the
// drive box shows them; false when none of them is listed any more.
bool TFrmMain::SelectWriters(const std::vector<String>& names) {
  const std::vector<int32_t> devices = DevicesNamed(*Burner, names);
  SetWriters(*Burner, devices);
  if (!devices.empty()) Burner->SetReadDevice(devices.front());
  UpdateSelectedDevice();
  cmbDrivesChange(nullptr);
  return !devices.empty();
}

// The restarted engine numbers its drives afresh: the writers chosen are found by name.
void TFrmMain::RestoreWriters(const std::vector<String>& names) {
  UpdateDeviceList();
  SelectWriters(names);
}

void TFrmMain::UpdateSelectedDevice() {
  if (Burner->BurnDeviceCount() < 2) cmbDrives->SetItemIndex(Burner->BurnDevice() - 1);
  else cmbDrives->SetItemIndex(cmbDrives->Items()->Count() - 1);
}

// The program calls this without a sender to apply the box again (a job's start or end); the
// writers chosen in the chooser then stay, and only the person's pick of the item asks again.
void TFrmMain::cmbDrivesChange(TPersistent* sender) {
  const int index = cmbDrives->ItemIndex();
  if (index + 1 == cmbDrives->Items()->Count()) {
    // The engine has no window of its own for this: the program's chooser sets the writers.
    if (sender) ChooseWriters(this, *Burner);
  } else {
    Burner->SetBurnDevice(index + 1);
    Burner->SetReadDevice(index + 1);
  }
  UpdateSelectedDevice();
  Burner->GetMediumInformation(0);
  PrepareSizeBar(MediumSizeMB());
  UpdateSizeBar();
}

void TFrmMain::btnRefreshClick(TPersistent*) {
  const int index = cmbDrives->ItemIndex();
  const int32_t device = Burner->BurnDevice();
  // Reading the list again leaves one writer: the several the chooser set are set again.
  const std::vector<int32_t> writers = WritersInForce(*Burner);
  UpdateDeviceList();
  Burner->SetBurnDevice(device);
  Burner->SetReadDevice(device);
  if (writers.size() > 1) SetWriters(*Burner, writers);
  cmbDrives->SetItemIndex(Burner->BurnDevice() - 1);
  cmbDrives->SetItemIndex(index);
  Burner->GetMediumInformation(0);
  PrepareSizeBar(MediumSizeMB());
  UpdateSizeBar();
}

int32_t TFrmMain::MediumSizeMB() {
  const std::vector<int32_t> writers = WritersInForce(*Burner);
  const double size = writers.size() > 1 ? SmallestMediumSize() : Burner->MediumInformation().MediumSize;
  return static_cast<int32_t>(RoundedMB(size));
}

void TFrmMain::FormResize(TPersistent*) {
  if (!Burner) return;  // still being read
  PrepareSizeBar(MediumSizeMB());
  UpdateSizeBar();
  FileList->SetWidth(Width() / 2);
  lbPath->SetWidth(Width() / 2 - 8);
  StatusBar->Panels()->Items(0)->SetWidth(Width() / 2 + 1);
}

void TFrmMain::FormShow(TPersistent* sender) {
  // The menu frame's window is made while the frame reads its own description, before the
  // window's hidden state is read, so it is hidden here, once it has its place.
  if (!FrameMainMenu1->Visible()) ShowWindow(FrameMainMenu1->Handle(), SW_HIDE);
  FormResize(sender);
  ReadShownSettings();
}

void TFrmMain::ReadShownSettings() {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  if (!registry.OpenKey(kSettingsKey, true)) return;
  if (registry.ValueExists(u"path")) ShowShellFolder(registry.ReadString(u"path"));
  if (registry.ValueExists(u"sort")) {
    SortColumn = registry.ReadInteger(u"sort");
    SortShellList();
  }
  if (registry.ValueExists(u"burner"))
    RestoreDriveChoice(registry.ReadInteger(u"burner"),
                       registry.ValueExists(u"writers") ? registry.ReadString(u"writers") : String());
  registry.CloseKey();
}

// The drive box's item of the last run is put in force again; "Multiple burning devices" with
// the writers chosen then, or, when fewer than two of them are left, the one writer in force.
void TFrmMain::RestoreDriveChoice(int index, const String& writers) {
  cmbDrives->SetItemIndex(index);
  if (cmbDrives->ItemIndex() < 0) return;
  if (index + 1 == cmbDrives->Items()->Count()) SetWriters(*Burner, WritersFromSetting(writers, Burner->DeviceCount()));
  cmbDrivesChange(nullptr);
}

void TFrmMain::FormClose(TPersistent*, TCloseAction&) { WriteClosingSettings(); }

void TFrmMain::WriteClosingSettings() {
  SaveSettings([this](TRegistry& registry) {
    registry.WriteString(u"path", ShellFolder());
    registry.WriteInteger(u"sort", SortColumn);
    registry.WriteInteger(u"burner", cmbDrives->ItemIndex());
    registry.WriteString(u"writers", WritersSetting(WritersInForce(*Burner)));
  });
}

void TFrmMain::SaveSettings(const std::function<void(TRegistry&)>& write) {
  TRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  try {
    if (registry.OpenKey(kSettingsKey, true)) {
      write(registry);
      return;
    }
  } catch (const ERegistryException&) {
    // The store went back to what its file holds; what is left to write would fail the same way.
  }
  ShowSettingsNotSaved();
}

void TFrmMain::ShowSettingsNotSaved() {
  if (FSettingsFailureTold) return;
  FSettingsFailureTold = true;
  const TRegistrySaveFailure failure = RegistrySaveFailure();
  ShowErrorText(Text(u"strsSettingsNotSaved") + failure.FileName + u"\r\n" + WriteFailureText(failure.Error) + u"\r\n" +
                Text(u"strsSettingsKept"));
}

void TFrmMain::FormPaint(TPersistent*) {
  if (FFirstPaintPosted) return;
  FFirstPaintPosted = true;
  PostMessage(Handle(), WM_FIRSTPAINTWORK, 0, 0);
}

void TFrmMain::RunFirstPaintWork() {
  if (!VersionChecked) {
    VersionChecked = true;
    CheckForNewVersion();
  }
  if (!ChooserShown) {
    ChooserShown = true;
    btnNewClick(btnNew);
  }
}

void TFrmMain::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_FIRSTPAINTWORK: RunFirstPaintWork(); return;
    case WM_JOBDONE: WMJobDone(message); return;
    case WM_BURNFILE: WMBurnFile(message); return;
    default: TForm::Dispatch(message);
  }
}

void TFrmMain::Timer1Timer(TPersistent*) { lbPath->Caption()->SetText(CurrentDiscDir); }

// The menu closes on any press outside it, a box's included. A press on one of its own tiles is
// left to that tile, which closes the menu when clicked: hidden before the button comes up, the
// tile would never see its click.
void TFrmMain::MenuSeesPress(HWND target) {
  if (!FrameMainMenu1->Visible() || !FrameMainMenu1->HandleAllocated()) return;
  const HWND menu = FrameMainMenu1->Handle();
  if (target != menu && !IsChild(menu, target)) CloseMenu();
}

void TFrmMain::CloseMenu() {
  ResetMenuButtonColors();
  FrameMainMenu1->SetVisible(false);
}

void TFrmMain::ShowMenuPanel(TVadMetroTile* tab, TPanel* panel) {
  SetTileColor(tab, kTabOpenColor);
  FrameMainMenu1->ShowPanel(panel);
  FrameMainMenu1->SetBounds(tab->Left(), PanelMenu->Height(), panel->Width(), panel->Height());
  FrameMainMenu1->SetVisible(true);
  FrameMainMenu1->BringToFront();
}

void TFrmMain::btnFileClick(TPersistent*) { ShowMenuPanel(btnFile, FrameMainMenu1->pnlFile); }
void TFrmMain::btnEditClick(TPersistent*) { ShowMenuPanel(btnEdit, FrameMainMenu1->pnlEdit); }
void TFrmMain::btnRecorderClick(TPersistent*) { ShowMenuPanel(btnRecorder, FrameMainMenu1->pnlRecorder); }
void TFrmMain::btnAboutClick(TPersistent*) { ShowMenuPanel(btnAbout, FrameMainMenu1->pnlAbout); }

void TFrmMain::ResetMenuButtonColors() {
  for (TVadMetroTile* tab : {btnFile, btnEdit, btnRecorder, btnAbout}) SetTileColor(tab, kTabColor);
}

void TFrmMain::MenuTabMouseEnter(TPersistent* sender) {
  ResetMenuButtonColors();
  if (auto* tab = dynamic_cast<TVadMetroTile*>(sender); tab && FrameMainMenu1->Visible()) tab->Click();
}

void TFrmMain::SetProjectTilesEnabled(bool enabled) {
  for (TVadMetroTile* tile : {btnOpen, btnSave, btnBurn, btnSession}) tile->SetEnabled(enabled);
  TFrameMainMenu& menu = *FrameMainMenu1;
  for (TVadMetroTile* tile : {menu.mnuOpen, menu.mnuSave, menu.mnuSaveAs, menu.mnuClearProject, menu.mnuCreateFolder,
                              menu.mnuDeleteSelected, menu.mnuRenameSelected})
    tile->SetEnabled(enabled);
}

void TFrmMain::EnableProjectMenu() {
  TFrameMainMenu& menu = *FrameMainMenu1;
  for (TVadMetroTile* tile : {menu.mnuOpen, menu.mnuSave, menu.mnuSaveAs, menu.mnuClearProject, menu.mnuCreateFolder,
                              menu.mnuDeleteSelected, menu.mnuRenameSelected})
    tile->SetEnabled(true);
}

KES_PUBLISHED_CPP(TFrmMain) {
  using F = TFrmMain;
  b.Method(u"FormCreate", &F::FormCreate);
  b.Method(u"FormResize", &F::FormResize);
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"FormPaint", &F::FormPaint);
  b.Method(u"FormClose", &F::FormClose);
  b.Method(u"FormCloseQuery", &F::FormCloseQuery);
  b.Method(u"Timer1Timer", &F::Timer1Timer);
  b.Method(u"btnNewClick", &F::btnNewClick);
  b.Method(u"btnBurnClick", &F::btnBurnClick);
  b.Method(u"btnRefreshClick", &F::btnRefreshClick);
  b.Method(u"cmbDrivesChange", &F::cmbDrivesChange);
  b.Method(u"btnFileClick", &F::btnFileClick);
  b.Method(u"btnEditClick", &F::btnEditClick);
  b.Method(u"btnRecorderClick", &F::btnRecorderClick);
  b.Method(u"btnAboutClick", &F::btnAboutClick);
  b.Method(u"MenuTabMouseEnter", &F::MenuTabMouseEnter);
  b.Method(u"lxLang1ChangeLanguage", &F::lxLang1ChangeLanguage);
  b.Method(u"FileListDragOver", &F::FileListDragOver);
  b.Method(u"FileListDragDrop", &F::FileListDragDrop);
  b.Method(u"FileListDblClick", &F::FileListDblClick);
  b.Method(u"FileListKeyPress", &F::FileListKeyPress);
  b.Method(u"FileListColumnClick", &F::FileListColumnClick);
  b.Method(u"CreateFolder1Click", &F::CreateFolder1Click);
  b.Method(u"Deleteselected1Click", &F::Deleteselected1Click);
  b.Method(u"RenameSelected1Click", &F::RenameSelected1Click);
  b.Method(u"SelectAll1Click", &F::SelectAll1Click);
  b.Method(u"SelectAll2Click", &F::SelectAll2Click);
  b.Method(u"lbFilesColumnClick", &F::lbFilesColumnClick);
  b.Method(u"FrameMainMenu1btnSaveClick", &F::FrameMainMenu1btnSaveClick);
  b.Method(u"FrameMainMenu1mnuOpenClick", &F::FrameMainMenu1mnuOpenClick);
  b.Method(u"BurnerProcess", &F::BurnerProcess);
  b.Method(u"BurnerBurnFile", &F::BurnerBurnFile);
  b.Method(u"BurnerBurnDone", &F::BurnerBurnDone);
  b.Method(u"BurnerJobDone", &F::BurnerJobDone);
  b.Method(u"BurnerEraseDone", &F::BurnerEraseDone);
  b.Method(u"BurnerFinalize", &F::BurnerFinalize);
  b.Method(u"BurnerInfoText", &F::BurnerInfoText);
  b.Method(u"BurnerStartVerify", &F::BurnerStartVerify);
  b.Method(u"BurnerVerifyFile", &F::BurnerVerifyFile);
  b.Method(u"BurnerVerifyError", &F::BurnerVerifyError);
  b.Method(u"BurnerVerifyDone", &F::BurnerVerifyDone);
}
