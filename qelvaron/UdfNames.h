#pragma once
// Names in the UDF tree: a name holds at most 254 bytes of 8-bit or 127 code
// units of 16-bit characters. A longer one is cut (keeping its extension)
// and numbered where that is needed to stay unique in its folder, rather
// than cut silently into a name a sibling may already have.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

bool FitsUdf(std::u16string_view name);

// Fits a folder's names in place; returns the indexes of the names it changed.
std::vector<std::size_t> FitUdfNames(std::vector<std::u16string>& names);

}  // namespace qel
