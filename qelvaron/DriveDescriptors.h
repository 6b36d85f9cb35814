#pragma once
// libburn opens a drive without close-on-exec, so a program started while it
// holds the drive would inherit it read-write and keep it busy. After each
// libburn call that may open the drive, its descriptors are found and marked.
#include <string>

namespace qel {

// Marks close-on-exec every descriptor of this process open on the file at
// `path` (a pseudo-drive's file or a drive's device node).
void KeepDriveFromPrograms(const std::string& path);

}  // namespace qel
