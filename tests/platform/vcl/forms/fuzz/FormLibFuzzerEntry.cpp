#include <memory>

#include "platform/vcl/forms/Application.h"
#include "tests/platform/vcl/forms/fuzz/FormFuzzTarget.h"

// The application lives as long as the process: libFuzzer ends with exit(), after which Qt
// can no longer be torn down.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static TApplication* application = std::make_unique<TApplication>(nullptr).release();
  (void)application;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FormFuzzOneInput(data, size); }
