/*
 * Passes libFuzzer's inputs, through its C entry point, to the shared target.
 */
#include "tests/app/fuzz/KpjFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return KpjFuzzOneInput(data, size); }
