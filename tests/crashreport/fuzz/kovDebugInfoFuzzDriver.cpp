// Replays the debug-information fuzz target without libFuzzer.
// Usage: crashreport_debuginfo_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "tests/crashreport/fuzz/kovDebugInfoFuzzTarget.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) { return RunFuzzReplay(argc, argv, KovDebugInfoFuzzOneInput, KovDebugInfoFuzzSeeds()); }
