#pragma once
// One fuzz input over the engine's readers of stored text: the first byte
// chooses the reader (drive configuration, medium state file) and the rest is
// the text.
#include <cstddef>
#include <cstdint>
#include <vector>

int QvFuzzOneInput(const uint8_t* data, size_t size);

// Well-formed inputs of both readers to start the mutations from.
std::vector<std::vector<uint8_t>> QvFuzzSeeds();
