// Job dispatch: the chooser's answer becomes the main window's job, with a disc tree to edit
// or a job window that starts it; the Burn tile opens the job window of a tree job.
#include <utility>

#include "app/JobView.h"
#include "app/Unit1.h"
#include "app/UnitMainMenu.h"
#include "app/UnitWriters.h"
#include "controls/VadMetroTile.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/dialogs/FileDialogs.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

namespace {

bool IsTreeJob(int32_t code) { return code == 1 || code == 2 || code == 3 || code == 8; }

}  // namespace

bool TFrmMain::JobHoldsWindow() {
  if (!FJobView && !FBurning) return false;
  if (FJobView) FJobView->BringForward();
  return true;
}

void TFrmMain::btnNewClick(TPersistent*) {
  if (JobHoldsWindow()) return;
  const int32_t code = FChooseJob ? FChooseJob() : -1;
  if (code <= 0) return;
  // Nothing of the old job goes before the new one is settled.
  if (!ConfirmDiscardTree() || !AskJobFile(code)) return;
  if (!ResetJob()) return;
  if (IsTreeJob(code)) StartTreeJob(code);
  else StartFileJob(code);
}

bool TFrmMain::ConfirmDiscardTree() {
  Burner->SetDiskSession(0);
  Burner->LoadDirectory(u"\\");
  const bool empty = Burner->DirectoryCount() == 0;
  Burner->LoadDirectory(CurrentDiscDir);
  if (empty) return true;
  int answer = IDNO;
  return Serve(
             [&] {
               answer = Application->MessageBox(Text(u"strsDiscardProject"), kProgramTitle, MB_YESNO | MB_ICONQUESTION);
             },
             this) &&
         answer == IDYES;
}

bool TFrmMain::AskJobFile(int32_t code) {
  switch (code) {
    case 5: return ExecuteFileDialog(*OpenDialogISO, u"ISO");
    case 7: return ExecuteFileDialog(*SaveDialogISO, u"ISO");
    case 9: return ExecuteFileDialog(*SaveDialogBIN, u"BIN");
    case 10: return ExecuteFileDialog(*OpenDialogBIN, u"BIN");
    default: return true;
  }
}

bool TFrmMain::ResetJob() {
  // The project left gives back what it set for its kind.
  FPersonsSettings.PutBack(*Burner);
  pnlMain->SetVisible(false);
  if (!Burner->ClearAll() && !ShowError()) return false;
  FLeftOut.clear();
  CurrentDiscDir = u"\\";
  UpdateFileList();
  UpdateSizeBar();
  SetProjectTilesEnabled(false);
  return true;
}

void TFrmMain::StartTreeJob(int32_t code) {
  FOperationWhat = code;
  const bool audio = code == 8;
  const TProjectType types[] = {ptUDFDVD, ptVideoDVD, ptBluray};
  Burner->SetProjectType(audio ? ptAudio : types[code - 1]);
  Burner->Options()->SetVolumeLabel(audio ? String(u"AudioCD") : Text(u"IDS_60"));
  pnlMain->SetVisible(true);
  UpdateFileList();
  UpdateSizeBar();
  cmbDrivesChange(nullptr);
  if (audio) {
    SetAudioCdEngine();
    btnBurn->SetEnabled(true);
  } else {
    for (TVadMetroTile* tile : {btnOpen, btnSave, btnBurn}) tile->SetEnabled(true);
    btnSession->SetEnabled(code == 1);
  }
  EnableProjectMenu();
  if (code != 3) return;
  for (const char16_t* folder : {u"BDMV", u"CERTIFICATE"})
    if (!Burner->CreateDir(folder, CurrentDiscDir) && !ShowError()) return;
  UpdateFileList();
}

// An audio CD is written at once, with no Joliet names, as its project is chosen.
void TFrmMain::SetAudioCdEngine() {
  SetEngineForJob([this] {
    TBurningOptions& options = *Burner->Options();
    options.SetWriteMethod(wmDAO);
    options.SetSwitches(options.Switches().Exclude(osJolietFileSystem));
  });
}

