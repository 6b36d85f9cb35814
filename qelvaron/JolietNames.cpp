/*
 * Cuts a name by code points, then replaces refused characters one for one, so replacing never
 * changes a length; the UTF-16 conversions let a character beyond U+FFFF count once.
 */
#include "qelvaron/JolietNames.h"

#include <algorithm>

namespace qel {

namespace {

constexpr std::size_t kMostChars = 103;
constexpr std::size_t kCutExtension = 3;

char32_t Allowed(char32_t c) {
  constexpr std::u32string_view kRefused = U"*/:;?\\";
  return c < U' ' || kRefused.find(c) != std::u32string_view::npos ? U'_' : c;
}

std::u32string AllowedPart(std::u32string_view part) {
  std::u32string allowed(part);
  std::transform(allowed.begin(), allowed.end(), allowed.begin(), Allowed);
  return allowed;
}

}  // namespace

std::u32string JolietForm(std::u32string_view name, bool isFolder) {
  const std::size_t dot = name.rfind(U'.');
  // A trailing dot starts no extension, so it counts towards the 103.
  if (isFolder || dot == std::u32string_view::npos || dot + 1 == name.size())
    return AllowedPart(name.substr(0, kMostChars));
  const std::size_t stem = dot, extension = name.size() - dot - 1;
  // The dot is outside the limit, so a file name of 104 characters still stays whole.
  const bool cut = name.size() > kMostChars + 1;
  std::size_t keptExtension = extension;
  // A short stem leaves its spare room to the extension: 98 and 10 characters become 98 and 5,
  // while 110 and 10 become 100 and 3.
  if (cut && extension > kCutExtension)
    keptExtension = stem < kMostChars - kCutExtension ? kMostChars - stem : kCutExtension;
  const std::size_t keptStem = cut ? kMostChars - keptExtension : stem;
  return AllowedPart(name.substr(0, keptStem)) + U'.' + AllowedPart(name.substr(dot + 1, keptExtension));
}

std::u32string CodePoints(std::u16string_view text) {
  std::u32string points;
  points.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // An unpaired surrogate is kept as its own value, which FromCodePoints writes back as the same
    // single unit.
    const bool pair =
        unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    if (!pair) {
      points.push_back(unit);
      continue;
    }
    points.push_back(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
    ++i;
  }
  return points;
}

std::u16string FromCodePoints(std::u32string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (char32_t point : text) {
    if (point < 0x10000) {
      units.push_back(static_cast<char16_t>(point));
      continue;
    }
    units.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
    units.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
  }
  return units;
}

}  // namespace qel
