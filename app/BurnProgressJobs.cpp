// The job window's Burn and Abort tiles: the job the main window chose starts on the engine.
#include "app/BurnProgress.h"
#include "app/Unit1.h"
#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"

void TFrmBurnProgress::LogText(const String& id) { FrmMain->Log(u"*", Text(id)); }

// Lets the window repaint before the engine call, then starts the clock.
void TFrmBurnProgress::MarkStart() {
  ProcessMessages();
  FrmMain->SetBurnStart(GetTickCount());
}

void TFrmBurnProgress::JobStarted() {
  FrmMain->SetBurning(true);
  btnBurn->SetEnabled(false);
}

void TFrmBurnProgress::btnBurnClick(TPersistent*) {
  SetBurnSpeedAndLog(FJobState.RequestedBurnSpeed, u"pred zahajenim");
  if (StartJob()) return;
  FrmMain->ShowJobStartError();
}

// False when an engine call failed; the caller shows its error.
bool TFrmBurnProgress::StartJob() {
  TDiscBurnerSDK& burner = *FrmMain->Burner;
  switch (FrmMain->OperationWhat()) {
    case 1:
    case 2:
    case 3:
    case 8:
      LogText(u"IDS_5");
      if (!burner.Prepare()) return false;
      SetBurnSpeedAndLog(FJobState.RequestedBurnSpeed, u"po Prepare");
      LogText(u"IDS_6");
      MarkStart();
      if (!burner.Burn()) return false;
      break;
    case 4: return StartCopyJob();
    case 5: {
      LogText(u"IDS_13");
      MarkStart();
      const String image = FrmMain->OpenDialogISO->FileName();
      if (!StartOnWriters([&burner, image] { return burner.BurnISO(image); })) return false;
      ProcessMessages();
      return true;
    }
    case 6: return StartErase();
    case 7:
      LogText(u"IDS_17");
      MarkStart();
      if (!burner.CreateImage(FrmMain->SaveDialogISO->FileName(), String(), ffISO, true)) return false;
      break;
    case 10: return StartBinBurn();
    case 9:
      LogText(u"IDS_7");
      MarkStart();
      if (!burner.CreateImage(FrmMain->SaveDialogBIN->FileName(), String(), ffBin, true)) return false;
      break;
    default: return true;
  }
  JobStarted();
  return true;
}

bool TFrmBurnProgress::StartErase() {
  LogText(u"IDS_14");
  MarkStart();
  const int answer = Application->MessageBox(Text(u"IDS_15"), Application->Title(), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) {
    LogText(u"strsEraseNotStarted");
    return true;
  }
  TDiscBurnerSDK& burner = *FrmMain->Burner;
  return StartOnWriters([&burner, fast = answer == IDYES] { return burner.Erase(fast, false); });
}

// The engine burns an image and erases on one writer: with several chosen, on each in turn.
bool TFrmBurnProgress::StartOnWriters(const std::function<bool()>& start) {
  switch (FrmMain->StartOnEachWriter(start)) {
    case wsRunning: JobStarted(); return true;
    case wsFailed: return false;
    case wsNoneStarted: return true;
  }
  return true;
}

// Step 1 images the source disc into a temporary file; step 2 burns that image.
bool TFrmBurnProgress::StartCopyJob() {
  if (FrmMain->OperationWhat4CopyBurn() == 2) return StartCopyBurn();
  LogText(u"IDS_11");
  MarkStart();
  String& image = FJobState.TempImageFileName;
  bool& isBin = FJobState.TempImageIsBin;
  if (!image.empty()) FrmMain->ReleaseTempFile(image);
  isBin = FrmMain->IsAudioCD();
  image = FrmMain->GetMyTempFileName(isBin ? u".bin" : u".iso");
  if (!FrmMain->Burner->CreateImage(image, String(), isBin ? ffBin : ffISO, true)) return false;
  JobStarted();
  return true;
}

bool TFrmBurnProgress::StartCopyBurn() {
  LogText(u"IDS_12");
  MarkStart();
  const String image = FJobState.TempImageFileName;
  if (FJobState.TempImageIsBin) {
    if (FileExists(image)) FrmMain->VypalBinSoubor(image);
    return true;
  }
  TDiscBurnerSDK& burner = *FrmMain->Burner;
  return StartOnWriters([&burner, image] { return burner.BurnISO(image); });
}

bool TFrmBurnProgress::StartBinBurn() {
  MarkStart();
  const String file = FrmMain->OpenDialogBIN->FileName();
  if (FileExists(file)) FrmMain->VypalBinSoubor(file);
  ProcessMessages();
  return true;
}

void TFrmBurnProgress::btnAbortClick(TPersistent*) {
  if (Application->MessageBox(Text(u"IDS_2"), kProgramTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  LogText(u"IDS_4");
  FrmMain->CutWriterRounds();
  FrmMain->Burner->Abort();
}
