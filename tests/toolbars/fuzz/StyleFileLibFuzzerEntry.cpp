#include <memory>

#include "graphics/VadGDIP.h"
#include "platform/vcl/forms/Application.h"
#include "tests/toolbars/fuzz/StyleFileFuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Kept to the end of the process: libFuzzer leaves through exit(), and Qt must not be
  // torn down by the exit handlers.
  std::make_unique<TApplication>(nullptr).release();
  StartGdiplusLayer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return StyleFileFuzzOneInput(data, size); }
