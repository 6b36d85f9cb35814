#pragma once
// Private: character codes, Windows-1252 case folding and digit values.
#include <cstdint>

inline uint32_t Code(char c) { return static_cast<uint8_t>(c); }
inline uint32_t Code(char16_t c) { return c; }

// Lower case by the Windows-1252 code page; codes above 255 stay as they are.
inline uint32_t Fold(uint32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 16;
  if (c == 0x9F) return 0xFF;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}
inline uint32_t Fold(char c) { return Fold(Code(c)); }
inline uint32_t Fold(char16_t c) { return Fold(Code(c)); }

// "0".."9", "A".."F" and "a".."f"; every other byte counts 0. Wide
// characters count by their low byte.
inline uint32_t DigitValue(uint32_t c) {
  c &= 0xFF;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}
inline uint32_t DigitValue(char c) { return DigitValue(Code(c)); }
inline uint32_t DigitValue(char16_t c) { return DigitValue(Code(c)); }
