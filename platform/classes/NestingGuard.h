#pragma once
// Bounds the nesting of lists, collections and objects while a stream or a text form is
// read, so hostile input raises an error instead of exhausting the stack.
#include "platform/rtl/RtlTypes.h"

constexpr int kMaxStreamNesting = 200;

template <class E>
class TNestingGuard {
 public:
  TNestingGuard(int& depth, const String& message) : FDepth(depth) {
    if (FDepth >= kMaxStreamNesting) throw E(message);
    ++FDepth;
  }
  ~TNestingGuard() { --FDepth; }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;

 private:
  int& FDepth;
};

// Restores a saved value when the scope ends, also when an exception passes.
template <class T>
class TRestore {
 public:
  explicit TRestore(T& slot) : FSlot(slot), FSaved(slot) {}
  ~TRestore() { FSlot = FSaved; }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

 private:
  T& FSlot;
  T FSaved;
};
