#pragma once
// Drives reached through libburn: optical drives and libburn's stdio
// pseudo-drives ("stdio:/path/file", a file standing for a drive). Each call
// grabs the drive only for its own span, so other programs may use it between.
#include <cstdint>
#include <string>

#include "qelvaron/DriveConfig.h"
#include "qelvaron/Medium.h"

namespace qel {

// Reads the drive's identity and capabilities into `spec` (its letter and
// address stay) and its loaded medium into `medium`; a code: a drive held by
// another program answers cdDriveInUse.
int32_t ProbeBurnDrive(DriveSpec& spec, MediumState& medium);

// The file a stdio pseudo-drive stands for; empty for any other address.
std::string PseudoDriveFile(const std::string& address);

}  // namespace qel
