/*
 * Hands each libFuzzer input unchanged to the cue-sheet target.
 */
#include "tests/qelvaron/fuzz/cueFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return CueFuzzOneInput(data, size); }
