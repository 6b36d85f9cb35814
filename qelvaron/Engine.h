#pragma once
// The engine's state for one initialisation: drives, selections, the project,
// the parameter records, callbacks, open sessions and the running job.
// Initialize creates it and DeInitialize destroys it, so nothing survives.
#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EngineRecords.h"
#include "qelvaron/Audio.h"
#include "qelvaron/Callbacks.h"
#include "qelvaron/DriveConfig.h"
#include "qelvaron/DriveLock.h"
#include "qelvaron/IsoBuilder.h"
#include "qelvaron/Job.h"
#include "qelvaron/Medium.h"
#include "qelvaron/Project.h"
#include "qelvaron/Sessions.h"

namespace qel {

struct Drive {
  DriveSpec Spec;
  bool IsImageDevice = false;
  MediumFiles Files;
};

struct DirectoryListing {
  std::vector<EntryInfo> Entries;
};

class Engine {
 public:
  Engine(DriveConfig config, bool imageDevice);

  // Device arguments: -1 the burn device, -2 the read device, 0 the device
  // selected as both, n >= 1 the n-th entry of the table.
  Drive* ResolveDevice(int32_t device);
  Drive* DriveByLetter(char16_t letter);
  const std::vector<Drive>& Drives() const { return drives_; }
  void SetImageDevice(bool on);
  void ListDevices(bool writersOnly);

  // The medium in a drive, created from the configuration when first seen.
  // The image device presents the image file as a complete disc.
  int32_t LoadMediumOf(const Drive& drive, MediumState& medium);
  // Takes the drive for a job (code cdDriveInUse while another program's job
  // has it), loads its medium and clears what a killed job left behind.
  int32_t TakeDrive(const Drive& drive, MediumState& medium, std::shared_ptr<DriveLock>& lock);
  // The file holding the medium's sectors (the image file for the image device).
  std::string SectorPathOf(const Drive& drive, const MediumState& medium) const;

  // The letters of the last device listing; device numbers count in it.
  std::vector<char16_t> Listed;
  std::vector<char16_t> BurnLetters;
  char16_t ReadLetter = 0;

  std::unique_ptr<Project> CurrentProject;
  std::vector<uint8_t> Options, IsoInfo, BootInfo, CompressEncrypt, DvdVideo, UdfOptions;
  Callbacks Registered;
  std::u16string TmpPath, Language, LanguageFile, ImageFilePath, ErrorDevice;
  bool Verify = false;
  int32_t AspiType = 0;
  bool McnDisabling = false;
  int32_t BurnSpeedKBps = 0, ReadSpeedKBps = 0;
  std::vector<std::array<uint8_t, EngineRecords::RawTrack::Size>> RawTracks;

  std::map<std::string, AudioTrackProperties> AudioProperties;  // by source path
  std::map<int32_t, std::vector<CdTextFields>> CdTextHandles;

  std::unique_ptr<PreparedImage> Prepared;
  std::string PreparedTarget;  // where the prepared image was laid out to go
  std::map<int32_t, std::unique_ptr<SessionReader>> Sessions;
  std::map<int32_t, DirectoryListing> Directories;
  std::map<int32_t, std::bitset<CapabilityCount>> CapabilityHandles;
  int32_t NextHandle = 1;
  JobRunner Jobs;

  // Sets the name of the device blamed for a failure and passes the code on.
  int32_t Fail(int32_t code, const Drive* drive);
  // A new or replaced project: the tree events are wired to the callbacks.
  void NewProject(ProjectType type, int32_t sessionToContinue);
  void Unprepare() { Prepared.reset(); }

 private:
  void AddImageDevice();

  DriveConfig config_;
  std::vector<Drive> drives_;
};

// The engine of the current initialisation (null when not initialised) and the
// lock every export holds while it touches it. Tree callbacks are raised while
// it is held, so it is recursive.
std::recursive_mutex& EngineMutex();
std::unique_ptr<Engine>& CurrentEngine();

std::u16string DeviceName(const Drive& drive);

}  // namespace qel
