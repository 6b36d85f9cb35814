#pragma once
// One fuzz input over the readers of stored translations: the first byte chooses the
// reader ("TranslationData" in its modes, "ValuesEx", the INI parser, the binary and the
// text translation file) and the rest is the data.
#include <cstddef>
#include <cstdint>
#include <vector>

int LxFuzzOneInput(const uint8_t* data, size_t size);

// Well-formed inputs of every reader to start the mutations from.
std::vector<std::vector<uint8_t>> LxFuzzSeeds();
