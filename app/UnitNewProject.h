#pragma once
// The job chooser: five category tiles switch the pages of job tiles; a job tile closes the
// window with its job code, which the main window's New tile turns into a job.
#include <cstdint>

#include "platform/vcl/forms/Forms.h"

class TComboBox;
class TImage;
class TVadSmoothTabPager;
class TVadSmoothTabPage;
class TVadMetroTile;
class TlxLang;

// The code of the job tile that was clicked; -1 while none was.
extern int32_t ChosenJobCode;

class TFrmNewProject : public TForm {
  KES_CLASS(TFrmNewProject, TForm)

 public:
  explicit TFrmNewProject(TComponent* owner);
  ~TFrmNewProject() override;

  int32_t GetBtnClick() const { return ChosenJobCode; }

  void FormShow(TPersistent* sender);
  void CategoryClick(TPersistent* sender);
  void JobTileClick(TPersistent* sender);
  void VadMetroTileinfoClick(TPersistent* sender);
  void cmbDrivesChange(TPersistent* sender);
  void btnRefreshClick(TPersistent* sender);
  void Image2Click(TPersistent* sender);
  void ResetCategoryColors();

  TVadMetroTile *lbtnData = nullptr, *lbtnVideo = nullptr, *lbtnAudio = nullptr, *lbtnCopy = nullptr,
                *lbtnTools = nullptr;
  TVadSmoothTabPager* TabPager = nullptr;
  TVadSmoothTabPage *PageData = nullptr, *PageVideo = nullptr, *PageAudio = nullptr, *PageCopy = nullptr,
                    *PageTools = nullptr;
  TComboBox* cmbDrives = nullptr;
  TVadMetroTile* btnRefresh = nullptr;
  TImage* Image2 = nullptr;
  TlxLang* lxLang1 = nullptr;

 protected:
  void Loaded() override;

 private:
  void CopyMainDrives();
};

extern TFrmNewProject* FrmNewProject;

// Shows the chooser modally and gives its answer: a job code, or -1.
int32_t ChooseJobInWindow();
