#pragma once
// The bug report as one text: the header lines with their names aligned,
// then each section under its title, lines joined by CR LF.
#include <utility>
#include <vector>

#include "platform/rtl/RtlTypes.h"

using TReportPairs = std::vector<std::pair<String, String>>;

String RenderBugReport(const TReportPairs& header, const TReportPairs& sections);
// "1 day 2 hours ", "1 minute 1 second ", "" for 0 seconds.
String DurationText(int64_t seconds);
