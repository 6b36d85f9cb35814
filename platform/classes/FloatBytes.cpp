/*
 * Converts doubles to and from the 10-byte extended layout, with the two little-endian helpers
 * moving the 64-bit mantissa in bytes 0 to 7 and the word of sign and exponent in bytes 8 and 9.
 */
#include "platform/classes/FloatBytes.h"

#include <cmath>

uint64_t LoadLE64(const uint8_t* bytes, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

void StoreLE64(uint8_t* bytes, uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

void DoubleToExtended(double value, uint8_t out[10]) {
  uint16_t signExp = std::signbit(value) ? 0x8000 : 0;
  uint64_t mantissa = 0;
  if (std::isnan(value)) {
    signExp |= 0x7FFF;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    signExp |= 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (value != 0) {
    int exponent = 0;
    double fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
    // The extended format stores its leading 1 bit explicitly, so the fraction is scaled until bit
    // 63 is set: 1.0 splits into 0.5 and exponent 1, giving 0x8000000000000000 and a biased
    // exponent of 16383.
    mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    signExp |= static_cast<uint16_t>(exponent - 1 + 16383);
  }
  StoreLE64(out, mantissa, 8);
  StoreLE64(out + 8, signExp, 2);
}

double ExtendedToDouble(const uint8_t in[10]) {
  uint64_t mantissa = LoadLE64(in, 8);
  uint16_t signExp = static_cast<uint16_t>(LoadLE64(in + 8, 2));
  int exponent = signExp & 0x7FFF;
  double sign = (signExp & 0x8000) ? -1.0 : 1.0;
  if (exponent == 0x7FFF) return (mantissa << 1) ? std::nan("") : sign * INFINITY;
  if (mantissa == 0) return sign * 0.0;
  if (exponent == 0) exponent = 1;  // denormal: no hidden integer bit
  return sign * std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
}
