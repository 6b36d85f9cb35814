// The job window's Burn and Abort tiles: the job the main window chose starts on the engine.
#include "app/BurnProgress.h"

#include <optional>

#include "app/ServedLook.h"
#include "controls/VadMetroTile.h"
#include "engine/DiscBurnerSDKMain.h"
#include "localisation/lxComp.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/MessageBoxTypes.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"

void TFrmBurnProgress::LogText(const String& id) { Host().Log(u"*", Text(id)); }

// Lets the window repaint before the engine call, then starts the clock; false when the start
// was cut meanwhile or the window closed.
bool TFrmBurnProgress::MarkStart() {
  IJobHost& host = Host();
  if (!Serve([] { ProcessMessages(); }, this)) return false;
  host.SetBurnStart(GetTickCount());
  return host.StartGoesOn();
}

void TFrmBurnProgress::JobStarted() {
  Host().JobRunning();
  UpdateButtons();
}

// The job is busy from here on, before anything serves a message: a second click served while
// this one waits finds it so and starts nothing.
// The window may close while the start serves messages: from then on only the host is told.
void TFrmBurnProgress::btnBurnClick(TPersistent*) {
  IJobHost& host = Host();
  if (!host.BeginJobStart()) return;
  const TGuard<TFrmBurnProgress> self(this);
  // The host is the window owning this one: once it is gone, nothing is told.
  const TGuard<TComponent> hostWindow(Owner());
  // The last job's progress is no part of this one, which may be refused before any progress.
  ShowTitle(kProgramTitle);
  UpdateButtons();
  bool failed = false;
  {
    const TScopeExit settle([this, &host, &self, &hostWindow] {
      if (!hostWindow) return;
      host.EndJobStart();
      if (self) UpdateButtons();
    });
    SetBurnSpeedAndLog(FJobState.RequestedBurnSpeed, u"pred zahajenim");
    failed = !StartJob() && self && host.StartGoesOn();
  }
  if (failed) host.ShowJobStartError();
}

// False when an engine call failed; the caller shows its error.
bool TFrmBurnProgress::StartJob() {
  TDiscBurnerSDK& burner = Burner();
  switch (Host().OperationWhat()) {
    case 1:
    case 2:
    case 3:
    case 8: return StartProject();
    case 4: return StartCopyJob();
    case 5: {
      LogText(u"IDS_13");
      if (!MarkStart()) return true;
      const String image = Host().JobFile();
      if (!StartOnWriters(
              [&burner, image] { return burner.CallServing([&burner, image] { return burner.BurnISO(image); }); }))
        return false;
      Serve([] { ProcessMessages(); });  // the last step: nothing of the window is touched after it
      return true;
    }
    case 6: return StartErase();
    case 7: LogText(u"IDS_17"); return !MarkStart() || Started(MakeImage(Host().JobFile(), ffISO));
    case 10: return StartBinBurn();
    case 9: LogText(u"IDS_7"); return !MarkStart() || Started(MakeImage(Host().JobFile(), ffBin));
    default: return true;
  }
}

// The image's folder may lie on a share that stopped answering: the window goes on answering.
bool TFrmBurnProgress::MakeImage(const String& image, TFileFormat format) {
  TDiscBurnerSDK& burner = Burner();
  return burner.CallServing([&burner, image, format] { return burner.CreateImage(image, String(), format, true); });
}

bool TFrmBurnProgress::Started(bool accepted) {
  if (accepted) JobStarted();
  return accepted;
}

// The engine writes a project to every writer chosen at once.
bool TFrmBurnProgress::StartProject() {
  LogText(u"IDS_5");
  const int32_t speed = FJobState.RequestedBurnSpeed;
  const String starting = Text(u"IDS_6");
  // Each writer's round runs this again; the rounds run while this window is open.
  return StartOnWriters(
      [this, speed, starting] {
        IJobHost& host = Host();
        const TGuard<TFrmBurnProgress> self(this);
        const bool started = PrepareAndBurn(speed, starting);
        // This window gone, a start not taken goes no further, nor runs again for another writer.
        if (!started && !self) host.CutJob();
        return started;
      },
      true);
}

