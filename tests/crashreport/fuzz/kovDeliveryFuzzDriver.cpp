// Replays the delivery fuzz target without libFuzzer.
// Usage: crashreport_delivery_fuzz_driver [count] [--write-seeds DIR] [files...]
#include "tests/crashreport/fuzz/kovDeliveryFuzzTarget.h"
#include "tests/support/FuzzReplay.h"

int main(int argc, char** argv) { return RunFuzzReplay(argc, argv, KovDeliveryFuzzOneInput, KovDeliveryFuzzSeeds()); }
