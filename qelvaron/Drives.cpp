/*
 * Builds the drive table from the configuration and keeps the selections over it: the burn
 * letters, the read letter and the last listing. They hold letters, not pointers, so they survive
 * the image device entering or leaving at the front, which moves the other drives. Resolve turns a
 * device number into a drive through them; the pointer it returns must not be kept across
 * SetImageDevice.
 */
#include "qelvaron/Drives.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "qelvaron/BoundedCall.h"
#include "qelvaron/BurnDrives.h"
#include "qelvaron/Codes.h"
#include "qelvaron/SourceWait.h"

namespace qel {

bool Drive::Writes(const MediumKind& kind) const {
  if (IsImageDevice || IsBurnDrive()) return true;
  std::optional<std::size_t> capability = FindCapability(kind.WriteCapability);
  return capability && Spec.Capabilities[*capability];
}

// Goes by the capabilities alone, without the exception Writes makes for burn drives.
bool Drive::WritesAnything() const {
  for (std::size_t i = 0; i < kCapabilityCount; ++i)
    if (Spec.Capabilities[i] && CapabilityTable()[i].Name.starts_with("Write")) return true;
  return false;
}

DriveTable::DriveTable(const DriveConfig& config, bool imageDevice) {
  for (const DriveSpec& spec : config.Drives)
    drives_.push_back({spec, false, MediumFilesFor(config.MediaFolder, spec.Letter)});
  for (Drive& drive : drives_)
    if (drive.IsBurnDrive()) ReadBurnIdentity(drive.Spec);
  if (imageDevice) AddImageDevice();
  List(false);
  // Needs at least one drive, configured or the image device.
  const Drive& first = drives_.front();
  burnLetters_ = {first.Spec.Letter};
  readLetter_ = first.Spec.Letter;
}

// A drive that cannot be reached now is still listed, under its address. Its file may lie on a
// share that stopped answering: the look is a bounded call of the starting export's wait, and a
// look Abort ended leaves the drive listed so too.
void DriveTable::ReadBurnIdentity(DriveSpec& spec) {
  // The probe works on its own copy, so the caller's spec changes only once a result is back.
  auto probe = [given = spec]() mutable {
    MediumState medium;
    const int32_t code = ProbeBurnDrive(given, medium);
    return std::make_pair(code, given);
  };
  std::optional<std::pair<int32_t, DriveSpec>> probed;
  if (const JobControl* wait = ExportWait()) probed = BoundedCall(*wait, probe);
  else probed = probe();
  if (probed) spec = probed->second;
  // Missing sectors still count as reached. Otherwise the address is cut to 16 bytes:
  // "stdio:/path/file2" shows as "stdio:/path/file".
  if (!probed || (probed->first != cdOk && probed->first != cdSectorsMissing))
    spec.Product = spec.BurnAddress.substr(0, 16);
}

void DriveTable::AddImageDevice() {
  // Searches downwards: with Z and Y taken, the image device gets X.
  char16_t letter = u'Z';
  while (ByLetter(letter) != nullptr) --letter;
  Drive image;
  image.Spec.Letter = letter;
  image.Spec.Product = "Image Writer";
  image.Spec.Capabilities = WriterProfile();
  image.IsImageDevice = true;
  drives_.insert(drives_.begin(), image);
}

void DriveTable::SetImageDevice(bool on) {
  bool present = !drives_.empty() && drives_.front().IsImageDevice;
  if (on && !present) AddImageDevice();
  if (!on && present) {
    char16_t letter = drives_.front().Spec.Letter;
    drives_.erase(drives_.begin());
    std::erase(burnLetters_, letter);
    // The burn selection must not become empty, so the drive now first takes over.
    if (burnLetters_.empty()) burnLetters_.push_back(drives_.front().Spec.Letter);
    if (readLetter_ == letter) readLetter_ = drives_.front().Spec.Letter;
  }
  // Runs even when nothing was switched, so device numbers count over all drives again.
  List(false);
}

// Renumbers the devices: with a reader E before a writer F, F is 2 in the full listing and 1 among
// writers only.
const std::vector<char16_t>& DriveTable::List(bool writersOnly) {
  listed_.clear();
  for (const Drive& drive : drives_)
    if (drive.WritesAnything() || !writersOnly) listed_.push_back(drive.Spec.Letter);
  return listed_;
}

Drive* DriveTable::ByLetter(char16_t letter) {
  for (Drive& drive : drives_)
    if (drive.Spec.Letter == letter) return &drive;
  return nullptr;
}

// 0 acts as -1 does, giving the first burn letter; numbers outside the listing give null.
Drive* DriveTable::Resolve(int32_t device) {
  if (device == -1 || device == 0) return burnLetters_.empty() ? nullptr : ByLetter(burnLetters_.front());
  if (device == -2) return ByLetter(readLetter_);
  if (device >= 1 && device <= static_cast<int32_t>(listed_.size()))
    return ByLetter(listed_[static_cast<size_t>(device - 1)]);
  return nullptr;
}

bool DriveTable::SelectBurnDevice(char16_t letter, bool add) {
  // Checked before clearing, so an unknown letter leaves the selection as it was.
  if (ByLetter(letter) == nullptr) return false;
  if (!add) burnLetters_.clear();
  if (std::find(burnLetters_.begin(), burnLetters_.end(), letter) == burnLetters_.end()) burnLetters_.push_back(letter);
  return true;
}

int32_t DriveTable::RemoveBurnDevice(char16_t letter) {
  auto found = std::find(burnLetters_.begin(), burnLetters_.end(), letter);
  if (found == burnLetters_.end()) return cdInvalidDevice;
  if (burnLetters_.size() == 1) return cdNotAllowed;
  burnLetters_.erase(found);
  return cdOk;
}

void DriveTable::SelectEveryWriter() {
  burnLetters_.clear();
  for (const Drive& drive : drives_)
    if (!drive.IsImageDevice && drive.WritesAnything()) burnLetters_.push_back(drive.Spec.Letter);
  // With no writer beside the image device, the first drive is selected, which may be the image
  // device itself.
  if (burnLetters_.empty()) burnLetters_.push_back(drives_.front().Spec.Letter);
}

bool DriveTable::SelectReadDevice(char16_t letter) {
  if (ByLetter(letter) == nullptr) return false;
  readLetter_ = letter;
  return true;
}

}  // namespace qel
