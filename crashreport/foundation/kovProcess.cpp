/*
 * Models a 32-bit process as a map of page-aligned, non-overlapping regions keyed by base address,
 * plus a list of the modules placed in it. Add is the one way in for a region, and Find locates
 * the region behind Query, CanRead, Read and Write; accesses that span regions go piece by piece.
 * LoadImage builds on Commit to map a PE file and takes its regions out again when a section
 * cannot be placed. Regions and modules are not locked, so concurrent changes need a lock held by
 * the caller.
 */
#include "crashreport/foundation/kovProcess.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "crashreport/foundation/kovPeLayout.h"
#include "crashreport/foundation/kovStrings.h"

namespace {

// Works in 64 bits so that sizes near 4 GB do not wrap: 0x1001 becomes 0x2000, and 0 stays 0,
// which Add refuses.
uint64_t RoundUpToPage(uint64_t size) { return (size + kPageSize - 1) / kPageSize * kPageSize; }

// The mask 0xFE drops PAGE_NOACCESS, bit 0, so the other protections count as readable,
// execute-only pages included.
bool CpuCanRead(uint32_t state, uint32_t protect) {
  return state == MEM_COMMIT && (protect & PAGE_GUARD) == 0 && (protect & 0xFE) != 0;
}

}  // namespace

bool TAddressSpace::Add(uint32_t base, TRegion region) {
  const uint64_t end = uint64_t(base) + region.size;
  if (base % kPageSize != 0 || region.size == 0 || end > kUserSpaceEnd) return false;
  // Regions are sorted and disjoint, so only the neighbours can collide: the first one at or after
  // base, and the one before it.
  const auto next = FRegions.lower_bound(base);
  if (next != FRegions.end() && next->first < end) return false;
  if (next != FRegions.begin()) {
    const auto previous = std::prev(next);
    if (uint64_t(previous->first) + previous->second.size > base) return false;
  }
  FRegions.emplace(base, std::move(region));
  return true;
}

bool TAddressSpace::Commit(uint32_t base, uint32_t size, uint32_t protect, uint32_t allocationBase,
                           const TBytes& content) {
  const uint64_t rounded = RoundUpToPage(std::max<uint64_t>(size, content.size()));
  if (rounded > kUserSpaceEnd) return false;
  return Add(base, {uint32_t(rounded), allocationBase, MEM_COMMIT, protect, content});
}

bool TAddressSpace::Reserve(uint32_t base, uint32_t size, uint32_t allocationBase) {
  const uint64_t rounded = RoundUpToPage(size);
  if (rounded > kUserSpaceEnd) return false;
  return Add(base, {uint32_t(rounded), allocationBase, MEM_RESERVE, 0, {}});
}

void TAddressSpace::Release(uint32_t base) { FRegions.erase(base); }

void TAddressSpace::ReleaseAllocation(uint32_t allocationBase) {
  std::erase_if(FRegions, [&](const auto& entry) { return entry.second.allocationBase == allocationBase; });
}

const TAddressSpace::TRegion* TAddressSpace::Find(uint32_t address, uint32_t& base) const {
  // upper_bound gives the first region above the address, so the one before it is the sole
  // candidate; the size test rejects an address in a gap.
  auto it = FRegions.upper_bound(address);
  if (it == FRegions.begin()) return nullptr;
  --it;
  if (uint64_t(it->first) + it->second.size <= address) return nullptr;
  base = it->first;
  return &it->second;
}

bool TAddressSpace::Query(uint32_t address, TMemoryBasicInfo& info) const {
  if (address >= kUserSpaceEnd) return false;
  uint32_t base = 0;
  if (const TRegion* region = Find(address, base)) {
    info = {base, region->allocationBase, region->size, region->state, region->protect};
    return true;
  }
  // A free range starts at the page of the address, not at the start of the gap: with one region
  // ending at 0x12000 and the next starting at 0x20000, address 0x15123 gives base 0x15000 and
  // size 0xB000.
  const uint32_t pageStart = address & ~(kPageSize - 1);
  auto next = FRegions.upper_bound(address);
  uint32_t gapStart = 0;
  if (next != FRegions.begin()) {
    const auto previous = std::prev(next);
    gapStart = previous->first + previous->second.size;
  }
  const uint32_t gapEnd = next == FRegions.end() ? kUserSpaceEnd : next->first;
  gapStart = std::max(gapStart, pageStart);
  info = {gapStart, 0, gapEnd - gapStart, MEM_FREE, PAGE_NOACCESS};
  return true;
}

bool TAddressSpace::Read(uint32_t address, void* destination, uint32_t count) const {
  // The whole range is checked first, so a failed read leaves the destination untouched and Find
  // cannot return null below.
  if (!CanRead(address, count)) return false;
  auto* out = static_cast<uint8_t*>(destination);
  while (count > 0) {
    uint32_t base = 0;
    const TRegion* region = Find(address, base);
    const uint32_t offset = address - base;
    const uint32_t chunk = std::min(count, region->size - offset);
    const size_t stored = region->bytes.size();
    const size_t copied = offset < stored ? std::min<size_t>(chunk, stored - offset) : 0;
    if (copied > 0) std::memcpy(out, region->bytes.data() + offset, copied);
    std::memset(out + copied, 0, chunk - copied);
    out += chunk;
    count -= chunk;
    address += chunk;
  }
  return true;
}

