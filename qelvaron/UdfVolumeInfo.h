#pragma once
// Reading a UDF volume's descriptors into the engine's UDF volume record:
// label, implementation, revision, partition kind, where its descriptors,
// partition, file set and root lie, and its counts of files and folders.
#include <cstdint>
#include <functional>

namespace qel {

// Reads one 2048-byte sector at an absolute address; false when it cannot.
using SectorRead = std::function<bool(int64_t lba, uint8_t* sector)>;

// The volume whose first anchor lies at `start` + 256; cdInvalidFormat when there is none.
int32_t ReadUdfVolumeInfo(const SectorRead& read, int64_t start, uint8_t* record);

}  // namespace qel
