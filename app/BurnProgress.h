#pragma once
// The job window as far as the main window's engine-event handlers use it: the two bars,
// the time, the file being written, the message list and the Burn tile.
#include "platform/vcl/forms/Forms.h"

class TLabel;
class TMemo;
class TProgressBar;
class TVadMetroTile;
class TlxLang;

class TFrmBurnProgress : public TForm {
  KES_CLASS(TFrmBurnProgress, TForm)

 public:
  explicit TFrmBurnProgress(TComponent* owner);

  // Step 2 of a disc copy: the source disc has been imaged; the tray opens for a blank medium.
  void OperationWhat4StartBurn();

  TProgressBar *pbProgress = nullptr, *pbBuffer = nullptr;
  TLabel *lblTime = nullptr, *lblFile = nullptr;
  TMemo* memMessages = nullptr;
  TVadMetroTile* btnBurn = nullptr;
  TlxLang* lxLang1 = nullptr;

 protected:
  void Loaded() override;
  void DoClose(TCloseAction& action) override;
};

KES_PUBLISHED(TFrmBurnProgress) {}

// Makes a job window owned by the main window from its window description.
TFrmBurnProgress* CreateBurnProgressForm(TComponent* owner);
