#pragma once
// Memory of the process a report describes: the running program itself, or
// an explicitly described 32-bit process. Reads never fault.
#include <cstdint>
#include <memory>

class TAddressSpace;

class TMemoryView {
 public:
  virtual ~TMemoryView() = default;
  // The end of the readable region that holds the address; false when the
  // address lies in no such region.
  virtual bool RegionEnd(uint64_t address, uint64_t& end) const = 0;
  virtual bool Read(uint64_t address, void* destination, uint32_t count) const = 0;
};

// This process's memory, read through the kernel so a bad address fails.
std::shared_ptr<TMemoryView> LiveMemory();
// A described process; the space must outlive the view.
std::shared_ptr<TMemoryView> TargetMemory(const TAddressSpace& space);
