#pragma once
// INI files under arbitrary bytes: every section and key the reader finds is read, a key is
// written, and once the writer is freed the file holds that key and every other value it held.
#include <cstddef>
#include <cstdint>
#include <vector>

int IniFileFuzzOneInput(const uint8_t* data, size_t size);
std::vector<std::vector<uint8_t>> IniFileFuzzSeeds();
