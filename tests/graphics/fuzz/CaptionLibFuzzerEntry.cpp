/*
 * Connects libFuzzer to the caption and fill target, preparing the application object and GDI+
 * once beforehand.
 */
#include "graphics/VadGDIP.h"
#include "platform/vcl/forms/Application.h"
#include "tests/graphics/fuzz/CaptionFuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static TApplication application(nullptr);
  StartGdiplusLayer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return CaptionFuzzOneInput(data, size); }
