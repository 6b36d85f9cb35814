// Replays the fuzz target without libFuzzer.
// Usage: qelvaron_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "tests/qelvaron/fuzz/qvFuzzTarget.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) { return RunFuzzReplay(argc, argv, QvFuzzOneInput, QvFuzzSeeds()); }
