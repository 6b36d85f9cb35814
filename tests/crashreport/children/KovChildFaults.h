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
