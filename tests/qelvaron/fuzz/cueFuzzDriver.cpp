// Replays the cue-sheet fuzz target without libFuzzer.
// Usage: qelvaron_cue_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "tests/qelvaron/fuzz/cueFuzzTarget.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) { return RunFuzzReplay(argc, argv, CueFuzzOneInput, CueFuzzSeeds()); }
