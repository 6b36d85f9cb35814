/*
 * Passes each libFuzzer input straight to QvFuzzOneInput and returns its result.
 */
#include "tests/qelvaron/fuzz/qvFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return QvFuzzOneInput(data, size); }
