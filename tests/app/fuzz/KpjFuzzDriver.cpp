// Replays the fuzz target without libFuzzer.
// Usage: kpj_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "tests/app/fuzz/KpjFuzzTarget.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) { return RunFuzzReplay(argc, argv, KpjFuzzOneInput, KpjFuzzSeeds()); }
