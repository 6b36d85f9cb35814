/*
 * Collects pushed values and writes them into an address space as one committed region ending at
 * the top.
 */
#include "tests/crashreport/support/SyntheticStack.h"

uint32_t TSyntheticStack::Push(uint32_t value) {
  FSlots.push_back(value);
  return Pointer();
}

uint32_t TSyntheticStack::PushFrame() {
  FFrame = Push(FFrame);
  return FFrame;
}

bool TSyntheticStack::CommitTo(TAddressSpace& space) const {
  const uint32_t base = FTop - FSize;
  TBytes content(FSize, 0);
  for (size_t i = 0; i < FSlots.size(); ++i) {
    // Slot 0 lies highest: with size 0x4000 it starts at offset 0x3FFC, the next at 0x3FF8.
    const uint32_t offset = FSize - 4 * uint32_t(i + 1);
    for (int k = 0; k < 4; ++k) content[offset + uint32_t(k)] = uint8_t(FSlots[i] >> (8 * k));
  }
  space.Release(base);
  return space.Commit(base, FSize, PAGE_READWRITE, base, content);
}
