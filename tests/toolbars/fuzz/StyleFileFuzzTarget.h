#pragma once
// The style-file reader under arbitrary bytes: the text is split into lines
// and loaded into a fresh styler, which either takes all of it or raises
// "Corrupt file" and keeps its values.
#include <cstddef>
#include <cstdint>
#include <vector>

int StyleFileFuzzOneInput(const uint8_t* data, size_t size);
std::vector<std::vector<uint8_t>> StyleFileFuzzSeeds();
