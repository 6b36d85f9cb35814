#include "qelvaron/Engine.h"

#include <pthread.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/rtl/Unicode.h"
#include "qelvaron/BoundedCall.h"
#include "qelvaron/BurnDrives.h"
#include "qelvaron/Codes.h"
#include "qelvaron/CueImage.h"
#include "qelvaron/DriveLock.h"
#include "qelvaron/DurableFile.h"
#include "qelvaron/MediumKinds.h"
#include "qelvaron/SourceWait.h"

namespace rec = engine_records;

namespace qel {

namespace {

constexpr std::uintmax_t kRawSectorBytes = 2352;

MediumState InitialMedium(const DriveSpec& spec) {
  MediumState medium;
  medium.Kind = spec.MediumKind;
  if (const MediumKind* kind = FindMediumKind(spec.MediumKind))
    medium.Capacity = spec.Capacity > 0 ? spec.Capacity : kind->Sectors;
  medium.Status = spec.Status == "complete" ? msComplete : spec.Status == "appendable" ? msAppendable : msBlank;
  return medium;
}

// An image of raw 2352-byte sectors starts with the sync pattern of a data
// sector; one of that size without it holds audio; anything else is ISO.
void ClassifyImage(const std::string& path, std::uintmax_t size, int& sectorSize, int& format, int& formatEx) {
  if (size % 2352 != 0) return;
  static const uint8_t sync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
  uint8_t head[12] = {};
  RegularStream file;
  if (OpenRegularStream(file, path)) file.read(reinterpret_cast<char*>(head), sizeof head);
  bool data = std::equal(head, head + 12, sync);
  if (!data && size % 2048 == 0) return;
  sectorSize = 2352;
  format = formatEx = data ? 1 : 0;
}

// A cue sheet, or a BIN image with one beside it, has the sheet's tracks and texts.
int32_t ApplyCueSheet(const std::string& path, MediumState& medium) {
  CueLayout layout;
  bool found = false;
  if (int32_t code = ReadCueImage(path, layout, found); code != cdOk || !found) return code;
  medium.SectorSize = static_cast<int>(kRawSectorBytes);
  medium.Tracks = layout.Tracks;
  medium.CdText = layout.CdText;
  medium.Sessions = {{0, layout.Sectors, 1, static_cast<int>(layout.Tracks.size())}};
  return cdOk;
}

// A sector file cut short (a full disk, a partly copied media folder) would read as zeros where
// sessions lie; sectors past the state's end are a killed job's, cleared by the next job.
bool SectorsPresent(const std::string& sectorPath, int64_t usedBytes) {
  if (usedBytes == 0) return true;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(sectorPath, error);
  return !error && size >= static_cast<std::uintmax_t>(usedBytes);
}

// The sector file may lie on a share that stopped answering even a look.
int32_t CheckSectorsPresent(const JobControl* wait, const MediumFiles& files, const MediumState& medium) {
  const std::string path = files.SectorPath(medium);
  const int64_t usedBytes = medium.UsedBytes();
  if (wait == nullptr) return SectorsPresent(path, usedBytes) ? cdOk : cdSectorsMissing;
  const std::optional<bool> present = BoundedCall(*wait, [path, usedBytes] { return SectorsPresent(path, usedBytes); });
  return !present ? cdAborted : *present ? cdOk : cdSectorsMissing;
}

bool HasExtension(const std::string& path, const char* wanted) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == wanted;
}

// The image device's disc: the image file at `path` as a complete disc, or a writable blank.
int32_t ImageMedium(const std::string& path, MediumState& medium) {
  medium = MediumState{};
  std::error_code error;
  auto size = path.empty() ? 0 : std::filesystem::file_size(path, error);
  bool present = !path.empty() && !error && size > 0;
  medium.Kind = present ? "BD-ROM" : "BD-R";
  medium.Capacity = FindMediumKind("BD-R")->Sectors;
  if (!present) return cdOk;
  int sectorSize = 2048, format = 1, formatEx = 1;
  ClassifyImage(path, size, sectorSize, format, formatEx);
  int64_t sectors = static_cast<int64_t>(size) / sectorSize;
  medium.Status = msComplete;
  medium.SectorSize = sectorSize;
  medium.Sessions.push_back({0, sectors, 1, 1});
  medium.Tracks.push_back({1, 1, 0, sectors, format, formatEx, sectorSize == 2048 ? rec::track::fsIso9660 : 0, {}});
  if (sectorSize != 2352 && !HasExtension(path, ".bin") && !HasExtension(path, ".cue")) return cdOk;
  int32_t code = ApplyCueSheet(path, medium);
  // Raw 2352-byte sectors are a CD's.
  if (medium.SectorSize == static_cast<int>(kRawSectorBytes)) medium.Kind = "CD-ROM";
  return code;
}

int32_t MakeFirstMedium(MediumCache& media, const MediumFiles& files, MediumState& medium) {
  if (CreateMedium(files, medium) == Created::Made) return cdOk;
  // Another program made the drive's first medium at the same moment (and may
  // have cleared this one's temporary file as a left-over): that one holds.
  switch (media.Load(files, medium)) {
    case StateRead::Loaded: return cdOk;
    case StateRead::Damaged: return cdMediumDamaged;
    case StateRead::Missing: break;
  }
  return cdIoError;
}

// A look at a drive's file, through the bounded calls of `wait`: on a share that stopped
// answering Abort ends the wait (nothing then).
template <typename Look>
auto LookAtDriveFile(const JobControl* wait, Look look) -> std::optional<decltype(look())> {
  if (wait == nullptr) return look();
  return BoundedCall(*wait, std::move(look));
}

// The drive's lock file, made in the media folder when missing, and what a killed job left there:
// the folder may lie on a share that stopped answering the making of a file, or any look.
std::optional<std::shared_ptr<DriveLock>> TakeDriveLock(const JobControl* wait, const MediumFiles& files) {
  return LookAtDriveFile(wait, [files] { return DriveLock::Take(files); });
}

// The clearing keeps the drive's lock until it returns: one given up on may still run once the
// share answers, and no job may take the drive beside it.
int32_t Recover(const JobControl* wait, const MediumFiles& files, const MediumState& medium,
                std::shared_ptr<DriveLock> lock) {
  const std::optional<bool> recovered = LookAtDriveFile(wait, [files, medium, lock = std::move(lock)] {
    RecoverMedium(files, medium);
    return true;
  });
  return recovered ? cdOk : cdAborted;
}

// A pseudo-drive's file may lie on a share that stopped answering: libburn's look at it (under
// libburn's lock) goes through the bounded calls of `wait` too.
int32_t ProbeBurnDriveOf(const JobControl* wait, const DriveSpec& given, MediumState& medium, BurnWriteInfo* write) {
  std::optional<std::tuple<int32_t, MediumState, BurnWriteInfo>> probed =
      LookAtDriveFile(wait, [spec = given]() mutable {
        MediumState read;
        BurnWriteInfo info;
        const int32_t code = ProbeBurnDrive(spec, read, &info);
        return std::make_tuple(code, std::move(read), info);
      });
  if (!probed) return cdAborted;
  medium = std::move(std::get<1>(*probed));
  if (write != nullptr) *write = std::get<2>(*probed);
  return std::get<0>(*probed);
}

// The engine lock of this process. Never destroyed: a forked child gets a fresh one.
std::recursive_mutex*& LockOfThisProcess() {
  static std::recursive_mutex* mutex = new std::recursive_mutex;
  return mutex;
}

// What a forked child inherited and never uses, kept reachable for a leak check at its exit.
struct Inherited {
  std::recursive_mutex* Lock = nullptr;
  Engine* Current = nullptr;
};
Inherited& LeftByFork() {
  static Inherited left;
  return left;
}

// Whether the forking thread took the engine lock for the fork (each forking thread its own).
thread_local bool tLockTakenForFork = false;

// A recursive lock is let go only under the thread id that took it, and the child's thread has an
// id of its own: the child gets a fresh lock. An export another thread runs at
// the fork may have half changed the engine: the child then gets no engine and initialises its
// own; the inherited one is left untouched, its memory unfreed. The lock is only tried: fork never
// waits for an export (one may wait on a share until Abort).
void HandleForks() {
  ::pthread_atfork([] { tLockTakenForFork = LockOfThisProcess()->try_lock(); },
                   [] {
                     if (tLockTakenForFork) LockOfThisProcess()->unlock();
                   },
                   [] {
                     LeftByFork().Lock = std::exchange(LockOfThisProcess(), new std::recursive_mutex);
                     if (!tLockTakenForFork) LeftByFork().Current = CurrentEngine().release();
                   });
}

}  // namespace

