/*
 * Overwrites machine code in the running process and remembers the replaced bytes so that the
 * changes can be undone. The jump, call, integer and pointer writers all end in WriteCodePatch,
 * which checks the target, swaps the bytes and appends an entry to one shared list.
 * RevertCodePatches walks that list backwards but keeps its entries; DiscardCodePatches also
 * unmaps the attached allocations and empties it. A recursive lock guards the list, while page
 * protections are looked up in the process's map before each access.
 */
#include "crashreport/catching/kovPatchList.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "crashreport/foundation/kovDisAsm.h"

namespace {

// One applied patch. Both byte vectors have the same length; allocation may be null, otherwise it
// is a mapping that DiscardCodePatches unmaps with allocationSize.
struct TPatchEntry {
  uint8_t* address;
  std::vector<uint8_t> oldBytes, newBytes;
  void* allocation;
  uint32_t allocationSize;
};

std::recursive_mutex gPatchListLock;
// Never destroyed: the handling may run from static destructors after main, when
// the library's objects would otherwise be gone.
std::vector<TPatchEntry>& Patches() {
  static auto* entries = new std::vector<TPatchEntry>;
  return *entries;
}

uintptr_t PageSize() { return uintptr_t(sysconf(_SC_PAGESIZE)); }

// The protection of the mapping that holds the whole range, from the
// process's map; nothing when the range is not mapped as one.
std::optional<int> ProtectionOf(const void* address, size_t length) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return std::nullopt;
  const uintptr_t first = uintptr_t(address), last = first + length;
  std::optional<int> protection;
  char line[512];
  while (std::fgets(line, sizeof line, maps)) {
    unsigned long start = 0, end = 0;
    char perms[5] = {};
    if (std::sscanf(line, "%lx-%lx %4s", &start, &end, perms) != 3) continue;
    // The range must lie inside a single line of the map, so one that straddles two mappings
    // yields nothing even if both are readable.
    if (first < start || last > end) continue;
    protection =
        (perms[0] == 'r' ? PROT_READ : 0) | (perms[1] == 'w' ? PROT_WRITE : 0) | (perms[2] == 'x' ? PROT_EXEC : 0);
    break;
  }
  std::fclose(maps);
  return protection;
}

// Writes whatever the protection, which is restored afterwards.
bool WriteBytes(uint8_t* address, const uint8_t* bytes, size_t length) {
  const std::optional<int> protection = ProtectionOf(address, length);
  if (!protection) return false;
  // mprotect needs a page-aligned start, so the span grows by the bytes before the address. With
  // 4096-byte pages, 5 bytes at 0x401FFE give page 0x401000 and span 0x1003, which reaches into
  // the second page.
  const uintptr_t page = uintptr_t(address) & ~(PageSize() - 1);
  const size_t span = uintptr_t(address) + length - page;
  if (mprotect(reinterpret_cast<void*>(page), span, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) return false;
  std::memcpy(address, bytes, length);
  mprotect(reinterpret_cast<void*>(page), span, *protection);
  __builtin___clear_cache(reinterpret_cast<char*>(address), reinterpret_cast<char*>(address + length));
  return true;
}

bool Readable(const void* address, size_t length) {
  const std::optional<int> protection = ProtectionOf(address, length);
  return protection && (*protection & PROT_READ);
}

// Signed distance as a 32-bit branch operand; nothing when the two addresses are more than about 2
// GB apart.
std::optional<int32_t> Displacement(const void* from, const void* to) {
  const int64_t distance = int64_t(uintptr_t(to)) - int64_t(uintptr_t(from));
  if (distance < INT32_MIN || distance > INT32_MAX) return std::nullopt;
  return int32_t(distance);
}

// Writes a one-byte opcode and a 4-byte displacement, counted from the end of the 5-byte
// instruction: from 0x1000 to 0x2000 it is 0x2000 - 0x1005 = 0xFFB.
bool WriteBranch(uint8_t opcode, void* position, const void* destination) {
  const auto displacement = Displacement(static_cast<uint8_t*>(position) + 5, destination);
  if (!displacement) return false;
  uint8_t bytes[5] = {opcode};
  std::memcpy(bytes + 1, &*displacement, 4);
  return WriteCodePatch(position, bytes, 5);
}

// The decoder reads 32-bit code of an address space: the routine's bytes are
// placed at this base to be decoded, and positions are mapped back.
constexpr uint32_t kDecodeBase = 0x10000000;

}  // namespace

