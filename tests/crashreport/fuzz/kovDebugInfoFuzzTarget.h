#pragma once
// One fuzz input over the debug-information readers: the first byte chooses
// the format the rest is read as (text map, TD32, JDBG, packed, or a packed
// stream without its cipher), and the tables read are then looked up,
// exported and imported again.
#include <cstddef>
#include <cstdint>
#include <vector>

int KovDebugInfoFuzzOneInput(const uint8_t* data, size_t size);

// One well-formed input per format, written by the fixture writers.
std::vector<std::vector<uint8_t>> KovDebugInfoFuzzSeeds();
