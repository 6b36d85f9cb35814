// Replays the disc reader's fuzz target without libFuzzer.
// Usage: qelvaron_disc_fuzz_driver [count] [--write-seeds DIR] [files...]
#include <cstdio>

#include "tests/qelvaron/fuzz/discFuzzTarget.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) {
  if (!DiscFuzzStart()) {
    std::fprintf(stderr, "the engine could not burn the disc to start from\n");
    return 1;
  }
  return RunFuzzReplay(argc, argv, DiscFuzzOneInput, DiscFuzzSeeds());
}
