/*
 * Lists the numbers found in a section's key names by reading the names once and parsing each, so
 * the work depends on the keys present and not on the width of the range asked for.
 */
#include "toolbarbase/VadStoredKeys.h"

#include <algorithm>
#include <cstdint>

#include "platform/classes/StringLists.h"
#include "platform/rtl/StrUtils.h"

namespace vad_toolbar {

namespace {

// The decimal number `key` holds between `prefix` and `suffix`; -1 for any other key.
int64_t NumberIn(const String& key, const String& prefix, const String& suffix) {
  // The min keeps the unsigned subtraction from wrapping when the key is shorter than prefix and
  // suffix together. "Name7.ClassName" with "Name" and ".ClassName" leaves 15 - 14 = 1 digit.
  const size_t digits = key.size() - std::min(key.size(), prefix.size() + suffix.size());
  if (digits == 0 || digits > 10 || !SameText(key.substr(0, prefix.size()), prefix) ||
      !SameText(key.substr(key.size() - suffix.size()), suffix))
    return -1;
  int64_t n = 0;
  for (size_t i = prefix.size(); i < prefix.size() + digits; ++i) {
    if (key[i] < u'0' || key[i] > u'9') return -1;
    n = n * 10 + (key[i] - u'0');
  }
  return n;
}

}  // namespace

std::vector<int> StoredKeyNumbers(TCustomIniFile& store, const String& section, const String& prefix,
                                  const String& suffix, int first, int last) {
  TStringList keys;
  store.ReadSection(section, keys);
  std::vector<int> numbers;
  for (int i = 0; i < keys.Count(); ++i) {
    const int64_t n = NumberIn(keys.Strings(i), prefix, suffix);
    // `first` must not be negative, or the -1 of a foreign key could pass. Comparing in 64 bits
    // lets a ten-digit number fail the test before the cast.
    if (n >= first && n <= last) numbers.push_back(static_cast<int>(n));
  }
  std::sort(numbers.begin(), numbers.end());
  // "Name7" and "Name07" both give 7; unique drops only neighbours, hence the sort before it.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace vad_toolbar
