// Replays the INI-file fuzz target without libFuzzer.
// Usage: classes_ini_file_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "tests/platform/rtl/fuzz/IniFileFuzzTarget.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) { return RunFuzzReplay(argc, argv, IniFileFuzzOneInput, IniFileFuzzSeeds()); }
