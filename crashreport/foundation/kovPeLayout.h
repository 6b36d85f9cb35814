#pragma once
// Private: offsets of the Portable Executable headers and the section
// layout of a PE32 file as the loader maps it.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/rtl/RtlTypes.h"

namespace pe {
constexpr uint32_t kDosMagic = 0x5A4D;         // "MZ"
constexpr uint32_t kNtSignature = 0x00004550;  // "PE\0\0"
constexpr uint32_t kLfanewOffset = 0x3C;
constexpr uint32_t kSectionCount = 6;  // from the NT headers
constexpr uint32_t kOptionalHeaderSize = 20;
constexpr uint32_t kOptional = 24;  // start of the optional header
constexpr uint32_t kMagic = kOptional + 0;
constexpr uint16_t kMagicPe32Plus = 0x20B;
constexpr uint32_t kSizeOfCode = kOptional + 4;
constexpr uint32_t kSizeOfInitializedData = kOptional + 8;
constexpr uint32_t kSizeOfUninitializedData = kOptional + 12;
constexpr uint32_t kBaseOfCode = kOptional + 20;
constexpr uint32_t kBaseOfData = kOptional + 24;
constexpr uint32_t kImageBase = kOptional + 28;
constexpr uint32_t kSizeOfImage = kOptional + 56;
constexpr uint32_t kSizeOfHeaders = kOptional + 60;
constexpr uint32_t kDataDirectory32 = kOptional + 96;
constexpr uint32_t kDataDirectory64 = kOptional + 112;
constexpr uint32_t kStandardOptional32 = 224;
constexpr uint32_t kStandardOptional64 = 240;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kSectionVirtualSize = 8;
constexpr uint32_t kSectionVirtualAddress = 12;
constexpr uint32_t kSectionRawSize = 16;
constexpr uint32_t kSectionRawPointer = 20;
constexpr uint32_t kSectionCharacteristics = 36;
constexpr uint32_t kScnCntCode = 0x00000020;
constexpr uint32_t kScnMemExecute = 0x20000000;
constexpr uint32_t kScnMemRead = 0x40000000;
constexpr uint32_t kScnMemWrite = 0x80000000;
constexpr uint32_t kDirExport = 0;
constexpr uint32_t kDirResource = 2;
// Export directory fields.
constexpr uint32_t kExpBase = 16;
constexpr uint32_t kExpNumberOfFunctions = 20;
constexpr uint32_t kExpNumberOfNames = 24;
constexpr uint32_t kExpAddressOfFunctions = 28;
constexpr uint32_t kExpAddressOfNames = 32;
constexpr uint32_t kExpAddressOfNameOrdinals = 36;
}  // namespace pe

struct TPeSection {
  uint32_t virtualAddress, virtualSize, rawPointer, rawSize, characteristics, protect;
};

struct TPeImageLayout {
  uint32_t imageBase = 0;
  uint32_t sizeOfImage = 0;
  uint32_t sizeOfHeaders = 0;
  std::vector<TPeSection> sections;
};

// The layout of a 32-bit x86 PE file, or nothing when any header is
// missing, truncated or inconsistent.
std::optional<TPeImageLayout> ParsePeLayout(const TBytes& file);

// Little-endian reads from a byte buffer that fail instead of running past it.
std::optional<uint32_t> BufU32(const TBytes& buffer, uint64_t offset);
std::optional<uint16_t> BufU16(const TBytes& buffer, uint64_t offset);
