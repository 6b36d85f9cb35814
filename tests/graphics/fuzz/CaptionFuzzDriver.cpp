// Replays the caption and fill fuzz target without libFuzzer.
// Usage: graphics_caption_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "graphics/VadGDIP.h"
#include "platform/vcl/forms/Application.h"
#include "tests/graphics/fuzz/CaptionFuzzTarget.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) {
  TApplication application(nullptr);
  StartGdiplusLayer();
  return RunFuzzReplay(argc, argv, CaptionFuzzOneInput, CaptionFuzzSeeds());
}
