#include "qelvaron/Engine.h"

#include <filesystem>
#include <fstream>

#include "platform/rtl/Unicode.h"
#include "qelvaron/Codes.h"
#include "qelvaron/DriveLock.h"
#include "qelvaron/MediumKinds.h"

namespace rec = EngineRecords;

namespace qel {

namespace {

std::vector<uint8_t> DefaultOptions() {
  std::vector<uint8_t> options(rec::Options::Size, 0);
  rec::PutU8(options.data(), rec::Options::Joliet, 1);
  rec::PutU8(options.data(), rec::Options::RockRidge, 1);
  rec::PutU8(options.data(), rec::Options::UnderrunProtection, 1);
  return options;
}

std::vector<uint8_t> DefaultIsoInfo() {
  std::vector<uint8_t> iso(rec::IsoInfo::Size, 0);
  rec::PutI32(iso.data(), rec::IsoInfo::Level, 1);
  return iso;
}

std::vector<uint8_t> DefaultBootInfo() {
  std::vector<uint8_t> boot(rec::BootInfo::Size, 0);
  rec::PutU8(boot.data(), rec::BootInfo::BootIndicator, 1);
  rec::PutI32(boot.data(), rec::BootInfo::LoadSegment, 0x7C0);
  rec::PutI32(boot.data(), rec::BootInfo::SectorCount, 1);
  return boot;
}

std::vector<uint8_t> DefaultUdfOptions() {
  std::vector<uint8_t> udf(rec::UdfOptions::Size, 0);
  rec::PutI32(udf.data(), rec::UdfOptions::RecordSize, static_cast<int32_t>(rec::UdfOptions::Size));
  rec::PutI32(udf.data(), rec::UdfOptions::Reserved, -1);
  rec::PutI32(udf.data(), rec::UdfOptions::Revision, 0x0102);
  return udf;
}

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
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
  bool data = std::equal(head, head + 12, sync);
  if (!data && size % 2048 == 0) return;
  sectorSize = 2352;
  format = formatEx = data ? 1 : 0;
}

}  // namespace

