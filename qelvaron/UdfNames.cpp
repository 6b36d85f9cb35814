#include "qelvaron/UdfNames.h"

#include <algorithm>
#include <unordered_set>

namespace qel {

namespace {

constexpr std::size_t kNarrowRoom = 254, kWideRoom = 127;
constexpr std::size_t kLongestExtension = 32;  // with its dot; a longer one is part of the name

std::size_t Room(std::u16string_view name) {
  bool narrow = std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x100; });
  return narrow ? kNarrowRoom : kWideRoom;
}

// Readers compare names without regard to the case of a-z, as the project tree does.
std::u16string Folded(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return folded;
}

// The first `count` code units, without half a surrogate pair at the end.
std::u16string_view Cut(std::u16string_view text, std::size_t count) {
  count = std::min(count, text.size());
  if (count > 0 && count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] < 0xDC00) --count;
  return text.substr(0, count);
}

// The name cut to fit with its extension kept and, from 1 on, the number before it.
std::u16string Shortened(std::u16string_view name, int number) {
  std::size_t dot = name.rfind(u'.');
  bool keepsExtension = dot != std::u16string_view::npos && dot > 0 && name.size() - dot <= kLongestExtension;
  std::u16string_view extension = keepsExtension ? name.substr(dot) : std::u16string_view();
  std::u16string_view stem = name.substr(0, name.size() - extension.size());
  std::u16string suffix;
  for (char c : number == 0 ? std::string() : std::to_string(number)) suffix += static_cast<char16_t>(c);
  std::size_t room = Room(name) - extension.size() - suffix.size();
  return std::u16string(Cut(stem, room)) + suffix + std::u16string(extension);
}

}  // namespace

bool FitsUdf(std::u16string_view name) { return name.size() <= Room(name); }

std::vector<std::size_t> FitUdfNames(std::vector<std::u16string>& names) {
  std::vector<std::size_t> changed;
  std::unordered_set<std::u16string> used;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (FitsUdf(names[i])) used.insert(Folded(names[i]));
    else changed.push_back(i);
  for (std::size_t i : changed) {
    std::u16string fitted;
    for (int number = 0; fitted.empty() || used.contains(Folded(fitted)); ++number)
      fitted = Shortened(names[i], number);
    used.insert(Folded(fitted));
    names[i] = std::move(fitted);
  }
  return changed;
}

}  // namespace qel