void TFrmMain::StartFileJob(int32_t code) {
  FOperationWhat = code;
  // Copies and images read the selected drive as it stands; the others apply it first.
  const bool applyDrive = code == 5 || code == 6 || code == 10;
  if (code == 4) FOperationWhat4CopyBurn = 1;
  OpenJobWindow(applyDrive);
  IJobView& job = *FJobView;
  if (!applyDrive && Burner->BurnDeviceCount() > 1)
    Log(u"*", Text(u"strsReadingFrom") + Burner->Devices(Burner->ReadDevice()));
  switch (code) {
    case 4:
      job.SetStartCaption(Text(u"IDS_63"));
      Log(Text(u"IDS_64"), String());
      break;
    case 5: Log(Text(u"IDS_65"), OpenDialogISO->FileName()); break;
    case 6:
      job.ShowEraseLayout();
      Log(Text(u"IDS_66"), String());
      job.SetStartCaption(Text(u"IDS_67"));
      break;
    case 7:
      job.SetStartCaption(Text(u"IDS_69"));
      Log(Text(u"IDS_70"), SaveDialogISO->FileName());
      break;
    case 9:
      job.SetStartCaption(Text(u"IDS_30"));
      Log(Text(u"IDS_31"), SaveDialogBIN->FileName());
      break;
    case 10: Log(Text(u"IDS_20"), OpenDialogBIN->FileName()); break;
    default: break;
  }
  ShowJobWindow();
}

void TFrmMain::OpenJobWindow(bool applyDrive) {
  Burner->Options()->SetVolumeLabel(String());
  pnlMain->SetVisible(false);
  UpdateFileList();
  UpdateSizeBar();
  if (applyDrive) {
    cmbDrivesChange(nullptr);
  } else if (const std::vector<int32_t> writers = WritersInForce(*Burner);
             cmbDrives->ItemIndex() + 1 == cmbDrives->Items()->Count() && !writers.empty()) {
    // Of the several writers chosen, the disc is read from the first; they stay the writers.
    Burner->SetReadDevice(writers.front());
  } else {
    Burner->SetBurnDevice(cmbDrives->ItemIndex() + 1);
    Burner->SetReadDevice(cmbDrives->ItemIndex() + 1);
  }
  SetBurnProgressForm(CreateBurnProgressForm(this));
  FJobView->HideMediumPage();
}

// Serves the window's first paint and touches nothing after it, so the windows may close meanwhile.
void TFrmMain::ShowJobWindow() {
  FJobView->BringForward();
  Serve([] { ProcessMessages(); });
}

bool TFrmMain::ServeWhileOpen() {
  return Serve([] { Application->ProcessMessages(); }, this);
}

void TFrmMain::btnBurnClick(TPersistent*) {
  if (JobHoldsWindow()) return;
  if (FileList->Items()->Count() == 0) {
    ShowBox(Text(u"IDS_35"));
    return;
  }
  // The last audio CD job gave the person's settings back; this one is an audio CD again.
  if (FOperationWhat == 8) SetAudioCdEngine();
  SetBurnProgressForm(CreateBurnProgressForm(this));
  ShowJobWindow();
}

String TFrmMain::JobFile() const {
  switch (FOperationWhat) {
    case 5: return OpenDialogISO->FileName();
    case 7: return SaveDialogISO->FileName();
    case 9: return SaveDialogBIN->FileName();
    case 10: return OpenDialogBIN->FileName();
    default: return String();
  }
}

void TFrmMain::SetEngineForJob(const std::function<void()>& set) { FPersonsSettings.SetForJob(*Burner, set); }

void TFrmMain::SetBurnProgressForm(IJobView* view) {
  FJobView = view;
  FJobWindow = dynamic_cast<TComponent*>(view);
}

// A program may free the job window without closing it: it is forgotten as it goes, and the
// person's settings come back as after a close.
void TFrmMain::Notification(TComponent* component, TOperation operation) {
  TForm::Notification(component, operation);
  if (operation != opRemove || !component || component != FJobWindow) return;
  SetBurnProgressForm(nullptr);
  FPersonsSettings.PutBack(*Burner);
}

