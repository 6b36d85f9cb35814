#pragma once
// Drives reached through libburn: optical drives and libburn's stdio
// pseudo-drives ("stdio:/path/file", a file standing for a drive). Each call
// grabs the drive only for its own span, so other programs may use it between.
#include <cstdint>
#include <string>

#include "qelvaron/DriveConfig.h"
#include "qelvaron/Medium.h"

namespace qel {

// On a medium written at any address (a pseudo-drive, DVD-RAM, DVD+RW, BD-RE)
// the engine writes sessions from this sector on and copies the newest
// session's first sectors (its volume descriptors) to the start, where
// readers look.
inline constexpr int64_t kHeadSectors = 32;

// How a job writes to the drive's medium.
struct BurnWriteInfo {
  bool Overwritable = false;  // sessions laid out by the engine, as above
  int64_t NextWritable = 0;   // where a sequential medium takes its next session
};

// Reads the drive's identity, capabilities and speeds into `spec` (its letter
// and address stay), its loaded medium into `medium` and, when asked, how it
// is written; a code: a drive held by another program answers cdDriveInUse,
// a medium cut short cdSectorsMissing (with its identity read).
int32_t ProbeBurnDrive(DriveSpec& spec, MediumState& medium, BurnWriteInfo* write = nullptr);
// Opens the drive's tray; cdDriveInUse while a job of any program holds the drive.
int32_t EjectBurnDrive(const DriveSpec& spec);

// The file a stdio pseudo-drive stands for; empty for any other address.
std::string PseudoDriveFile(const std::string& address);
// The file the drive's data sectors are read from: a pseudo-drive's file, else the device file.
std::string BurnReadPath(const std::string& address);

}  // namespace qel
