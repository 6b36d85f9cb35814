#pragma once
// The slide-out main menu: four panels of menu tiles, one shown at a time below its tab.
#include "platform/vcl/forms/Forms.h"

class TPanel;
class TVadMetroTile;
class TlxLang;

class TFrameMainMenu : public TFrame {
  KES_CLASS(TFrameMainMenu, TFrame)

 public:
  explicit TFrameMainMenu(TComponent* owner) : TFrame(owner) {}

  TPanel *pnlFile = nullptr, *pnlEdit = nullptr, *pnlRecorder = nullptr, *pnlAbout = nullptr;
  TVadMetroTile *mnuNew = nullptr, *mnuOpen = nullptr, *mnuSave = nullptr, *mnuSaveAs = nullptr,
                *mnuClearProject = nullptr, *mnuExit = nullptr;
  TVadMetroTile *mnuCreateFolder = nullptr, *mnuDeleteSelected = nullptr, *mnuRenameSelected = nullptr;
  TVadMetroTile *mnuDiskInformation = nullptr, *mnuChooseRecorder = nullptr;
  TVadMetroTile *mnuAbout = nullptr, *mnuWWW = nullptr;
  TlxLang* lxLang1 = nullptr;

  // Shows panel at the left edge and moves the three others out of sight.
  void ShowPanel(TPanel* panel);

 protected:
  void Loaded() override;
};
