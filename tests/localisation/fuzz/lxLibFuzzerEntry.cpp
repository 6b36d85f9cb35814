/*
 * Hands each input libFuzzer generates to the shared fuzz target unchanged.
 */
#include "tests/localisation/fuzz/lxFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return LxFuzzOneInput(data, size); }
