#pragma once
// One fuzz input over the readers of caption markup and stored fills: the first
// byte chooses the reader (the rich-text renderer in its measure, draw and
// hit-test passes, or a fill's INI section) and the rest is the data.
#include <cstddef>
#include <cstdint>
#include <vector>

int CaptionFuzzOneInput(const uint8_t* data, size_t size);

// Well-formed inputs of both readers to start the mutations from.
std::vector<std::vector<uint8_t>> CaptionFuzzSeeds();
