#pragma once
// Basic types shared by every library: strings, bytes and small sets.
#include <cstdint>
#include <string>
#include <vector>

using String = std::u16string;   // UTF-16, counted in code units
using AnsiString = std::string;  // bytes of a code page
using WideChar = char16_t;
using Byte = std::uint8_t;
using TBytes = std::vector<std::uint8_t>;

// A set over an unscoped enumeration: the ordinal is the bit number, so
// Bits() is also the mask written into records and streams.
template <class E, class Mask = std::uint64_t>
class Set {
 public:
  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> items) {
    for (E item : items) Include(item);
  }
  static constexpr Set FromBits(Mask bits) {
    Set s;
    s.bits_ = bits;
    return s;
  }
  constexpr Mask Bits() const { return bits_; }
  constexpr bool Contains(E item) const { return (bits_ >> Ordinal(item)) & 1u; }
  constexpr Set& Include(E item) {
    bits_ |= Mask(1) << Ordinal(item);
    return *this;
  }
  constexpr Set& Exclude(E item) {
    bits_ &= ~(Mask(1) << Ordinal(item));
    return *this;
  }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr Set operator+(Set other) const { return FromBits(bits_ | other.bits_); }
  constexpr Set operator-(Set other) const { return FromBits(bits_ & ~other.bits_); }
  constexpr Set operator*(Set other) const { return FromBits(bits_ & other.bits_); }
  constexpr bool operator==(const Set&) const = default;

 private:
  static constexpr unsigned Ordinal(E item) { return static_cast<unsigned>(item); }
  Mask bits_ = 0;
};
