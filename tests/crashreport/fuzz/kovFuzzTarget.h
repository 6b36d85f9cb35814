#pragma once
// One fuzz input over the decoder, the function parser and the PE readers.
// The first byte chooses what the rest is taken for: code, a PE file to map,
// or memory that merely claims to be an image.
#include <cstddef>
#include <cstdint>
#include <vector>

int KovFuzzOneInput(const uint8_t* data, size_t size);

// Inputs that reach deep: mapped PE images with exports, forwarders and
// resources, and a stretch of real code.
std::vector<std::vector<uint8_t>> KovFuzzSeeds();
