#pragma once
// The engine's state for one initialisation: its drives, the handles it gave
// out, the caller's settings and callbacks, the project and the running job.
// Initialize creates it and DeInitialize destroys it, so nothing survives.
#include <memory>
#include <mutex>
#include <string>

#include "qelvaron/BurnDrives.h"
#include "qelvaron/Callbacks.h"
#include "qelvaron/DriveConfig.h"
#include "qelvaron/DriveLock.h"
#include "qelvaron/Drives.h"
#include "qelvaron/EngineSettings.h"
#include "qelvaron/Handles.h"
#include "qelvaron/Job.h"
#include "qelvaron/Medium.h"
#include "qelvaron/MediumCache.h"
#include "qelvaron/ProjectState.h"
#include "qelvaron/SizeMeasurer.h"

namespace qel {

class Engine {
 public:
  Engine(const DriveConfig& config, bool imageDevice);

  // The medium in a drive, created from the configuration when first seen.
  // The image device presents the image file as a complete disc. With `wait` given, the look at a
  // virtual medium's sector file is a bounded call of it (code cdAborted once it is aborted).
  int32_t LoadMediumOf(const Drive& drive, MediumState& medium, const JobControl* wait = nullptr);
  // Takes the drive for a job (code cdDriveInUse while another program's job
  // has it), loads its medium and clears what a killed job left behind.
  // For a drive reached through libburn `write` (when given) tells how it is written.
  int32_t TakeDrive(const Drive& drive, MediumState& medium, std::shared_ptr<DriveLock>& lock,
                    BurnWriteInfo* write = nullptr);
  // Reads the drive's medium for a step that changes nothing on it (Prepare):
  // the lock is taken only to clear what a killed job left and let go at
  // once; while another program's job holds it the medium is read as it is.
  int32_t ReadDrive(const Drive& drive, MediumState& medium, BurnWriteInfo* write);
  // The file holding the medium's sectors (the image file for the image device).
  std::string SectorPathOf(const Drive& drive, const MediumState& medium) const;
  // cdOk where that file holds the medium's sectors as they lie; an image a cue sheet
  // spreads over several files or silence is read only by burning its tracks.
  int32_t CheckSectorsInFile(const Drive& drive) const;

  // Sets the name of the device blamed for a failure and passes the code on.
  int32_t Fail(int32_t code, const Drive* drive);
  const std::u16string& ErrorDevice() const { return errorDevice_; }
  void NewProject(ProjectType type, int32_t sessionToContinue) {
    project_.Replace(type, sessionToContinue, registered_);
  }

  DriveTable& Drives() { return drives_; }
  const DriveTable& Drives() const { return drives_; }
  HandleTable& Handles() { return handles_; }
  EngineSettings& Settings() { return settings_; }
  const EngineSettings& Settings() const { return settings_; }
  Callbacks& Registered() { return registered_; }
  const Callbacks& Registered() const { return registered_; }
  ProjectState& Project() { return project_; }
  const ProjectState& Project() const { return project_; }
  JobRunner& Jobs() { return jobs_; }
  SizeMeasurer& Sizes() { return sizes_; }

 private:
  // The drive's medium as its configuration describes it, saved as its first state through a
  // bounded call of `wait` (code cdAborted once it is aborted).
  int32_t CreateFirstMedium(const Drive& drive, MediumState& medium, const JobControl* wait);
  static int32_t TakeBurnDrive(const Drive& drive, MediumState& medium, BurnWriteInfo* write,
                               std::shared_ptr<DriveLock>& lock);

  DriveTable drives_;
  HandleTable handles_;
  EngineSettings settings_;
  Callbacks registered_;
  ProjectState project_;
  JobRunner jobs_;
  SizeMeasurer sizes_;
  std::u16string errorDevice_;
  // Shared with a read of a state file given up on, which may outlive the engine.
  std::shared_ptr<MediumCache> media_ = std::make_shared<MediumCache>();
};

// The engine of the current initialisation (null when not initialised) and the
// lock every export holds while it touches it. Tree callbacks are raised while
// it is held, so it is recursive. A child forked while another thread held the lock has no engine
// (exports answer "not initialized") until it initialises its own.
std::recursive_mutex& EngineMutex();
std::unique_ptr<Engine>& CurrentEngine();

std::u16string DeviceName(const Drive& drive);

}  // namespace qel
