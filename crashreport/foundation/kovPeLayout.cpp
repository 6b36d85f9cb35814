/*
 * Turns the raw bytes of a PE32 file into the image base, sizes and section list needed to map it.
 * ParsePeLayout reads its fields through BufU16 and BufU32, which give nothing past the end of the
 * buffer, so a truncated header ends in an empty result instead of a stray read. The section flags
 * are translated to page protections on the way.
 */
#include "crashreport/foundation/kovPeLayout.h"

#include "crashreport/foundation/kovProcess.h"

namespace {

constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kMagicPe32 = 0x10B;

uint32_t SectionProtection(uint32_t characteristics) {
  const bool exec = characteristics & pe::kScnMemExecute;
  const bool write = characteristics & pe::kScnMemWrite;
  const bool read = characteristics & pe::kScnMemRead;
  // Execute takes precedence and writing implies reading: execute and write together give
  // PAGE_EXECUTE_READWRITE even without the read flag.
  if (exec) return write ? PAGE_EXECUTE_READWRITE : read ? PAGE_EXECUTE_READ : PAGE_EXECUTE;
  if (write) return PAGE_READWRITE;
  return read ? PAGE_READONLY : PAGE_NOACCESS;
}

}  // namespace

std::optional<uint32_t> BufU32(const TBytes& b, uint64_t at) {
  // The offset is 64-bit, so adding 4 to a sum built from 32-bit header values cannot wrap past
  // the check.
  if (at + 4 > b.size()) return std::nullopt;
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::optional<uint16_t> BufU16(const TBytes& b, uint64_t at) {
  if (at + 2 > b.size()) return std::nullopt;
  return uint16_t(b[at] | b[at + 1] << 8);
}

std::optional<TPeImageLayout> ParsePeLayout(const TBytes& file) {
  const auto mz = BufU16(file, 0);
  const auto lfanew = BufU32(file, pe::kLfanewOffset);
  if (!mz || *mz != pe::kDosMagic || !lfanew) return std::nullopt;
  const uint64_t nt = *lfanew;
  const auto signature = BufU32(file, nt);
  const auto machine = BufU16(file, nt + 4);
  const auto sectionCount = BufU16(file, nt + pe::kSectionCount);
  const auto optionalSize = BufU16(file, nt + pe::kOptionalHeaderSize);
  const auto magic = BufU16(file, nt + pe::kMagic);
  const auto imageBase = BufU32(file, nt + pe::kImageBase);
  const auto sizeOfImage = BufU32(file, nt + pe::kSizeOfImage);
  const auto sizeOfHeaders = BufU32(file, nt + pe::kSizeOfHeaders);
  if (!signature || *signature != pe::kNtSignature || !machine || *machine != kMachineI386 || !sectionCount ||
      !optionalSize || !magic || *magic != kMagicPe32 || !imageBase || !sizeOfImage || !sizeOfHeaders)
    return std::nullopt;
  TPeImageLayout layout{*imageBase, *sizeOfImage, *sizeOfHeaders, {}};
  if (layout.imageBase % kPageSize != 0 || layout.sizeOfHeaders == 0 ||
      uint64_t(layout.imageBase) + layout.sizeOfImage > kUserSpaceEnd)
    return std::nullopt;
  // The section table follows the optional header, whose length the file states: with the NT
  // headers at 0x80 and a length of 224 it starts at 0x80 + 24 + 224 = 0x178.
  const uint64_t table = nt + pe::kOptional + *optionalSize;
  for (uint32_t i = 0; i < *sectionCount; ++i) {
    const uint64_t at = table + uint64_t(i) * pe::kSectionHeaderSize;
    const auto va = BufU32(file, at + pe::kSectionVirtualAddress);
    const auto vsize = BufU32(file, at + pe::kSectionVirtualSize);
    const auto raw = BufU32(file, at + pe::kSectionRawPointer);
    const auto rawSize = BufU32(file, at + pe::kSectionRawSize);
    const auto flags = BufU32(file, at + pe::kSectionCharacteristics);
    if (!va || !vsize || !raw || !rawSize || !flags) return std::nullopt;
    // A section has to start on a page and end within the image. Its raw range is not checked
    // here; LoadImage compares that with the file size.
    if (*va % kPageSize != 0 || uint64_t(*va) + *vsize > layout.sizeOfImage) return std::nullopt;
    layout.sections.push_back({*va, *vsize, *raw, *rawSize, *flags, SectionProtection(*flags)});
  }
  return layout;
}