std::recursive_mutex& EngineMutex() {
  static const bool forksHandled = (CurrentEngine(), HandleForks(), true);
  static_cast<void>(forksHandled);
  return *LockOfThisProcess();
}

std::unique_ptr<Engine>& CurrentEngine() {
  static std::unique_ptr<Engine> engine;
  return engine;
}

std::u16string DeviceName(const Drive& drive) {
  std::u16string name{drive.Spec.Letter};
  name += u": " + Utf8ToString(drive.Spec.Vendor + " " + drive.Spec.Product + " " + drive.Spec.Revision);
  return name;
}

Engine::Engine(const DriveConfig& config, bool imageDevice) : drives_(config, imageDevice) {}

int32_t Engine::LoadMediumOf(const Drive& drive, MediumState& medium, const JobControl* wait) {
  if (wait == nullptr) wait = ExportWait();
  if (drive.IsImageDevice) {
    std::optional<std::pair<int32_t, MediumState>> image =
        LookAtDriveFile(wait, [path = StringToFileName(settings_.ImageFilePath)] {
          MediumState read;
          const int32_t code = ImageMedium(path, read);
          return std::make_pair(code, std::move(read));
        });
    if (!image) return cdAborted;
    medium = std::move(image->second);
    return image->first;
  }
  if (drive.IsBurnDrive()) return ProbeBurnDriveOf(wait, drive.Spec, medium, nullptr);
  std::optional<std::pair<StateRead, MediumState>> state = LookAtDriveFile(wait, [media = media_, files = drive.Files] {
    MediumState read;
    const StateRead how = media->Load(files, read);
    return std::make_pair(how, std::move(read));
  });
  if (!state) return cdAborted;
  medium = std::move(state->second);
  switch (state->first) {
    case StateRead::Loaded: return CheckSectorsPresent(wait, drive.Files, medium);
    // A damaged state file is kept for the user to look at: replacing it with
    // a fresh medium would forget what was burnt.
    case StateRead::Damaged: return cdMediumDamaged;
    case StateRead::Missing: return CreateFirstMedium(drive, medium, wait);
  }
  return cdOk;
}

