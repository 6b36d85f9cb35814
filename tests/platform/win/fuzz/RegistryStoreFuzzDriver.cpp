// Replays the settings-store fuzz target without libFuzzer.
// Usage: win_registry_store_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "tests/platform/win/fuzz/RegistryStoreFuzzTarget.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) {
  return RunFuzzReplay(argc, argv, RegistryStoreFuzzOneInput, RegistryStoreFuzzSeeds());
}
