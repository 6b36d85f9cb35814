#pragma once
// The 83 drive capability answers and the code pairs through which a caller asks for each.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qel {

struct CapabilityCode {
  std::string_view Name;
  uint32_t First;
  uint32_t Second;
};

inline constexpr std::size_t kCapabilityCount = 83;

const std::array<CapabilityCode, kCapabilityCount>& CapabilityTable();

// Index into CapabilityTable of the capability asked for by a code pair.
std::optional<std::size_t> FindCapability(uint32_t first, uint32_t second);
std::optional<std::size_t> FindCapability(std::string_view name);

}  // namespace qel
