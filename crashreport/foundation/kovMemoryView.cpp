/*
 * Puts two sources of memory behind one interface: the live one finds regions in /proc/self/maps
 * and copies bytes through the kernel, the other asks a TAddressSpace for both.
 */
#include "crashreport/foundation/kovMemoryView.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "crashreport/foundation/kovProcess.h"

namespace {

class TLiveMemory : public TMemoryView {
 public:
  bool RegionEnd(uint64_t address, uint64_t& end) const override {
    // The list of mappings is read anew on each call, so the answer follows mappings made since;
    // adjacent regions are not joined.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
      unsigned long long start = 0, stop = 0;
      char perms[5] = {};
      if (std::sscanf(line.c_str(), "%llx-%llx %4s", &start, &stop, perms) != 3) continue;
      if (address < start || address >= stop) continue;
      end = stop;
      return perms[0] == 'r';
    }
    return false;
  }
  bool Read(uint64_t address, void* destination, uint32_t count) const override {
    iovec local{destination, count};
    iovec remote{reinterpret_cast<void*>(address), count};
    // A copy that stops early at an unreadable page counts as a failure, though part of the
    // destination may be filled.
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == ssize_t(count);
  }
};

class TTargetMemory : public TMemoryView {
 public:
  explicit TTargetMemory(const TAddressSpace& space) : FSpace(space) {}
  bool RegionEnd(uint64_t address, uint64_t& end) const override {
    TMemoryBasicInfo info;
    // Addresses beyond 32 bits are refused before the cast, which would otherwise fold them onto a
    // low address.
    if (address > 0xFFFFFFFFu || !FSpace.Query(uint32_t(address), info) || info.State != MEM_COMMIT) return false;
    end = uint64_t(info.BaseAddress) + info.RegionSize;
    return true;
  }
  bool Read(uint64_t address, void* destination, uint32_t count) const override {
    return address <= 0xFFFFFFFFu && FSpace.Read(uint32_t(address), destination, count);
  }

 private:
  const TAddressSpace& FSpace;
};

}  // namespace

std::shared_ptr<TMemoryView> LiveMemory() { return std::make_shared<TLiveMemory>(); }

std::shared_ptr<TMemoryView> TargetMemory(const TAddressSpace& space) { return std::make_shared<TTargetMemory>(space); }
