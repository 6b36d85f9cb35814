/*
 * Looks up the fixed properties of a medium kind by its configured name in a table built at
 * compile time.
 */
#include "qelvaron/MediumKinds.h"

#include <array>

namespace qel {

namespace {

constexpr int kCdSpeed = 176, kDvdSpeed = 1385, kBdSpeed = 4495;

// Sectors times 2048 gives the capacity in bytes: 359848 makes 736,968,704. A kind that is not
// writable has an empty capability, and the rows do not run by type code, so a code is no index.
constexpr std::array<MediumKind, 15> kKinds{{
    {"CD-ROM", 1, 359848, false, false, Family::CD, kCdSpeed, ""},
    {"CD-R", 2, 359848, true, false, Family::CD, kCdSpeed, "WriteCDR"},
    {"CD-RW", 3, 359848, true, true, Family::CD, kCdSpeed, "WriteCDRW"},
    {"DVD-ROM", 4, 2298496, false, false, Family::DVD, kDvdSpeed, ""},
    {"DVD-R", 5, 2298496, true, false, Family::DVD, kDvdSpeed, "WriteDVDR"},
    {"DVD-RAM", 6, 2236704, true, true, Family::DVD, kDvdSpeed, "WriteDVDRAM"},
    {"DVD-RW", 8, 2298496, true, true, Family::DVD, kDvdSpeed, "WriteDVDRW"},
    {"DVD+RW", 10, 2295104, true, true, Family::DVD, kDvdSpeed, "WriteDVDRWPlus"},
    {"DVD+R", 11, 2295104, true, false, Family::DVD, kDvdSpeed, "WriteDVDRPlus"},
    {"DVD+R DL", 15, 4173824, true, false, Family::DVD, kDvdSpeed, "WriteDVDRDLPlus"},
    {"DVD+RW DL", 16, 4173824, true, true, Family::DVD, kDvdSpeed, "WriteDVDRWDLPlus"},
    {"BD-R", 18, 12219392, true, false, Family::BD, kBdSpeed, "WriteBlurayR"},
    {"BD-RE", 19, 12219392, true, true, Family::BD, kBdSpeed, "WriteBlurayRE"},
    {"BD-ROM", 20, 12219392, false, false, Family::BD, kBdSpeed, ""},
    {"DVD-R DL", 17, 4171712, true, false, Family::DVD, kDvdSpeed, "WriteDVDDL"},
}};

}  // namespace

// The match is exact, case included. The pointer refers to the static table and stays valid; null
// means the name is unknown.
const MediumKind* FindMediumKind(std::string_view name) {
  for (const MediumKind& kind : kKinds)
    if (kind.Name == name) return &kind;
  return nullptr;
}

}  // namespace qel
