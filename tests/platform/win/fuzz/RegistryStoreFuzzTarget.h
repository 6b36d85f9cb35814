#pragma once
// The settings store's reader under arbitrary bytes: it takes the text or refuses it with a
// reason, never throws, and what it takes is written back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <vector>

int RegistryStoreFuzzOneInput(const uint8_t* data, size_t size);
std::vector<std::vector<uint8_t>> RegistryStoreFuzzSeeds();
