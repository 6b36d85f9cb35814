#pragma once
// The kinds of medium a virtual drive can hold.
#include <cstdint>
#include <string_view>

namespace qel {

enum class Family : uint8_t { CD, DVD, BD };

struct MediumKind {
  std::string_view Name;  // as written in the drive configuration, e.g. "DVD+RW"
  int TypeCode;           // medium type code ordinal
  int64_t Sectors;        // capacity in 2048-byte sectors
  bool Writable;
  bool Rewritable;
  Family Kind;
  int BaseSpeedKBps;                 // 1x speed
  std::string_view WriteCapability;  // the drive capability that writes it; empty: none does
};

const MediumKind* FindMediumKind(std::string_view name);

}  // namespace qel
