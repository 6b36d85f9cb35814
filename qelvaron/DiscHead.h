#pragma once
// The head of a virtual medium written at any address (DVD+RW, DVD+RW DL,
// DVD-RAM, BD-RE): as on such a medium reached through libburn, a data
// session is written past its first 32 sectors, and once it is the medium's,
// its own first 32 sectors (system area and volume descriptors) are copied to
// the start, its volume reaching from there to the session's end. Readers of
// the medium (7z, isoinfo, xorriso) so see the newest tree with the files of
// every session; each session keeps its own head, from which the engine reads it.
#include <cstdint>
#include <string>

#include "qelvaron/Medium.h"

namespace qel {

inline constexpr int64_t kDiscHeadSectors = 32;

// Whether a medium of this kind is written at any address.
bool WrittenAnywhere(const std::string& kind);

// Where a new data session starts on a virtual medium, written `afresh` or
// after the sessions it holds: on a medium written at any address past the
// head, unless its volume must begin at sector 0 (`fromStart`, a UDF volume).
int64_t VirtualSessionStart(const MediumState& medium, bool afresh, bool fromStart);

// Copies the newest data session's head to the start of the sector file, when
// the medium carries one there: written at any address, no session in the
// first 32 sectors. Nothing is written when the head is there already; false
// when reading or writing the file failed.
bool PlaceDiscHead(const std::string& sectorPath, const MediumState& medium);

}  // namespace qel
