#include "crashreport/dialogs/kovExceptDetailsLines.h"

namespace {

bool IsTitleAt(const String& text, size_t start) {
  return start + 1 < text.size() && text[start] == u'>' && text[start + 1] == u'>';
}

}  // namespace

TDALine SplitReportLines(const String& text) {
  TDALine lines;
  if (text.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t cr = text.find(u'\r', start);
    const size_t end = cr == String::npos ? text.size() : cr;
    const int32_t len = IsTitleAt(text, start) ? -1 : static_cast<int32_t>(end - start);
    lines.push_back({static_cast<int32_t>(start + 1), len});
    if (cr == String::npos) break;
    start = cr + 2;
  }
  return lines;
}
