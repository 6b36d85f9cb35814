#pragma once
// One fuzz input read as a window into real controls: the first byte chooses whether the
// rest is a binary component stream or a text form. The caller makes the application object.
#include <cstddef>
#include <cstdint>
#include <vector>

int FormFuzzOneInput(const uint8_t* data, size_t size);

// Well-formed windows with nested controls to start the mutations from.
std::vector<std::vector<uint8_t>> FormFuzzSeeds();
