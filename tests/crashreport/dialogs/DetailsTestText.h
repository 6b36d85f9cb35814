#pragma once
// Small helpers the details-view tests share: lines joined as a report joins
// them, and a row's cells as the list shows them.
#include <string>
#include <vector>

#include "platform/rtl/RtlTypes.h"

inline String Joined(const std::vector<String>& lines) {
  String text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? u"\r\n" : u"") + lines[i];
  return text;
}

inline std::vector<String> Cells(const String& captions) {
  std::vector<String> cells;
  size_t start = 0;
  for (;;) {
    const size_t tab = std::min(captions.find(u'\t', start), captions.size());
    String cell = captions.substr(start, tab - start);
    const size_t first = cell.find_first_not_of(u' ');
    cells.push_back(first == String::npos ? String() : cell.substr(first, cell.find_last_not_of(u' ') + 1 - first));
    if (tab == captions.size()) break;
    start = tab + 1;
  }
  return cells;
}

inline std::string Narrow(const String& text) {
  std::string narrow;
  for (char16_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
  return narrow;
}