bool TAddressSpace::CanRead(uint32_t address, uint32_t count) const {
  while (count > 0) {
    uint32_t base = 0;
    const TRegion* region = Find(address, base);
    if (!region || !CpuCanRead(region->state, region->protect)) return false;
    const uint32_t chunk = std::min(count, region->size - (address - base));
    count -= chunk;
    if (count > 0 && uint64_t(address) + chunk > UINT32_MAX) return false;
    address += chunk;
  }
  return true;
}

std::optional<uint32_t> TAddressSpace::ReadU32(uint32_t address) const {
  uint8_t b[4];
  if (!Read(address, b, 4)) return std::nullopt;
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

std::optional<uint16_t> TAddressSpace::ReadU16(uint32_t address) const {
  uint8_t b[2];
  if (!Read(address, b, 2)) return std::nullopt;
  return uint16_t(b[0] | b[1] << 8);
}

std::optional<uint8_t> TAddressSpace::ReadU8(uint32_t address) const {
  uint8_t b;
  if (!Read(address, &b, 1)) return std::nullopt;
  return b;
}

std::optional<AnsiString> TAddressSpace::ReadAnsiZ(uint32_t address, uint32_t maxLength) const {
  AnsiString text;
  // The zero has to fall inside maxLength, so a limit of 4 accepts three characters at most; an
  // unreadable byte before it also fails.
  for (uint32_t i = 0; i < maxLength; ++i) {
    const auto c = ReadU8(address + i);
    if (!c) return std::nullopt;
    if (*c == 0) return text;
    text += char(*c);
  }
  return std::nullopt;
}

bool TAddressSpace::Write(uint32_t address, const void* source, uint32_t count) {
  const auto* in = static_cast<const uint8_t*>(source);
  while (count > 0) {
    uint32_t base = 0;
    const TRegion* found = Find(address, base);
    // Checked piece by piece, so a range that runs out of committed memory fails after its earlier
    // pieces have been written.
    if (!found || found->state != MEM_COMMIT) return false;
    TRegion& region = FRegions.at(base);
    const uint32_t offset = address - base;
    const uint32_t chunk = std::min(count, region.size - offset);
    // The stored bytes may be shorter than the region; they grow to the end of this piece, with
    // zeros in between as Read would have given.
    if (region.bytes.size() < size_t(offset) + chunk) region.bytes.resize(size_t(offset) + chunk, 0);
    std::memcpy(region.bytes.data() + offset, in, chunk);
    in += chunk;
    count -= chunk;
    address += chunk;
  }
  return true;
}

uint32_t TTargetProcess::LoadImage(const String& fileName, const TBytes& file) {
  const std::optional<TPeImageLayout> layout = ParsePeLayout(file);
  if (!layout) return 0;
  const uint32_t base = layout->imageBase;
  if (GetModuleHandle(fileName) != 0) return 0;
  const TBytes headers(file.begin(), file.begin() + ptrdiff_t(std::min<size_t>(layout->sizeOfHeaders, file.size())));
  if (!Commit(base, layout->sizeOfHeaders, PAGE_READONLY, base, headers)) return 0;
  for (const TPeSection& section : layout->sections) {
    TBytes content;
    // At most the virtual size is copied: raw pointer 0x400, raw size 0x1400 and virtual size
    // 0x1234 take file bytes 0x400 up to 0x1634, and the mapped 0x2000 bytes end in zeros.
    const uint64_t rawEnd = uint64_t(section.rawPointer) + std::min(section.rawSize, section.virtualSize);
    if (section.rawSize > 0 && rawEnd <= file.size())
      content.assign(file.begin() + section.rawPointer, file.begin() + ptrdiff_t(rawEnd));
    // A virtual size of 0 still takes one page, since an empty region would be refused. The image
    // base is also the allocation base, which the rollback below relies on.
    if (!Commit(base + section.virtualAddress, std::max<uint32_t>(section.virtualSize, 1), section.protect, base,
                content)) {
      ReleaseAllocation(base);
      return 0;
    }
  }
  AddModule({base, fileName, file});
  return base;
}

void TTargetProcess::AddModule(TModuleEntry module) { FModules.push_back(std::move(module)); }

uint32_t TTargetProcess::GetModuleHandle(const String& name) const {
  String wanted = name;
  // The extension is added before the comparison, so "kernel32" matches kernel32.dll. A name with
  // a backslash is compared with the full path, otherwise with the file part; the first registered
  // match wins.
  if (FileExtPartW(FileNamePartW(wanted)).empty()) wanted += u".dll";
  const bool byPath = wanted.find(u'\\') != String::npos;
  for (const TModuleEntry& module : FModules) {
    const String candidate = byPath ? module.FileName : FileNamePartW(module.FileName);
    if (EqualsNoCaseW(candidate, wanted)) return module.Handle;
  }
  return 0;
}

const TModuleEntry* TTargetProcess::Module(uint32_t handle) const {
  for (const TModuleEntry& module : FModules)
    if (module.Handle == handle) return &module;
  return nullptr;
}

uint64_t TTargetProcess::NextSerial() {
  // Counts from 1 and is atomic, so processes created on different threads get different numbers.
  static std::atomic<uint64_t> next{1};
  return next++;
}
