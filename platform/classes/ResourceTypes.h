#pragma once
// Resource types, in the platform's numbering.
#include <cstdint>

constexpr uint16_t RT_BITMAP = 2;
constexpr uint16_t RT_STRING = 6;
constexpr uint16_t RT_RCDATA = 10;
constexpr uint16_t RT_VERSION = 16;
