#pragma once
// The drives (virtual, and those reached through libburn) of one initialisation and which of them are selected:
// the burn devices (never none), the read device, and the last device listing
// that device numbers count in.
#include <cstdint>
#include <vector>

#include "qelvaron/DriveConfig.h"
#include "qelvaron/Medium.h"
#include "qelvaron/MediumKinds.h"

namespace qel {

struct Drive {
  DriveSpec Spec;
  bool IsImageDevice = false;
  MediumFiles Files;

  // Reached through libburn rather than kept in the media folder.
  bool IsBurnDrive() const { return !Spec.BurnAddress.empty(); }
  // Whether its profile writes a medium of the kind; libburn answers for its
  // own drives, and the image device writes any.
  bool Writes(const MediumKind& kind) const;
  bool WritesAnything() const;
};

class DriveTable {
 public:
  DriveTable(const DriveConfig& config, bool imageDevice);

  // Device arguments: -1 the burn device, -2 the read device, 0 the device
  // selected as both, n >= 1 the n-th entry of the last listing.
  Drive* Resolve(int32_t device);
  Drive* ByLetter(char16_t letter);
  const std::vector<Drive>& All() const { return drives_; }
  // The image device comes first in the table while it is switched on.
  void SetImageDevice(bool on);

  const std::vector<char16_t>& List(bool writersOnly);
  const std::vector<char16_t>& Listed() const { return listed_; }

  const std::vector<char16_t>& BurnDevices() const { return burnLetters_; }
  // False for a letter no drive has.
  bool SelectBurnDevice(char16_t letter, bool add);
  // A code: the last burn device stays selected.
  int32_t RemoveBurnDevice(char16_t letter);
  void SelectEveryWriter();
  bool SelectReadDevice(char16_t letter);

 private:
  void AddImageDevice();
  static void ReadBurnIdentity(DriveSpec& spec);

  std::vector<Drive> drives_;
  std::vector<char16_t> listed_;
  std::vector<char16_t> burnLetters_;
  char16_t readLetter_ = 0;
};

}  // namespace qel
