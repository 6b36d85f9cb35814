#include "toolbarbase/VadStoredKeys.h"

#include <algorithm>
#include <cstdint>

#include "platform/classes/StringLists.h"
#include "platform/rtl/StrUtils.h"

namespace vad_toolbar {

namespace {

// The decimal number Key holds between Prefix and Suffix; -1 for any other key.
int64_t NumberIn(const String& Key, const String& Prefix, const String& Suffix) {
  const size_t Digits = Key.size() - std::min(Key.size(), Prefix.size() + Suffix.size());
  if (Digits == 0 || Digits > 10 || !SameText(Key.substr(0, Prefix.size()), Prefix) ||
      !SameText(Key.substr(Key.size() - Suffix.size()), Suffix))
    return -1;
  int64_t N = 0;
  for (size_t I = Prefix.size(); I < Prefix.size() + Digits; ++I) {
    if (Key[I] < u'0' || Key[I] > u'9') return -1;
    N = N * 10 + (Key[I] - u'0');
  }
  return N;
}

}  // namespace

std::vector<int> StoredKeyNumbers(TCustomIniFile& Store, const String& Section, const String& Prefix,
                                  const String& Suffix, int First, int Last) {
  TStringList Keys;
  Store.ReadSection(Section, Keys);
  std::vector<int> Numbers;
  for (int I = 0; I < Keys.Count(); ++I) {
    const int64_t N = NumberIn(Keys.Strings(I), Prefix, Suffix);
    if (N >= First && N <= Last) Numbers.push_back(static_cast<int>(N));
  }
  std::sort(Numbers.begin(), Numbers.end());
  Numbers.erase(std::unique(Numbers.begin(), Numbers.end()), Numbers.end());
  return Numbers;
}

}  // namespace vad_toolbar
