#pragma once
// A thread stack of the analysed process, written slot by slot from the top
// down as calls and pushes would write it.
#include <cstdint>
#include <vector>

#include "crashreport/foundation/kovProcess.h"

class TSyntheticStack {
 public:
  explicit TSyntheticStack(uint32_t top = 0x00130000, uint32_t size = 0x4000) : FTop(top), FSize(size) {}
  // The slot's address.
  uint32_t Push(uint32_t value);
  // Pushes the frame pointer and returns the new one (the slot's address).
  uint32_t PushFrame();
  uint32_t Top() const { return FTop; }
  uint32_t Pointer() const { return FTop - 4 * uint32_t(FSlots.size()); }
  uint32_t FramePointer() const { return FFrame; }
  // Replaces the region of an earlier commit.
  bool CommitTo(TAddressSpace& space) const;

 private:
  uint32_t FTop, FSize;
  uint32_t FFrame = 0;
  std::vector<uint32_t> FSlots;
};