// False also when the bytes are already in place: no entry is added then, so repeating a patch
// cannot record patched bytes as the old ones.
bool WriteCodePatch(void* address, const void* newBytes, uint32_t length, void* allocation, uint32_t allocationSize) {
  std::lock_guard lock(gPatchListLock);
  auto* target = static_cast<uint8_t*>(address);
  const auto* bytes = static_cast<const uint8_t*>(newBytes);
  if (!target || !length || !Readable(target, length)) return false;
  std::vector<uint8_t> oldBytes(target, target + length);
  if (std::memcmp(oldBytes.data(), bytes, length) == 0) return false;
  if (!WriteBytes(target, bytes, length)) return false;
  Patches().push_back(
      {target, std::move(oldBytes), std::vector<uint8_t>(bytes, bytes + length), allocation, allocationSize});
  return true;
}

void RevertCodePatches() {
  std::lock_guard lock(gPatchListLock);
  // Newest first, so that where patches overlap each one finds its own bytes again and the oldest
  // restores the original code.
  for (auto entry = Patches().rbegin(); entry != Patches().rend(); ++entry) {
    const size_t length = entry->newBytes.size();
    if (!Readable(entry->address, length) || std::memcmp(entry->address, entry->newBytes.data(), length) != 0)
      continue;  // somebody else's bytes now
    WriteBytes(entry->address, entry->oldBytes.data(), length);
  }
}

void DiscardCodePatches() {
  RevertCodePatches();
  std::lock_guard lock(gPatchListLock);
  for (const TPatchEntry& entry : Patches())
    if (entry.allocation) munmap(entry.allocation, entry.allocationSize);
  Patches().clear();
}

int32_t CodePatchCount() {
  std::lock_guard lock(gPatchListLock);
  return int32_t(Patches().size());
}

bool WriteJumpPatch(void* routine, const void* destination) {
  auto* entry = static_cast<uint8_t*>(routine);
  // FF 25 is an indirect jump through a memory slot, as import stubs use. The patch then goes to
  // the routine the slot points to, not to the stub.
  if (Readable(entry, 6) && entry[0] == 0xFF && entry[1] == 0x25) {
    int32_t displacement = 0;
    std::memcpy(&displacement, entry + 2, 4);
    void* target = nullptr;
    const uint8_t* slot = entry + 6 + displacement;  // the slot is addressed from the next instruction
    if (!Readable(slot, sizeof target)) return false;
    std::memcpy(&target, slot, sizeof target);
    return target && WriteBranch(0xE9, target, destination);
  }
  return WriteBranch(0xE9, routine, destination);
}

bool WriteCallPatch(void* position, const void* destination) { return WriteBranch(0xE8, position, destination); }

bool WriteIntegerPatch(void* position, uint32_t value) { return WriteCodePatch(position, &value, sizeof value); }

bool WritePointerPatch(void* position, const void* value, void* allocation, uint32_t allocationSize) {
  return WriteCodePatch(position, &value, sizeof value, allocation, allocationSize);
}

// Decodes from the routine's start to the end of its page and redirects the first relative call to
// callee. Only the call's 4-byte operand is replaced.
bool RedirectCallSite(void* routine, const void* callee, const void* destination) {
  auto* start = static_cast<uint8_t*>(routine);
  // A start at 0x401230 gives the end 0x402000 and so 0xDD0 bytes; a start on a page boundary
  // gives the full page.
  const uintptr_t pageEnd = (uintptr_t(start) | (PageSize() - 1)) + 1;
  const size_t length = pageEnd - uintptr_t(start);
  if (!Readable(start, length)) return false;
  const auto calleeOffset = Displacement(start, callee);
  if (!calleeOffset) return false;
  TAddressSpace space;
  space.Commit(kDecodeBase, uint32_t((length + 0xFFF) & ~size_t(0xFFF)), PAGE_EXECUTE_READ, kDecodeBase,
               TBytes(start, start + length));
  for (uint32_t at = kDecodeBase; at < kDecodeBase + length;) {
    TInstructionInfo info;
    DecodeInstruction(space, at, info);
    // The second test guarantees progress; without it the loop could run forever.
    if (!info.Valid || info.InstrNext <= at) return false;
    // A near return ends the search, so calls placed after the first one are not found.
    if (info.Opcode == 0xC2 || info.Opcode == 0xC3) return false;
    // Both sides are in decoder addresses. A callee 0x100 bytes before the routine wraps to
    // 0x0FFFFF00, as unsigned addition intends.
    if (info.IsCall && info.TargetIsRelative && info.TargetFieldSize == 4 &&
        info.TargetAddr == kDecodeBase + uint32_t(*calleeOffset)) {
      uint8_t* next = start + (info.InstrNext - kDecodeBase);
      const auto displacement = Displacement(next, destination);
      return displacement && WriteIntegerPatch(start + (info.TargetField - kDecodeBase), uint32_t(*displacement));
    }
    at = info.InstrNext;
  }
  return false;
}
