// Replays the style-file fuzz target without libFuzzer.
// Usage: toolbars_style_file_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "graphics/VadGDIP.h"
#include "platform/vcl/forms/Application.h"
#include "tests/support/FuzzReplay.h"
#include "tests/toolbars/fuzz/StyleFileFuzzTarget.h"

int main(int argc, char** argv) {
  TApplication application(nullptr);
  StartGdiplusLayer();
  return RunFuzzReplay(argc, argv, StyleFileFuzzOneInput, StyleFileFuzzSeeds());
}
