#pragma once
// The numbered keys a stored section really has ("Name1", "Name7.ClassName"),
// so that a count read from a damaged store costs no more than the keys behind it.
#include <vector>

#include "platform/classes/IniFiles.h"

namespace vad_toolbar {

// The numbers n, First <= n <= Last, for which the section holds the key
// Prefix + n + Suffix (compared without regard to case), in ascending order.
std::vector<int> StoredKeyNumbers(TCustomIniFile& Store, const String& Section, const String& Prefix,
                                  const String& Suffix, int First, int Last);

}  // namespace vad_toolbar
