/*
 * Hands each input that libFuzzer generates to the shared target.
 */
#include "tests/platform/rtl/fuzz/IniFileFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return IniFileFuzzOneInput(data, size); }