std::recursive_mutex& EngineMutex() {
  static std::recursive_mutex mutex;
  return mutex;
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

Engine::Engine(DriveConfig config, bool imageDevice)
    : Options(DefaultOptions()),
      IsoInfo(DefaultIsoInfo()),
      BootInfo(DefaultBootInfo()),
      CompressEncrypt(rec::CompressEncrypt::Size, 0),
      DvdVideo(rec::DvdVideo::Size, 0),
      UdfOptions(DefaultUdfOptions()),
      config_(std::move(config)) {
  std::filesystem::create_directories(config_.MediaFolder);
  for (const DriveSpec& spec : config_.Drives)
    drives_.push_back({spec, false, MediumFilesFor(config_.MediaFolder, spec.Letter)});
  if (imageDevice) AddImageDevice();
  ListDevices(false);
  Drive& first = drives_.front();
  BurnLetters = {first.Spec.Letter};
  ReadLetter = first.Spec.Letter;
}

void Engine::AddImageDevice() {
  char16_t letter = u'Z';
  while (DriveByLetter(letter) != nullptr) --letter;
  Drive image;
  image.Spec.Letter = letter;
  image.Spec.Product = "Image Writer";
  image.Spec.Capabilities = WriterProfile();
  image.IsImageDevice = true;
  drives_.insert(drives_.begin(), image);
}

void Engine::SetImageDevice(bool on) {
  bool present = !drives_.empty() && drives_.front().IsImageDevice;
  if (on && !present) AddImageDevice();
  if (!on && present) {
    char16_t letter = drives_.front().Spec.Letter;
    drives_.erase(drives_.begin());
    std::erase(BurnLetters, letter);
    if (BurnLetters.empty()) BurnLetters.push_back(drives_.front().Spec.Letter);
    if (ReadLetter == letter) ReadLetter = drives_.front().Spec.Letter;
  }
  ListDevices(false);
}

void Engine::ListDevices(bool writersOnly) {
  Listed.clear();
  for (const Drive& drive : drives_) {
    bool writes = false;
    for (std::size_t i = 0; i < CapabilityCount; ++i)
      writes = writes || (drive.Spec.Capabilities[i] && CapabilityTable()[i].Name.starts_with("Write"));
    if (writes || !writersOnly) Listed.push_back(drive.Spec.Letter);
  }
}

Drive* Engine::DriveByLetter(char16_t letter) {
  for (Drive& drive : drives_)
    if (drive.Spec.Letter == letter) return &drive;
  return nullptr;
}

Drive* Engine::ResolveDevice(int32_t device) {
  if (device == -1 || device == 0) return BurnLetters.empty() ? nullptr : DriveByLetter(BurnLetters.front());
  if (device == -2) return DriveByLetter(ReadLetter);
  if (device >= 1 && device <= static_cast<int32_t>(Listed.size())) return DriveByLetter(Listed[static_cast<size_t>(device - 1)]);
  return nullptr;
}

int32_t Engine::LoadMediumOf(const Drive& drive, MediumState& medium) {
  if (drive.IsImageDevice) {
    medium = MediumState{};
    std::error_code error;
    std::string path = StringToUtf8(ImageFilePath);
    auto size = path.empty() ? 0 : std::filesystem::file_size(path, error);
    bool present = !path.empty() && !error && size > 0;
    medium.Kind = present ? "BD-ROM" : "BD-R";
    medium.Capacity = FindMediumKind("BD-R")->Sectors;
    if (present) {
      int sectorSize = 2048, format = 1, formatEx = 1;
      ClassifyImage(path, size, sectorSize, format, formatEx);
      int64_t sectors = static_cast<int64_t>(size) / sectorSize;
      medium.Status = msComplete;
      medium.SectorSize = sectorSize;
      medium.Sessions.push_back({0, sectors, 1, 1});
      medium.Tracks.push_back({1, 1, 0, sectors, format, formatEx, sectorSize == 2048 ? rec::Track::fsIso9660 : 0});
    }
    return cdOk;
  }
  switch (LoadMedium(drive.Files, medium)) {
    case StateRead::Loaded: return cdOk;
    // A damaged state file is kept for the user to look at: replacing it with
    // a fresh medium would forget what was burnt.
    case StateRead::Damaged: return cdMediumDamaged;
    case StateRead::Missing: break;
  }
  medium = InitialMedium(drive.Spec);
  return SaveMedium(drive.Files, medium) ? cdOk : cdIoError;
}

int32_t Engine::TakeDrive(const Drive& drive, MediumState& medium, std::shared_ptr<DriveLock>& lock) {
  if (drive.IsImageDevice) return LoadMediumOf(drive, medium);
  lock = DriveLock::Take(drive.Files);
  if (lock == nullptr) return cdDriveInUse;
  int32_t code = LoadMediumOf(drive, medium);
  if (code == cdOk) RecoverMedium(drive.Files, medium);
  return code;
}

std::string Engine::SectorPathOf(const Drive& drive, const MediumState& medium) const {
  return drive.IsImageDevice ? StringToUtf8(ImageFilePath) : drive.Files.SectorPath(medium);
}

int32_t Engine::Fail(int32_t code, const Drive* drive) {
  ErrorDevice = drive != nullptr ? DeviceName(*drive) : u"";
  return code;
}

void Engine::NewProject(ProjectType type, int32_t sessionToContinue) {
  Prepared.reset();
  AudioProperties.clear();
  CurrentProject = std::make_unique<Project>(type, sessionToContinue);
  TreeEvents events;
  Callbacks* callbacks = &Registered;
  events.FileAdded = [callbacks](const std::u16string& path, const TreeNode& file) {
    auto target = callbacks->AddFile;
    if (target.Function == nullptr) return;
    std::u16string joliet = JolietName(file.Name), iso = IsoName(file.Name, false);
    target.Function(path.c_str(), joliet.c_str(), iso.c_str(), file.Name.c_str(), OleDateOf(file.Modification),
                    static_cast<double>(file.Size), target.User);
  };
  events.DirCreated = [callbacks](const std::u16string& path) {
    auto target = callbacks->CreateDir;
    if (target.Function == nullptr) return;
    std::u16string name = SplitTreePath(path).back();
    std::u16string joliet = JolietName(name), iso = IsoName(name, true);
    target.Function(path.c_str(), joliet.c_str(), iso.c_str(), name.c_str(), target.User);
  };
  events.FileRemoved = [callbacks](const std::u16string& path, const std::u16string& destination,
                                   const std::u16string& name) {
    auto target = callbacks->RemoveFile;
    if (target.Function != nullptr) target.Function(path.c_str(), destination.c_str(), name.c_str(), target.User);
  };
  CurrentProject->SetEvents(std::move(events));
}

}  // namespace qel
