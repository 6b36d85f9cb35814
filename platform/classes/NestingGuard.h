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
