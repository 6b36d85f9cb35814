/*
 * Passes libFuzzer's inputs to the fuzz target through the C-linkage name it links against.
 */
#include "tests/platform/win/fuzz/RegistryStoreFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RegistryStoreFuzzOneInput(data, size);
}
