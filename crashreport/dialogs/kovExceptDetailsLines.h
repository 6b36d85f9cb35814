#pragma once
// Fixed-layout report text turned back into lines and columns for the details
// views: line records, separator columns and tab-separated cells.
#include <cstdint>
#include <vector>

#include "platform/rtl/RtlTypes.h"

struct TLine {
  int32_t start;  // 1-based position of the first character
  int32_t len;    // -1 for a title line (">>")
};
using TDALine = std::vector<TLine>;

TDALine SplitReportLines(const String& text);
