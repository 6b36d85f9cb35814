#pragma once
// One fuzz input over the engine's cue-sheet reader: the first two bytes give
// the sectors of the BIN image the sheet is read for, the rest is the sheet.
#include <cstddef>
#include <cstdint>
#include <vector>

int CueFuzzOneInput(const uint8_t* data, size_t size);

// Sheets of the forms the reader takes, and ones it refuses, to start the mutations from.
std::vector<std::vector<uint8_t>> CueFuzzSeeds();
