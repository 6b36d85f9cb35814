// The faults a crash child program makes on purpose, out of the optimiser's and the sanitizers'
// reach: each stays the fault it is written as.
#pragma once

__attribute__((noinline, no_sanitize("address", "undefined"))) inline int ReadNullPointer(int* pointer) {
  return *static_cast<volatile int*>(pointer);
}

__attribute__((noinline, no_sanitize("address"))) inline int RecurseWithoutEnd(int depth, int limit) {
  volatile char frame[512];
  frame[0] = char(depth);
  return depth == limit ? 0 : RecurseWithoutEnd(depth + 1, limit) + frame[0];
}

// Heap damage met inside the C library's own heap, with its lock held; its own allocator is called
// so that a sanitizer's allocator before it does not catch the damage first.
extern "C" void* __libc_malloc(decltype(sizeof 0) size);
extern "C" void __libc_free(void* block);

// A block too large for the heap's per-thread cache freed twice: the heap's check, under its lock,
// aborts with "double free or corruption".
__attribute__((noinline)) inline void FreeTwiceInsideTheHeap() {
  void* block = __libc_malloc(4000);
  void* after = __libc_malloc(4000);  // keeps the block away from the heap's top
  __libc_free(block);
  __libc_free(block);
  __libc_free(after);
}

// A damaged fast-list link: with the per-thread cache full, a freed block goes to the fast list,
// its link is overwritten to point at an unmapped page (stored as the heap stores it, mixed with
// the link's own address), and the next allocation of that size follows it under the heap's lock.
__attribute__((noinline, no_sanitize("address"))) inline void FollowADamagedFastListLink() {
  constexpr int kCacheCount = 7;
  constexpr decltype(sizeof 0) kSize = 24;
  void* cached[kCacheCount];
  for (void*& block : cached) block = __libc_malloc(kSize);
  void* fast = __libc_malloc(kSize);
  [[maybe_unused]] void* guard = __libc_malloc(kSize);
  for (void* block : cached) __libc_free(block);
  __libc_free(fast);
  auto* link = static_cast<volatile unsigned long*>(fast);
  *link = (reinterpret_cast<unsigned long>(fast) >> 12) ^ 0x1000ul;
  for (void*& block : cached) block = __libc_malloc(kSize);
  [[maybe_unused]] void* damaged = __libc_malloc(kSize);
  [[maybe_unused]] void* beyond = __libc_malloc(kSize);
}
