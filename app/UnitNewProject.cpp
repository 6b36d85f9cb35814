/*
 * Lets the user pick a job and hands its code to the caller. ChooseJobInWindow shows the form
 * modally; a category tile turns the pager to its page, and a job tile stores its Tag in
 * ChosenJobCode and closes the form, after which the code is read back. The drive box mirrors the
 * one in the main window: a choice made here is passed on to that box, and its resulting state is
 * copied back.
 */
#include "app/UnitNewProject.h"

#include "app/WindowParts.h"
#include "app/Unit1.h"
#include "app/UnitDiscInfo.h"
#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/rtl/Fire.h"
#include "platform/classes/Published.h"
#include "platform/shell/ShellExecute.h"
#include "controls/VadSmoothTabPager.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

int32_t ChosenJobCode = -1;
TFrmNewProject* FrmNewProject = nullptr;

namespace {

constexpr TColor kCategoryColor = 11955518;
constexpr TColor kChosenCategoryColor = 202;
constexpr const char16_t* kCzechHomePage = u"https://www.tresilo-kestrune.cz/?zdroj=kestrune";
constexpr const char16_t* kEnglishHomePage = u"https://www.tresilo-kestrune.com/?zdroj=kestrune";

}  // namespace

TFrmNewProject::TFrmNewProject(TComponent* owner) : TForm(owner) {}

TFrmNewProject::~TFrmNewProject() {
  // Only the instance the global points to clears it, so destroying another one leaves the pointer
  // intact.
  if (FrmNewProject == this) FrmNewProject = nullptr;
}

void TFrmNewProject::Loaded() {
  TForm::Loaded();
  lbtnData = WindowPart<TVadMetroTile>(*this, u"lbtnData");
  lbtnVideo = WindowPart<TVadMetroTile>(*this, u"lbtnVideo");
  lbtnAudio = WindowPart<TVadMetroTile>(*this, u"lbtnAudio");
  lbtnCopy = WindowPart<TVadMetroTile>(*this, u"lbtnCopy");
  lbtnTools = WindowPart<TVadMetroTile>(*this, u"lbtnTools");
  TabPager = WindowPart<TVadSmoothTabPager>(*this, u"TabPager");
  PageData = WindowPart<TVadSmoothTabPage>(*this, u"PageData");
  PageVideo = WindowPart<TVadSmoothTabPage>(*this, u"PageVideo");
  PageAudio = WindowPart<TVadSmoothTabPage>(*this, u"PageAudio");
  PageCopy = WindowPart<TVadSmoothTabPage>(*this, u"PageCopy");
  PageTools = WindowPart<TVadSmoothTabPage>(*this, u"PageTools");
  cmbDrives = WindowPart<TComboBox>(*this, u"cmbDrives");
  btnRefresh = WindowPart<TVadMetroTile>(*this, u"btnRefresh");
  Image2 = WindowPart<TImage>(*this, u"Image2");
  lxLang1 = WindowPart<TlxLang>(*this, u"lxLang1");
}

void TFrmNewProject::CopyMainDrives() {
  // The list comes first because the index refers to a row in it.
  cmbDrives->Items()->Assign(*FrmMain->cmbDrives->Items());
  cmbDrives->SetItemIndex(FrmMain->cmbDrives->ItemIndex());
}

void TFrmNewProject::FormShow(TPersistent*) {
  // Without this reset, closing the window with no tile clicked would return the code of the
  // previous showing.
  ChosenJobCode = -1;
  if (FrmMain) CopyMainDrives();
}

void TFrmNewProject::ResetCategoryColors() {
  for (TVadMetroTile* tile : {lbtnData, lbtnVideo, lbtnAudio, lbtnCopy, lbtnTools})
    tile->Appearance()->SetColor(kCategoryColor);
}

void TFrmNewProject::CategoryClick(TPersistent* sender) {
  auto* category = dynamic_cast<TVadMetroTile*>(sender);
  if (!category) return;
  // All five are reset, so the tile chosen before needn't be remembered.
  ResetCategoryColors();
  category->Appearance()->SetColor(kChosenCategoryColor);
  TVadSmoothTabPage* pages[] = {PageData, PageVideo, PageAudio, PageCopy, PageTools};
  // The Tag is the page's place in the array, 0 for PageData up to 4 for PageTools. A negative Tag
  // turns into a huge unsigned value, so the one comparison below rejects it along with 5 and
  // above, and the page stays as it was.
  const auto index = static_cast<size_t>(category->Tag());
  if (index < std::size(pages)) TabPager->SetActivePage(pages[index]);
}

void TFrmNewProject::JobTileClick(TPersistent* sender) {
  // Tag belongs to TComponent, so the sender can be any component, not just a tile.
  auto* tile = dynamic_cast<TComponent*>(sender);
  if (!tile) return;
  ChosenJobCode = static_cast<int32_t>(tile->Tag());
  Close();
}

void TFrmNewProject::VadMetroTileinfoClick(TPersistent*) {
  if (FrmDiscInfo) Serve([] { FrmDiscInfo->ShowModal(); });
}

void TFrmNewProject::cmbDrivesChange(TPersistent*) {
  FrmMain->cmbDrives->SetItemIndex(cmbDrives->ItemIndex());
  // Setting the index from code raises no change event in the VCL, so the main window's handler is
  // called directly.
  FrmMain->cmbDrivesChange(FrmMain->cmbDrives);
  // The writer chooser's Cancel may have put the main box back on the single writer.
  cmbDrives->SetItemIndex(FrmMain->cmbDrives->ItemIndex());
}

void TFrmNewProject::btnRefreshClick(TPersistent*) {
  // The main window refreshes first, so that the copy takes its list and selection as they stand
  // afterwards.
  FrmMain->btnRefreshClick(FrmMain->btnRefresh);
  CopyMainDrives();
}

void TFrmNewProject::Image2Click(TPersistent*) {
  const bool czech = lxLang1->Language() == u"Czech";
  ShellExecute(Handle(), u"open", czech ? kCzechHomePage : kEnglishHomePage, String(), String(), SW_SHOWNORMAL);
}

int32_t ChooseJobInWindow() {
  if (!FrmNewProject) return -1;
  // The caller gets -1 in three cases: there is no form, Serve returns false, or the window closes
  // without a job tile being clicked.
  if (!Serve([] { FrmNewProject->ShowModal(); }, FrmNewProject)) return -1;
  return FrmNewProject->GetBtnClick();
}

KES_PUBLISHED_CPP(TFrmNewProject) {
  using F = TFrmNewProject;
  b.Method(u"FormShow", &F::FormShow);
  b.Method(u"CategoryClick", &F::CategoryClick);
  b.Method(u"JobTileClick", &F::JobTileClick);
  b.Method(u"VadMetroTileinfoClick", &F::VadMetroTileinfoClick);
  b.Method(u"cmbDrivesChange", &F::cmbDrivesChange);
  b.Method(u"btnRefreshClick", &F::btnRefreshClick);
  b.Method(u"Image2Click", &F::Image2Click);
}
