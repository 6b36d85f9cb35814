#pragma once
// Little-endian integers and the 10-byte extended float of the component stream.
#include <cstdint>

uint64_t LoadLE64(const uint8_t* bytes, int count = 8);
void StoreLE64(uint8_t* bytes, uint64_t value, int count);
// Doubles widen exactly; extended values outside double's range become infinity.
void DoubleToExtended(double value, uint8_t out[10]);
double ExtendedToDouble(const uint8_t in[10]);
