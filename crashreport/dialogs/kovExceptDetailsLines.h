#pragma once
// Fixed-layout report text turned back into lines and columns for the details
// views: line records, separator columns and tab-separated cells.
#include <cstdint>
#include <vector>

#include "crashreport/foundation/kovTypes.h"
#include "platform/rtl/RtlTypes.h"

struct TLine {
  int32_t start;  // 1-based position of the first character
  int32_t len;    // -1 for a title line (">>")
};
using TDALine = std::vector<TLine>;

struct TColumn {
  String caption;
  int32_t format = 0;  // 0 left, 1 right
  bool upperCase = false;
};
using TColumns = std::vector<TColumn>;

struct TItem {
  String captions;          // cells separated by tabs
  uint32_t forceColor = 0;  // blue-green-red; 0 = the striped background
  bool title = false;
};
using TItems = std::vector<TItem>;

constexpr char16_t kNoBreakSpace = 160;

TDALine SplitReportLines(const String& text);
// Positions (1-based) at which every line has the same separator; the separators
// found become blanks in text. Strict detection wants separators with content
// next to them in more than one other line.
TDAInteger DetectTextColumns(String& text, const TDALine& lines, bool strict);
// Characters 0 to 32 other than the tab removed at both ends.
String TrimLineEnds(const String& text);
// Characters 0 to 32 removed at both ends.
String TrimBlanks(const String& text);
// The text at offset at begins with prefix (given in lower case), letter case ignored.
bool StartsWithNoCase(const String& text, size_t at, std::u16string_view prefix);
// The line's text without its line feed, for a record of SplitReportLines.
String LineText(const String& text, const TLine& line);
// The carriage-return-separated lines of text, without their line feeds.
std::vector<String> ReportLines(const String& text);
// "|"-separated captions: "^" asks for upper case, a leading blank for right alignment.
void SetColumnHeaders(TColumns& columns, const String& text);
// One row per line; the character at each position below the last column becomes a tab.
void SetListItems(TItems& items, const String& text, const TDAInteger& positions, size_t columnCount);
