/*
 * Maps each capability's name to its two-number code and back, by linear search over one constant
 * table. A code takes one of three forms: a single bit in the first number with the second 0, a
 * single bit in the second with the first 0, or a plain number in the first with the second set to
 * kNumbered. Both lookups give a row's position in the table, so moving rows changes their
 * results.
 */
#include "qelvaron/Capabilities.h"

namespace qel {

namespace {

// Marks the first number as a plain number, not a bit. It has every low bit set, so compare it
// whole: masking it with 0x4 would also seem to find WriteMOUNTRAINER.
constexpr uint32_t kNumbered = 0xFFFF;

// CD-Text reading and writing take the two numbers of the numbered group that
// no other capability uses.
constexpr std::array<CapabilityCode, kCapabilityCount> kTable{{
    {"ReadCDR", 0x1, 0},
    {"ReadCDRW", 0x2, 0},
    {"ReadDVD", 0x4, 0},
    {"ReadDVDR", 0x8, 0},
    {"ReadDVDRW", 0x10, 0},
    {"ReadDVDRAM", 0x20, 0},
    {"ReadDVDRPlus", 0x40, 0},
    {"ReadDVDRWPlus", 0x80, 0},
    {"ReadDVDDL", 0x100, 0},
    {"ReadDVDMRDL", 0x200, 0},
    {"ReadBlurayROM", 0x1000, 0},
    {"ReadBlurayR", 0x400, 0},
    {"ReadBlurayRE", 0x800, 0},
    {"ReadBlurayRXL", 35, kNumbered},
    {"ReadBlurayREXL", 36, kNumbered},
    {"ReadHDDVDR", 0x2000, 0},
    {"ReadHDDVDRW", 0x4000, 0},
    {"ReadHDDVDROM", 0x8000, 0},
    {"ReadMOUNTRAINER", 0x20000, 0},
    {"ReadCDRWCAV", 0x40000, 0},
    {"WriteCDR", 0x80000, 0},
    {"WriteCDRW", 0x100000, 0},
    {"WriteDVDR", 0x200000, 0},
    {"WriteDVDRW", 0x400000, 0},
    {"WriteDVDRAM", 0x800000, 0},
    {"WriteDVDRPlus", 0x1000000, 0},
    {"WriteDVDRWPlus", 0x2000000, 0},
    {"WriteDVDDL", 0x4000000, 0},
    {"WriteDVDMRDL", 0x8000000, 0},
    {"WriteBlurayR", 0x10000000, 0},
    {"WriteBlurayRE", 0x20000000, 0},
    {"WriteBlurayRXL", 37, kNumbered},
    {"WriteBlurayREXL", 38, kNumbered},
    {"WriteHDDVDR", 0x40000000, 0},
    {"WriteHDDVDRW", 0x80000000, 0},
    {"WriteMOUNTRAINER", 0, 0x4},
    {"WriteCDRWCAV", 0, 0x8},
    {"WriteTest", 0, 0x10},
    {"UnderrunProtection", 0, 0x20},
    {"Smart", 0, 0x40},
    {"MultiSession", 0, 0x80},
    {"CPRMAuth", 0, 0x100},
    {"DefectManagement", 0, 0x200},
    {"Streaming", 0, 0x400},
    {"ReadDVDRDLPlus", 0, 0x800},
    {"ReadDVDRWDLPlus", 0, 0x1000},
    {"WriteDVDRDLPlus", 0, 0x2000},
    {"WriteDVDRWDLPlus", 0, 0x4000},
    {"LayerJumpRecording", 0, 0x8000},
    {"AnalogAudioPlayback", 1, kNumbered},
    {"CompositeAudioAndVideo", 2, kNumbered},
    {"DigitalPort1", 3, kNumbered},
    {"DigitalPort2", 4, kNumbered},
    {"Mode2Form1Read", 5, kNumbered},
    {"Mode2Form2Read", 6, kNumbered},
    {"CDDACommands", 7, kNumbered},
    {"CDDAStreamIsAccurate", 8, kNumbered},
    {"RWSubchannelsRead", 9, kNumbered},
    {"RWSubchannelsDeintAnorr", 10, kNumbered},
    {"C2Pointers", 11, kNumbered},
    {"ISRCRead", 12, kNumbered},
    {"UPCRead", 13, kNumbered},
    {"BarcodeRead", 14, kNumbered},
    {"LockMedia", 15, kNumbered},
    {"LockState", 16, kNumbered},
    {"PreventJumper", 17, kNumbered},
    {"EjectIndividualOrMagazine", 18, kNumbered},
    {"SeparateVolumeLevels", 19, kNumbered},
    {"SeparateChannelMute", 20, kNumbered},
    {"ChangerSupportsDiscPresent", 21, kNumbered},
    {"ChangerSoftwareSlotSelection", 22, kNumbered},
    {"ChangerSideChangeCapable", 23, kNumbered},
    {"RWSubchannelsInLeadInRead", 24, kNumbered},
    {"Method2AddressingFixedPackets", 25, kNumbered},
    {"CDTextRead", 26, kNumbered},
    {"CDTextWrite", 27, kNumbered},
    {"DAORaw", 28, kNumbered},
    {"DAO16", 29, kNumbered},
    {"DAO96Pack", 30, kNumbered},
    {"DAO96Raw", 31, kNumbered},
    {"PacketWrite", 32, kNumbered},
    {"LabelFlash", 33, kNumbered},
    {"LightScribe", 34, kNumbered},
}};

}  // namespace

const std::array<CapabilityCode, kCapabilityCount>& CapabilityTable() { return kTable; }

// Both numbers must match, since the first alone is ambiguous: (1, 0) is ReadCDR, while (1,
// kNumbered) is AnalogAudioPlayback. For example, (35, kNumbered) gives index 13, ReadBlurayRXL.
std::optional<std::size_t> FindCapability(uint32_t first, uint32_t second) {
  for (std::size_t i = 0; i < kTable.size(); ++i)
    if (kTable[i].First == first && kTable[i].Second == second) return i;
  // Combined bits end here too: (0x3, 0) is no row, although 0x1 and 0x2 each are, so a caller
  // with a mask must look up one bit at a time.
  return std::nullopt;
}

// The match is exact and case-sensitive: "ReadCDR" gives 0, "readcdr" nothing.
std::optional<std::size_t> FindCapability(std::string_view name) {
  for (std::size_t i = 0; i < kTable.size(); ++i)
    if (kTable[i].Name == name) return i;
  return std::nullopt;
}

}  // namespace qel
