#pragma once
// One fuzz input over the engine's disc reader: the input is the sector file of
// a virtual disc whose state file tells the two data sessions the engine burnt
// on it. Each session is opened with each file-system choice and read through,
// then a session continuing the disc is prepared (its tree imported).
#include <cstddef>
#include <cstdint>
#include <vector>

// Burns the two-session disc once through the engine beside the program; false when it cannot.
bool DiscFuzzStart();

int DiscFuzzOneInput(const uint8_t* data, size_t size);

// The written disc's sectors, to start the mutations from.
std::vector<std::vector<uint8_t>> DiscFuzzSeeds();
