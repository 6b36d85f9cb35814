#pragma once
// The analysed 32-bit x86 process made explicit: an address space of memory
// regions with the platform's states and protections, reads that cannot
// fault, and a registry of the modules mapped into it. Nothing is executed.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/rtl/RtlTypes.h"

constexpr uint32_t MEM_COMMIT = 0x1000;
constexpr uint32_t MEM_RESERVE = 0x2000;
constexpr uint32_t MEM_FREE = 0x10000;

constexpr uint32_t PAGE_NOACCESS = 0x01;
constexpr uint32_t PAGE_READONLY = 0x02;
constexpr uint32_t PAGE_READWRITE = 0x04;
constexpr uint32_t PAGE_WRITECOPY = 0x08;
constexpr uint32_t PAGE_EXECUTE = 0x10;
constexpr uint32_t PAGE_EXECUTE_READ = 0x20;
constexpr uint32_t PAGE_EXECUTE_READWRITE = 0x40;
constexpr uint32_t PAGE_EXECUTE_WRITECOPY = 0x80;
constexpr uint32_t PAGE_GUARD = 0x100;

constexpr uint32_t kPageSize = 0x1000;
// Queries above the user part of the address space fail, as on the platform.
constexpr uint32_t kUserSpaceEnd = 0x80000000;

struct TMemoryBasicInfo {
  uint32_t BaseAddress = 0;
  uint32_t AllocationBase = 0;
  uint32_t RegionSize = 0;
  uint32_t State = MEM_FREE;
  uint32_t Protect = PAGE_NOACCESS;
};

class TAddressSpace {
 public:
  // Adds a region of whole pages; regions never overlap. The content is
  // copied to the region's start, the rest of it reads as zeros.
  bool Commit(uint32_t base, uint32_t size, uint32_t protect, uint32_t allocationBase, const TBytes& content = {});
  bool Reserve(uint32_t base, uint32_t size, uint32_t allocationBase);
  void Release(uint32_t base);
  void ReleaseAllocation(uint32_t allocationBase);

  // The region that holds the address, or the free gap around it.
  bool Query(uint32_t address, TMemoryBasicInfo& info) const;
  // True only when every byte lies in committed memory that the processor
  // can read: not no-access, not a guard page.
  bool Read(uint32_t address, void* destination, uint32_t count) const;
  bool CanRead(uint32_t address, uint32_t count) const;
  std::optional<uint32_t> ReadU32(uint32_t address) const;
  std::optional<uint16_t> ReadU16(uint32_t address) const;
  std::optional<uint8_t> ReadU8(uint32_t address) const;
  // Up to the terminating zero, which must come within maxLength bytes.
  std::optional<AnsiString> ReadAnsiZ(uint32_t address, uint32_t maxLength = 4096) const;
  // Writes into committed memory whatever its protection (fixtures, patching).
  bool Write(uint32_t address, const void* source, uint32_t count);

 private:
  struct TRegion {
    uint32_t size;
    uint32_t allocationBase;
    uint32_t state;
    uint32_t protect;
    TBytes bytes;  // the stored part from the region's start; the rest reads as zeros
  };
  const TRegion* Find(uint32_t address, uint32_t& base) const;
  bool Add(uint32_t base, TRegion region);

  std::map<uint32_t, TRegion> FRegions;
};

struct TModuleEntry {
  uint32_t Handle = 0;
  String FileName;   // the full path as the system reports it, wide
  TBytes FileImage;  // the module's file on disk, empty when it cannot be read
};

class TTargetProcess : public TAddressSpace {
 public:
  // Maps a PE32 file section by section at its image base and registers it;
  // the module handle, or 0 when the file is no PE32 image or its place is taken.
  uint32_t LoadImage(const String& fileName, const TBytes& file);
  void AddModule(TModuleEntry module);

  // By full path or by file name; a name without extension gets ".dll".
  // Case is ignored for ASCII letters.
  uint32_t GetModuleHandle(const String& name) const;
  const TModuleEntry* Module(uint32_t handle) const;

  // Tells analysed processes apart for caches that outlive one analysis.
  uint64_t Serial() const { return FSerial; }

 private:
  static uint64_t NextSerial();
  std::vector<TModuleEntry> FModules;
  uint64_t FSerial = NextSerial();
};