// The engine's calls serve messages: false once this window went meanwhile.
bool TFrmBurnProgress::PrepareAndBurn(int32_t speed, const String& starting) {
  IJobHost& host = Host();
  TDiscBurnerSDK& burner = host.DiscBurner();
  bool prepared = false;
  if (!Serve([&] { prepared = burner.CallServing([&burner] { return burner.Prepare(); }); }, this) || !prepared)
    return false;
  SetBurnSpeedAndLog(speed, u"po Prepare");
  host.Log(u"*", starting);
  if (!Serve([] { ProcessMessages(); }, this)) return false;
  host.SetBurnStart(GetTickCount());
  return host.StartGoesOn() && burner.CallServing([&burner] { return burner.Burn(); });
}

bool TFrmBurnProgress::StartErase() {
  LogText(u"IDS_14");
  if (!MarkStart()) return true;
  const std::optional<int> answer = ServeFor(
      [this] {
        return Application->MessageBox(Text(u"IDS_15"), Application->Title(), MB_YESNOCANCEL | MB_ICONQUESTION);
      },
      this);
  if (!answer) return true;
  if (*answer == IDCANCEL || !Host().StartGoesOn()) {
    LogText(u"strsEraseNotStarted");
    return true;
  }
  TDiscBurnerSDK& burner = Burner();
  return StartOnWriters([&burner, fast = *answer == IDYES] {
    return burner.CallServing([&burner, fast] { return burner.Erase(fast, false); });
  });
}

// The engine burns an image and erases on one writer: with several chosen, on each in turn. A
// project it writes to all at once; with passingOver a writer that refuses it is passed over.
bool TFrmBurnProgress::StartOnWriters(const std::function<bool()>& start, bool passingOver) {
  const TGuard<TFrmBurnProgress> self(this);
  IJobHost& host = Host();
  const TWriterStart started = passingOver ? host.StartPassingOver(start) : host.StartOnEachWriter(start);
  if (!self) return true;
  switch (started) {
    case wsRunning: JobStarted(); return true;
    case wsFailed: return false;
    case wsNoneStarted: return true;
  }
  return true;
}

// Step 1 images the source disc into a temporary file; step 2 burns that image.
bool TFrmBurnProgress::StartCopyJob() {
  if (Host().OperationWhat4CopyBurn() == 2) return StartCopyBurn();
  LogText(u"IDS_11");
  if (!MarkStart()) return true;
  String& image = FJobState.TempImageFileName;
  bool& isBin = FJobState.TempImageIsBin;
  if (!image.empty()) Host().ReleaseTempFile(image);
  isBin = Host().IsAudioCD();
  image = Host().GetMyTempFileName(isBin ? u".bin" : u".iso");
  return Started(MakeImage(image, isBin ? ffBin : ffISO));
}

bool TFrmBurnProgress::StartCopyBurn() {
  LogText(u"IDS_12");
  if (!MarkStart()) return true;
  const String image = FJobState.TempImageFileName;
  if (FJobState.TempImageIsBin) return StartBin(image);
  TDiscBurnerSDK& burner = Burner();
  return StartOnWriters(
      [&burner, image] { return burner.CallServing([&burner, image] { return burner.BurnISO(image); }); });
}

bool TFrmBurnProgress::StartBinBurn() {
  if (!MarkStart()) return true;
  StartBin(Host().JobFile());
  Serve([] { ProcessMessages(); });  // the last step: nothing of the window is touched after it
  return true;
}

// A BIN image burns through the engine's image device; a refusal has been shown. The image may
// lie on a share that stopped answering: the look at it waits until the start is cut at most.
bool TFrmBurnProgress::StartBin(const String& file) {
  const bool there =
      LookServing<bool>([file] { return FileExists(file); }, [&host = Host()] { return host.StartGoesOn(); })
          .value_or(false);
  if (there && Host().VypalBinSoubor(file)) JobStarted();
  return true;
}

void TFrmBurnProgress::btnAbortClick(TPersistent*) {
  if (ServeFor([this] { return Application->MessageBox(Text(u"IDS_2"), kProgramTitle, MB_YESNO | MB_ICONQUESTION); },
               this) != IDYES ||
      !Host().JobGoesOn())
    return;
  LogText(u"IDS_4");
  Host().CutJob();
}
