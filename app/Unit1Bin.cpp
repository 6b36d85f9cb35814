// Burning a BIN image through the engine's image device, temporary files and the audio-CD test.
#include <algorithm>
#include <cerrno>

#include "app/ProjectFile.h"
#include "app/ServedLook.h"
#include "app/Unit1.h"
#include "app/UnitWriters.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/MessageLoop.h"

int32_t SavedBinDriveIndex = -1;
std::vector<String> SavedBinWriters;

namespace {

// The engine's device argument for the read device (the image device while it is on).
constexpr int32_t kImageDevice = -2;

}  // namespace

bool TFrmMain::VypalBinSoubor(const String& fn) {
  if (!StartGoesOn()) return false;
  Log(u"*", u"Analyze BIN file...");
  SavedBinDriveIndex = cmbDrives->ItemIndex();
  SavedBinWriters = PersonsWriterNames();
  // The engine comes back with its image device listed first: whatever stops the start, the
  // person's writers are in force again, never the image device, whose image is the source.
  // The engine restart serves messages: the writers come back only while this window lives.
  const TGuard<TFrmMain> self(this);
  bool writersBack = false;
  const TScopeExit restoreWriters([this, &self, &writersBack] {
    if (writersBack || !self) return;
    UpdateDeviceList();
    SelectWriters(SavedBinWriters);
  });
  if (!SwitchToImageDevice()) return false;
  std::vector<TImageTrack> imageTracks;
  if (!Burner->CallServing([this, &fn, &imageTracks] { return ReadBinImage(fn, imageTracks); })) {
    if (StartGoesOn()) ShowError();
    return false;
  }
  const std::optional<int64_t> imageBytes = LookServing<int64_t>(
      [fn, imageTracks] { return ImageByteSize(fn, imageTracks); }, [this] { return StartGoesOn(); });
  if (!imageBytes || !StartGoesOn()) return false;
  FTracks = BuildRawTrackRows(imageTracks, *imageBytes);
  CloseAudioDisc(imageTracks);
  Log(u"*", u"Prepare burning bin file");
  UpdateDeviceList();
  writersBack = true;
  // The writers chosen are found again by name; nothing is burnt when none of them is left.
  if (!SelectWriters(SavedBinWriters)) {
    Log(u"*", Text(u"strsNoWriterListed"));
    return false;
  }
  if (!BurnRawTracks(fn, FTracks)) return false;
  Log(u"*", u"Burning raw data of BIN file...");
  return true;
}

// Engine calls only, made while the window serves its messages: the image may lie on a share
// that stopped answering.
bool TFrmMain::ReadBinImage(const String& fn, std::vector<TImageTrack>& tracks) {
  if (!Burner->AddFile(fn, String(), String(), false, spDontSavePath) || !Burner->SetImageFilePath(fn)) return false;
  Burner->SetReadDevice(1);
  Burner->GetMediumInformation(kImageDevice);
  tracks = ReadImageTracks();
  return true;
}

// The image device, listed first while it is on, is never one of the person's writers.
std::vector<String> TFrmMain::PersonsWriterNames() const {
  std::vector<int32_t> writers = WritersInForce(*Burner);
  if (Burner->EnableImageDevice()) std::erase(writers, 1);
  return DeviceNames(*Burner, writers);
}

// A BIN job burnt through the engine's image device: the drives come back as they were.
void TFrmMain::SwitchOffImageDevice() {
  Burner->SetActive(false);
  if (!ServeWhileOpen()) return;
  Burner->SetEnableImageDevice(false);
  if (!ServeWhileOpen()) return;
  Burner->SetActive(true);
  if (!ServeWhileOpen()) return;
  Burner->GetDevices();
  RestoreWriters(SavedBinWriters);
}

// The engine restarts with its image device; the start goes on only if nothing cut it meanwhile.
bool TFrmMain::SwitchToImageDevice() {
  Burner->SetActive(false);
  if (!ServeWhileOpen()) return false;
  Burner->SetEnableImageDevice(true);
  Burner->SetProjectType(ptRaw);
  SetEngineForJob([this] {
    Burner->Options()->SetWriteMethod(wmDefault);
    Burner->UDFOptions()->SetVersion(uv102);
  });
  if (!ServeWhileOpen()) return false;
  Burner->SetEnableImageDevice(true);
  if (!ServeWhileOpen()) return false;
  Burner->SetActive(true);
  if (!ServeWhileOpen()) return false;
  Burner->GetDevices();
  Burner->SetProjectType(ptRaw);
  return StartGoesOn();
}

// An audio CD is closed as it is written, as the one its image was made from was.
void TFrmMain::CloseAudioDisc(const std::vector<TImageTrack>& tracks) {
  const bool audio =
      !tracks.empty() && std::ranges::all_of(tracks, [](const TImageTrack& track) { return track.Format == rtfAudio; });
  if (!audio) return;
  TBurningOptionSwitches switches = Burner->Options()->Switches();
  switches.Include(osFinalize);
  Burner->Options()->SetSwitches(switches);
}

std::vector<TImageTrack> TFrmMain::ReadImageTracks() {
  std::vector<TImageTrack> tracks;
  const TMediumInfo medium = Burner->MediumInformation();
  for (int32_t s = medium.FirstSession; s <= medium.LastSession; ++s) {
    Burner->GetSessionInformation(kImageDevice, s);
    const TSessionInfo session = Burner->SessionInformation();
    for (auto t = static_cast<int32_t>(session.FirstTrack); t <= static_cast<int32_t>(session.LastTrack); ++t) {
      Burner->GetTrackInformation(kImageDevice, t);
      const TTrackInfo& track = Burner->TrackInformation();
      tracks.push_back({track.StartLBA, track.Size, track.FormatEx});
    }
  }
  return tracks;
}

bool TFrmMain::BurnRawTracks(const String& dataFile, const std::vector<TRawTrackRow>& rows) {
  bool accepted = Burner->ClearAll() && Burner->ClearRawTracks() && Burner->SetRawDataFile(dataFile);
  for (size_t i = 0; accepted && i < rows.size(); ++i) {
    const TRawTrackRow& row = rows[i];
    accepted = Burner->AddRawTrack(row.Number, row.Index, row.Format, row.DataTypeMask, row.IgnoreDataMask,
                                   row.StartAddress, row.Length, row.Offset);
  }
  if (!accepted) {
    ShowError();
    return false;
  }
  const auto start = [this] {
    if (!Burner->CallServing([this] { return Burner->Prepare(); })) return false;
    return ServeWhileOpen() && StartGoesOn() && Burner->CallServing([this] { return Burner->Burn(); });
  };
  switch (StartPassingOver(start)) {
    case wsRunning: JobRunning(); return true;
    case wsFailed: ShowError(); return false;
    case wsNoneStarted: return false;
  }
  return false;
}

int32_t TFrmMain::GetCurrSelBurnDevForBINfile() const { return SavedBinDriveIndex; }

String TFrmMain::GetMyTempFileName(const String& extension) {
  String name;
  if (!FTempFolder.NewFile(u"qvt", extension.empty() ? String(u".tmp") : extension, name)) {
    const int error = errno;
    throw Exception(Text(u"IDS_2") + WriteFailureText(error));
  }
  return name;
}

void TFrmMain::ReleaseTempFile(const String& fileName) { FTempFolder.Release(fileName); }

// The drive a copy reads from: with several writers chosen, the first of them.
bool TFrmMain::IsAudioCD() {
  return Burner->GetMediumInformation(kImageDevice) && Burner->MediumInformation().ExtendedMediumType == emtCD_Audio;
}