int32_t Engine::CreateFirstMedium(const Drive& drive, MediumState& medium, const JobControl* wait) {
  // The media folder may lie on a share that stopped answering the making of a file.
  std::optional<std::pair<int32_t, MediumState>> made =
      LookAtDriveFile(wait, [media = media_, files = drive.Files, first = InitialMedium(drive.Spec)] {
        MediumState made = first;
        const int32_t code = MakeFirstMedium(*media, files, made);
        return std::make_pair(code, std::move(made));
      });
  if (!made) return cdAborted;
  medium = std::move(made->second);
  return made->first;
}

int32_t Engine::TakeDrive(const Drive& drive, MediumState& medium, std::shared_ptr<DriveLock>& lock,
                          BurnWriteInfo* write) {
  if (drive.IsImageDevice) return LoadMediumOf(drive, medium);
  if (drive.IsBurnDrive()) return TakeBurnDrive(drive, medium, write, lock);
  std::optional<std::shared_ptr<DriveLock>> taken = TakeDriveLock(ExportWait(), drive.Files);
  if (!taken) return cdAborted;
  lock = std::move(*taken);
  if (lock == nullptr) return cdDriveInUse;
  int32_t code = LoadMediumOf(drive, medium);
  return code == cdOk ? Recover(ExportWait(), drive.Files, medium, lock) : code;
}

int32_t Engine::ReadDrive(const Drive& drive, MediumState& medium, BurnWriteInfo* write) {
  if (drive.IsImageDevice) return LoadMediumOf(drive, medium);
  if (drive.IsBurnDrive()) return ProbeBurnDriveOf(ExportWait(), drive.Spec, medium, write);
  std::optional<std::shared_ptr<DriveLock>> lock = TakeDriveLock(ExportWait(), drive.Files);
  if (!lock) return cdAborted;
  int32_t code = LoadMediumOf(drive, medium);
  return code == cdOk && *lock ? Recover(ExportWait(), drive.Files, medium, *lock) : code;
}

// A pseudo-drive's file is locked as a virtual drive's lock file is, so two
// programs of this engine never write it at once; an optical drive is held by
// libburn while a job writes to it.
int32_t Engine::TakeBurnDrive(const Drive& drive, MediumState& medium, BurnWriteInfo* write,
                              std::shared_ptr<DriveLock>& lock) {
  const JobControl* wait = ExportWait();
  if (int32_t code = ProbeBurnDriveOf(wait, drive.Spec, medium, write); code != cdOk) return code;
  if (std::string file = PseudoDriveFile(drive.Spec.BurnAddress); !file.empty()) {
    std::optional<std::shared_ptr<DriveLock>> taken =
        LookAtDriveFile(wait, [file] { return DriveLock::TakeFile(file); });
    if (!taken) return cdAborted;
    lock = std::move(*taken);
    if (lock == nullptr) return cdDriveInUse;
  }
  return cdOk;
}

std::string Engine::SectorPathOf(const Drive& drive, const MediumState& medium) const {
  if (drive.IsBurnDrive()) return BurnReadPath(drive.Spec.BurnAddress);
  return drive.IsImageDevice ? StringToFileName(settings_.ImageFilePath) : drive.Files.SectorPath(medium);
}

int32_t Engine::CheckSectorsInFile(const Drive& drive) const {
  if (!drive.IsImageDevice) return cdOk;
  const std::optional<bool> whole = LookAtDriveFile(
      ExportWait(), [path = StringToFileName(settings_.ImageFilePath)] { return ImageHeldWhole(path); });
  if (!whole) return cdAborted;
  if (*whole) return cdOk;
  SetCodeDetail(cdInvalidFormat,
                u"the image's sectors lie in the files its cue sheet names, with the silence it "
                u"asks for: only burning its tracks reads them");
  return cdInvalidFormat;
}

int32_t Engine::Fail(int32_t code, const Drive* drive) {
  errorDevice_ = drive != nullptr ? DeviceName(*drive) : u"";
  return code;
}

}  // namespace qel
