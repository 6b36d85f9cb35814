/*
 * Recovers a table from plain report text. SplitReportLines records where the lines lie,
 * DetectTextColumns uses those records to find separators shared by the lines, and SetListItems
 * puts tabs at such positions to make rows. Detection blanks separators in the text itself but
 * keeps its length, so line records and positions stay valid afterwards. SetColumnHeaders and
 * SetListItems append to the lists they are given and do not clear them.
 */
#include "crashreport/dialogs/kovExceptDetailsLines.h"

#include <algorithm>

#include "crashreport/foundation/kovStrings.h"

namespace {

bool IsTitleAt(const String& text, size_t start) {
  return start + 1 < text.size() && text[start] == u'>' && text[start + 1] == u'>';
}

// The tab is spared because it separates cells: trimming one at the start of a row would shift the
// other cells to the left.
bool IsLineEndChar(char16_t c) { return c <= 32 && c != u'\t'; }

// The longest line's index (the first of the greatest length).
size_t LongestLine(const TDALine& lines) {
  size_t longest = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].len > lines[longest].len) longest = i;
  }
  return longest;
}

// The line's start counts from 1 and offset from 0. Nothing is checked here, so callers first make
// sure that offset is below the line's len.
char16_t CharAt(const String& text, const TLine& line, int32_t offset) {
  return text[static_cast<size_t>(line.start - 1 + offset)];
}

bool IsCandidateChar(const String& text, const TLine& line, int32_t k) {
  const char16_t c = CharAt(text, line, k);
  if (c == u' ' || c == u'=' || c == u'|') return true;
  // A colon counts only before a blank, so a time such as 12:30 is not cut apart.
  return c == u':' && k + 1 < line.len && CharAt(text, line, k + 1) == u' ';
}

// -1 when some line breaks the column at offset k, else the number of lines
// with content right at the separator.
int32_t ColumnSupport(const String& text, const TDALine& lines, size_t longest, int32_t k) {
  const char16_t c = CharAt(text, lines[longest], k);
  int32_t supported = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TLine& line = lines[i];
    // Lines too short to reach k have no say, which includes titles with their len of -1.
    if (i == longest || line.len <= k) continue;
    if (CharAt(text, line, k) != c) return -1;
    // A blank followed by another blank is mere padding and gives no support, though it does not
    // rule the column out either.
    if (c != u' ' || (k + 1 < line.len && CharAt(text, line, k + 1) != u' ')) ++supported;
  }
  return supported;
}

void BlankColumn(String& text, const TDALine& lines, int32_t k) {
  for (const TLine& line : lines) {
    if (line.len > k) text[static_cast<size_t>(line.start - 1 + k)] = u' ';
  }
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
    // Skips the carriage return and the line feed expected after it: "ab" and "cd" on two lines
    // give the records {1, 2} and {5, 2}. Text that ends with a line break gets an empty last
    // line.
    start = cr + 2;
  }
  return lines;
}

TDAInteger DetectTextColumns(String& text, const TDALine& lines, bool strict) {
  TDAInteger positions;
  if (lines.empty()) return positions;
  const size_t longest = LongestLine(lines);
  const TLine& line = lines[longest];
  const auto filled = std::count_if(lines.begin(), lines.end(), [](const TLine& l) { return l.len > 0; });
  int32_t lastTaken = -2;
  // The bounds keep a separator from being the first or last character of the longest line. If
  // there are only titles, len is -1 and the loop does not run.
  for (int32_t k = 1; k <= line.len - 2; ++k) {
    if (!IsCandidateChar(text, line, k)) continue;
    const int32_t supported = ColumnSupport(text, lines, longest, k);
    // Strict detection needs two supporting lines besides the longest, but a single filled line is
    // exempt, as no other line could support it.
    if (supported < 0 || (strict && filled != 1 && supported <= 1)) continue;
    BlankColumn(text, lines, k);
    // Neighbouring separators merge into one, and the last position wins: a lone line "name = x"
    // has them at 5, 6 and 7 and yields just 7.
    if (lastTaken == k - 1) positions.back() = k + 1;
    else positions.push_back(k + 1);
    lastTaken = k;
  }
  return positions;
}

String TrimLineEnds(const String& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsLineEndChar(text[first])) ++first;
  while (last > first && IsLineEndChar(text[last - 1])) --last;
  return text.substr(first, last - first);
}

String TrimBlanks(const String& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && text[first] <= 32) ++first;
  while (last > first && text[last - 1] <= 32) --last;
  return text.substr(first, last - first);
}

bool StartsWithNoCase(const String& text, size_t at, std::u16string_view prefix) {
  // Only the text is lowered, so a prefix containing capitals would not match. The length test
  // comes first and keeps substr within the text.
  return text.size() >= at + prefix.size() && LowerTextW(text.substr(at, prefix.size())) == prefix;
}

String LineText(const String& text, const TLine& line) {
  const size_t start = static_cast<size_t>(line.start - 1);
  // The end is searched for again instead of taken from len, which is -1 for titles.
  const size_t end = std::min(text.find(u'\r', start), text.size());
  return text.substr(start, end - start);
}

std::vector<String> ReportLines(const String& text) {
  std::vector<String> lines;
  for (const TLine& line : SplitReportLines(text)) lines.push_back(LineText(text, line));
  return lines;
}

void SetColumnHeaders(TColumns& columns, const String& text) {
  size_t start = 0;
  for (;;) {
    const size_t bar = std::min(text.find(u'|', start), text.size());
    TColumn column;
    column.caption = text.substr(start, bar - start);
    // The marks are read in this order: "^ Size" gives upper case, right alignment and "Size",
    // while a blank before "^" leaves the "^" in the caption.
    if (!column.caption.empty() && column.caption[0] == u'^') {
      column.upperCase = true;
      column.caption.erase(0, 1);
    }
    if (!column.caption.empty() && column.caption[0] == u' ') {
      column.format = 1;
      column.caption.erase(0, 1);
    }
    columns.push_back(column);
    if (bar == text.size()) break;
    start = bar + 1;
  }
}

void SetListItems(TItems& items, const String& text, const TDAInteger& positions, size_t columnCount) {
  for (String line : ReportLines(text)) {
    for (size_t j = 0; j + 1 < columnCount && j < positions.size(); ++j) {
      const size_t p = static_cast<size_t>(positions[j]);
      // One character is replaced by one tab, so the later positions still fit the line. Lines
      // that end before a position are left as they are there.
      if (p >= 1 && p <= line.size()) line[p - 1] = u'\t';
    }
    items.push_back({TrimLineEnds(line), 0, false});
  }
}
