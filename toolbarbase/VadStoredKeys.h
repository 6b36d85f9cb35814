#pragma once
// The numbered keys a stored section really has ("Name1", "Name7.ClassName"),
// so that a count read from a damaged store costs no more than the keys behind it.
#include <vector>

#include "platform/classes/IniFiles.h"

namespace vad_toolbar {

// The numbers n, `first` <= n <= `last`, for which the section holds the key
// `prefix` + n + `suffix` (compared without regard to case), in ascending order.
std::vector<int> StoredKeyNumbers(TCustomIniFile& store, const String& section, const String& prefix,
                                  const String& suffix, int first, int last);

}  // namespace vad_toolbar
