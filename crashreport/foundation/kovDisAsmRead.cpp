// Guarded reads of the analysed process and readability snapshots.
#include <algorithm>

#include "crashreport/foundation/kovDisAsm.h"

namespace {
// These masks cover PAGE_READONLY (0x02) up to PAGE_EXECUTE_READWRITE (0x40); the second leaves
// out 0x10, PAGE_EXECUTE, which is what sets class 1 apart from class 2.
constexpr uint32_t kReadableKinds = 0x7E;
constexpr uint32_t kReadableWithoutHelp = 0x6E;
}  // namespace

uint8_t RegionReadability(const TMemoryBasicInfo& info) {
  if (info.State != MEM_COMMIT || (info.Protect & kReadableKinds) == 0 || (info.Protect & PAGE_GUARD) != 0) return 0;
  return (info.Protect & kReadableWithoutHelp) != 0 ? 2 : 1;
}

// The processor of the analysed process reads execute-only pages as well,
// so class 1 needs no change of protection here.
bool ReadMemSafe(const TAddressSpace& space, uint32_t source, void* destination, uint32_t count,
                 const TDATryRead* snapshot) {
  uint8_t readability = 0;
  if (snapshot) {
    // A snapshot vouches for the whole range, while the live query sees only the region of the
    // first byte and leaves the rest to space.Read.
    readability = SnapshotReadability(snapshot, source, count);
  } else {
    TMemoryBasicInfo info;
    if (space.Query(source, info)) readability = RegionReadability(info);
  }
  return readability != 0 && space.Read(source, destination, count);
}

TDATryRead TakeReadSnapshot(const TAddressSpace& space) {
  TDATryRead runs;
  runs.reserve(64);
  uint64_t address = 0;
  TMemoryBasicInfo info;
  // The address is 64 bits wide so that a region ending at 4 GB does not wrap to 0 and restart the
  // walk.
  while (address < kUserSpaceEnd && space.Query(uint32_t(address), info)) {
    const uint8_t readability = RegionReadability(info);
    const uint64_t end = uint64_t(info.BaseAddress) + info.RegionSize;
    // Neighbours of equal class merge, so a read that crosses from one region into the next still
    // fits a single run.
    if (!runs.empty() && runs.back().flags == readability) runs.back().areaEnd = uint32_t(end);
    else runs.push_back({uint32_t(address), uint32_t(end), readability});
    if (end <= address) break;
    address = end;
  }
  runs.shrink_to_fit();
  return runs;
}

uint8_t SnapshotReadability(const TDATryRead* snapshot, uint32_t address, uint32_t count) {
  if (!snapshot || snapshot->empty()) return 0;
  // Runs are sorted by start, so only the last one starting at or below the address can hold it.
  const auto after = std::upper_bound(snapshot->begin(), snapshot->end(), address,
                                      [](uint32_t a, const TTryRead& run) { return a < run.areaBegin; });
  if (after == snapshot->begin()) return 0;
  const TTryRead& run = *std::prev(after);
  // A count of 0 is checked as one byte. With a run ending at 0x2000, four bytes at 0x1FFE reach
  // 0x2001 and give 0.
  const uint64_t last = uint64_t(address) + (count == 0 ? 0 : count - 1);
  if (address >= run.areaEnd || last >= run.areaEnd) return 0;
  return run.flags;
}

uint32_t GetIdObfuscator() { return 0; }
bool IsWin95IdLayout() { return false; }
