#pragma once
// The drive configuration: which virtual drives exist and what they hold.
// The format is described in docs/engine-guide.md; in short an INI file:
//
//   [Media]
//   Folder=/path/for/medium/files        ; optional; relative: from this file's folder
//   [Drive E]                             ; one section per drive, by letter
//   Vendor=QELVARON
//   Product=Virtual BD Writer
//   Revision=1.00
//   Profile=writer                        ; writer, reader, or a list of capability names
//   Speeds=1,2,4,8                        ; speed factors of the medium family
//   Medium=BD-RE                          ; a medium kind, or none for an empty tray
//   Capacity=12219392                     ; sectors of 2048 bytes; optional
//   Status=blank                          ; blank, appendable or complete
//   WriteRate=256                         ; KiB written a second at most; optional
//   [Burn Drive]                          ; a drive reached through libburn,
//   Address=stdio:/path/file              ; lettered after the virtual drives
//   [Burn Drive G]                        ; or with the letter it is to get
//   Address=/dev/sr0
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "qelvaron/Capabilities.h"

namespace qel {

struct DriveSpec {
  char16_t Letter = u'E';
  std::string Vendor = "QELVARON";
  std::string Product = "Virtual Writer";
  std::string Revision = "1.00";
  std::bitset<kCapabilityCount> Capabilities;
  std::vector<int> SpeedFactors{1, 2, 4, 8};
  std::string MediumKind = "BD-RE";  // empty: no medium
  int64_t Capacity = 0;              // 0: the kind's own capacity
  std::string Status = "blank";
  int64_t WriteRate = 0;    // KiB a second a virtual drive writes at most; 0: no limit
  std::string BurnAddress;  // empty: a virtual drive
};

struct DriveConfig {
  std::string MediaFolder;
  std::vector<DriveSpec> Drives;
  std::string Source;       // the file read; empty for the default set
  int MediaFolderLine = 0;  // the line naming the media folder; 0: the default folder
};

// The writer profile: everything a drive reads and writes.
std::bitset<kCapabilityCount> WriterProfile();

// Parses configuration text; on failure returns false and says why (with the line).
bool ParseDriveConfig(const std::string& text, DriveConfig& config, std::string& error);

// Loads the file named by QELVARON_DRIVES, else the user's config file, else
// the default set (one blank rewritable writer). Fills MediaFolder with its
// default when the file names none.
bool LoadDriveConfig(DriveConfig& config, std::string& error);

// Makes the media folder when it is missing; false, and why (with the folder
// and the line naming it), when it is no folder the engine can write in.
bool MakeMediaFolder(const DriveConfig& config, std::string& error);

}  // namespace qel
