// Replays the fuzz target without libFuzzer.
// Usage: localisation_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "tests/localisation/fuzz/lxFuzzTarget.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) { return RunFuzzReplay(argc, argv, LxFuzzOneInput, LxFuzzSeeds()); }
