// Replays the fuzz target without libFuzzer.
// Usage: crashreport_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "tests/crashreport/fuzz/kovFuzzTarget.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) { return RunFuzzReplay(argc, argv, KovFuzzOneInput, KovFuzzSeeds()); }
