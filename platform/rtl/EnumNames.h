#pragma once
// A compile-time check that a list of value names covers its enumeration:
// KES_ENUM (platform/classes/TypInfo.h) states it beside every name list, so a
// value added to an enumeration but not to its names stops the build instead
// of being stored as an empty name.
#include <cstddef>
#include <string_view>
#include <utility>

namespace enum_names_detail {

// The compiler's own spelling of an enumeration value: its name when the value
// has one, otherwise a cast such as "(TKind)4".
template <auto Value>
constexpr std::string_view Spelling() {
  constexpr std::string_view function = __PRETTY_FUNCTION__;
  constexpr std::size_t start = function.find("Value = ") + 8;
  return function.substr(start, function.find_first_of(";]", start) - start);
}

template <class E, std::size_t Ordinal>
constexpr bool IsNamed() {
  return !Spelling<static_cast<E>(Ordinal)>().starts_with('(');
}

// The value just past the names may only be the enumeration's count of values,
// named "...Total" as the flat interfaces name theirs.
template <class E, std::size_t Ordinal>
constexpr bool IsPastTheEnd() {
  return !IsNamed<E, Ordinal>() || Spelling<static_cast<E>(Ordinal)>().ends_with("Total");
}

template <class E, std::size_t... Ordinals>
constexpr bool AllNamed(std::index_sequence<Ordinals...>) {
  return (IsNamed<E, Ordinals>() && ...);
}

}  // namespace enum_names_detail

// True when E's values are exactly the ordinals 0 to Count - 1, one per name
// (besides a count of values just past them).
template <class E, std::size_t Count>
constexpr bool EnumNamesCover(const char16_t* const (&)[Count]) {
  using namespace enum_names_detail;
  return AllNamed<E>(std::make_index_sequence<Count>()) && IsPastTheEnd<E, Count>();
}
