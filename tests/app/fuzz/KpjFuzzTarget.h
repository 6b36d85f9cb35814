#pragma once
// One fuzz input over the program's project files: the bytes decoded into lines as a file is
// read, each line parsed, and each parsed folder or file line written again and read back.
#include <cstddef>
#include <cstdint>
#include <vector>

int KpjFuzzOneInput(const uint8_t* data, size_t size);

// Project files in each encoding the reader tells apart, to start the mutations from.
std::vector<std::vector<uint8_t>> KpjFuzzSeeds();
