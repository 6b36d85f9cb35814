#pragma once
// A written session's directory trees, read from a medium's sectors. Each tree
// is walked before the image library imports it, since a folder whose extent
// leads back to one above it would be imported without end.
#include <cstdint>
#include <string>

struct Iso_Image;
struct iso_data_source;

namespace qel {

// Deeper than any tree a file system hands over, and well within a thread's
// stack for the image library's recursive import.
inline constexpr int kDeepestDiscFolder = 1024;

// cdOk, or cdInvalidFormat when a tree of the session at startLba (ISO 9660,
// Joliet) reaches a folder's extent twice or nests past kDeepestDiscFolder.
int32_t CheckSessionTrees(const std::string& imagePath, int64_t startLba);

// Checks the session's trees and imports them into image. fileSystem: 1 ISO
// 9660 only, 2 Joliet, others the richest there is. The data source the
// image's files are read from is kept in source (the caller unrefs it).
int32_t ImportSessionTrees(Iso_Image* image, const std::string& imagePath, int64_t startLba, int32_t fileSystem,
                           iso_data_source** source);

}  // namespace qel
