// The replay driver shared by the fuzz targets, for builds without libFuzzer.
// Arguments: [count] [--write-seeds DIR] [files...]
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

using FuzzInputRunner = int (*)(const uint8_t* data, size_t size);

int RunFuzzReplay(int argc, char** argv, FuzzInputRunner runOne, const std::vector<std::vector<uint8_t>>& seeds);
