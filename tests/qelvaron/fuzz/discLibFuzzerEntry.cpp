#include <cstdlib>

#include "tests/qelvaron/fuzz/discFuzzTarget.h"

// Without the burnt disc to start from there is nothing to fuzz.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!DiscFuzzStart()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return DiscFuzzOneInput(data, size); }