void TFrmMain::JobWindowClosed(const IJobView& window) {
  if (FJobView == &window) SetBurnProgressForm(nullptr);
  FPersonsSettings.PutBack(*Burner);
}

// A start serves messages: one that outlived this window ends the job there, touching nothing.
TWriterStart TFrmMain::StartOnEachWriter(const TWriterRounds::TStart& start) {
  const TGuard<TFrmMain> self(this);
  const std::vector<String> writers = WriterNames();
  if (writers.size() < 2) {
    if (start()) return wsRunning;
    return self ? wsFailed : wsNoneStarted;
  }
  FRounds.Begin(writers, start);
  if (StartNextRound()) return wsRunning;
  if (!self) return wsNoneStarted;
  // A start cut by Abort or a close ran no job that could have finished.
  const String failures = EndRounds();
  if (StartGoesOn()) ShowJobEnd(failures);
  return wsNoneStarted;
}

// The next writer's round; one that refuses the job is logged and passed over.
bool TFrmMain::StartNextRound() {
  const TGuard<TFrmMain> self(this);
  while (FRounds.HasNext()) {
    const String& writer = FRounds.Next();
    const std::vector<int32_t> device = DevicesNamed(*Burner, {writer});
    if (device.empty()) continue;
    Burner->SetBurnDevice(device.front());
    Log(u"*", Text(u"strsWritingTo") + writer);
    if (StartRound()) return true;
    if (!self) return false;
    EndOfRound(StartGoesOn() ? ErrorText(Burner->LastError()) : Text(u"strsAbortedByUser"));
  }
  return false;
}

// Every round starts as the first one does, so an abort or a close served while it waits stops
// the job there, also for a round started at the previous writer's end.
bool TFrmMain::StartRound() {
  const TGuard<TFrmMain> self(this);
  const bool first = std::exchange(FStarting, true);
  const TScopeExit settle([this, &self, first] {
    if (self) FStarting = first;
  });
  return FRounds.StartRound();
}

void TFrmMain::EndOfRound(const String& outcome) {
  Log(u"*", FRounds.Current() + u": " + (outcome.empty() ? Text(u"strsWritten") : outcome));
  FRounds.Record(outcome);
}

// The writers chosen are in force again; the failures of the rounds come back.
String TFrmMain::EndRounds() {
  const String failures = FRounds.Failures();
  SetWriters(*Burner, DevicesNamed(*Burner, FRounds.End()));
  return failures;
}

// The engine readies a project for the first writer in force and writes it to all of them: when
// the start is refused, each writer gets a round of its own and one that refuses is passed over.
TWriterStart TFrmMain::StartPassingOver(const TWriterRounds::TStart& start) {
  const TGuard<TFrmMain> self(this);
  if (start()) return wsRunning;
  if (!self || !StartGoesOn()) return wsNoneStarted;
  const std::vector<String> writers = WriterNames();
  if (writers.size() < 2) return wsFailed;
  FRounds.Begin(writers, start);
  if (StartNextRound()) return wsRunning;
  if (!self) return wsNoneStarted;
  const String failures = EndRounds();
  if (StartGoesOn()) ShowJobEnd(failures);
  return wsNoneStarted;
}

bool TFrmMain::BeginJobStart() {
  if (FBurning) return false;
  FBurning = true;
  FStarting = true;
  FStartCut = false;
  return true;
}

void TFrmMain::JobRunning() {
  FStarting = false;
  FBurning = true;
}

bool TFrmMain::StartGoesOn() const { return !FStartCut; }

void TFrmMain::EndJobStart() {
  if (std::exchange(FStarting, false)) FBurning = false;
  // A close asked while the engine took the job after all follows that job's job-done.
  if (!FBurning && std::exchange(FCloseAfterStart, false)) PostMessage(Handle(), WM_CLOSE, 0, 0);
}

void TFrmMain::CutJob() {
  FRounds.Cut();
  if (FStarting) FStartCut = true;
  // Between the start's engine calls the engine has no job to abort, and may be restarting.
  if (!FStarting || Burner->CallOut()) Burner->Abort();
}

bool TFrmMain::CutStartToClose() {
  if (!FStarting) return false;
  CutJob();
  FCloseAfterStart = true;
  return true;
}
