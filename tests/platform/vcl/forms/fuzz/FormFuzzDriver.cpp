// Replays the form fuzz target without libFuzzer.
// Usage: form_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "tests/platform/vcl/forms/fuzz/FormFuzzTarget.h"
#include "platform/vcl/forms/Application.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) {
  TApplication application(nullptr);
  return RunFuzzReplay(argc, argv, FormFuzzOneInput, FormFuzzSeeds());
}
