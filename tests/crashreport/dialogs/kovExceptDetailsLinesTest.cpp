/*
 * Checks the steps that turn the plain text of a report section into a table. The text is first
 * split into lines given by start and length, and those lines are searched for columns of
 * separators that they share, which also blanks the separator characters within the text. The
 * column positions found are what the list items are cut at, while headers are read from a text of
 * their own. Each step is tested alone with short texts, and positions count from 1 throughout.
 */
#include "crashreport/dialogs/kovExceptDetailsLines.h"

#include <gtest/gtest.h>

#include "tests/crashreport/dialogs/DetailsTestText.h"

namespace {

struct SplitCase {
  const char16_t* text;
  // A length of -1 marks a title line, one that begins with >> and a blank. In the fourth case ab
  // starts at 1, the empty line at 5 after two break characters, the title at 7 and x at 13. A
  // break at the end adds an empty line, while an empty text has no lines.
  std::vector<std::pair<int32_t, int32_t>> lines;  // start, len
};

TEST(ExceptDetailsLinesTest, SplitReportLinesGivesStartsAndLengths) {
  const SplitCase cases[] = {
      {u"", {}},
      {u"abc", {{1, 3}}},
      {u"ab\r\ncde", {{1, 2}, {5, 3}}},
      {u"ab\r\n\r\n>> t\r\nx", {{1, 2}, {5, 0}, {7, -1}, {13, 1}}},
      {u"ab\r\n", {{1, 2}, {5, 0}}},
      {u">", {{1, 1}}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const SplitCase& c = cases[i];
    const TDALine lines = SplitReportLines(c.text);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const auto& l : lines) got.emplace_back(l.start, l.len);
    EXPECT_EQ(got, c.lines) << "case " << i;
  }
}

struct ColumnCase {
  const char* what;
  std::vector<String> lines;
  bool strict;
  // The separator's place in the line, from 1. In "EAX = 00401000" places 4 to 6 are separators,
  // and the last, 6, is the column.
  TDAInteger positions;
  std::vector<String> blanked;  // the lines afterwards; empty = unchanged
};

TEST(ExceptDetailsLinesTest, DetectTextColumnsFindsSharedSeparators) {
  const ColumnCase cases[] = {
      {"a run of separators gives its last position",
       {u"EAX = 00401000", u"EBX = 00000001", u"ECX = 0012FF88"},
       true,
       {6},
       {u"EAX   00401000", u"EBX   00000001", u"ECX   0012FF88"}},
      {"strict wants content next to the separator in two other lines", {u"ab cd", u"ef gh"}, true, {}, {}},
      {"loose takes it from one", {u"ab cd", u"ef gh"}, false, {3}, {}},
      {"a single line needs no support", {u"ab cd"}, true, {3}, {}},
      {"a line with another character breaks the column", {u"ab cd", u"efghi", u"jk lm"}, false, {}, {}},
      {"title and empty lines take no part", {u"ab cd", u">> the title", u"", u"ef gh", u"ij kl"}, true, {3}, {}},
      {"a colon counts with a blank after it",
       {u"ab: c", u"de: f", u"gh: i"},
       true,
       {4},
       {u"ab  c", u"de  f", u"gh  i"}},
      {"a colon without a blank is text", {u"ab:cd", u"ef:gh", u"ij:kl"}, false, {}, {}},
      {"bars become blanks", {u"a|b", u"c|d"}, false, {2}, {u"a b", u"c d"}},
      {"shorter lines do not block later columns", {u"abc def ghi", u"abc def", u"abc"}, false, {4, 8}, {}},
      {"strict: one supporting line of three is not enough", {u"abc def ghi", u"abc def", u"abc"}, true, {}, {}},
      {"the first and last offsets are no candidates", {u" ab ", u" cd "}, false, {}, {}},
      {"blanks before a blank give no support", {u"ab  cd", u"ef  gh", u"ij  kl"}, true, {4}, {}},
  };
  for (const ColumnCase& c : cases) {
    // The search changes this string in place. Blanking swaps one character for another and keeps
    // the length, so the starts and lengths passed along still fit.
    String text = Joined(c.lines);
    EXPECT_EQ(DetectTextColumns(text, SplitReportLines(text), c.strict), c.positions) << c.what;
    EXPECT_EQ(Narrow(text), Narrow(Joined(c.blanked.empty() ? c.lines : c.blanked))) << c.what;
  }
}

TEST(ExceptDetailsLinesTest, ColumnHeadersReadCaseAndAlignmentMarks) {
  TColumns columns;
  // The ^ mark comes first and asks for upper case, and a blank after it or at the start sets
  // format 1. Blanks inside a caption stay, and the bar at the end adds a fifth, empty column.
  SetColumnHeaders(columns, u"^handle|file name| version|^ rel.|");
  ASSERT_EQ(columns.size(), 5u);
  const std::vector<std::tuple<String, int32_t, bool>> expected = {
      {u"handle", 0, true}, {u"file name", 0, false}, {u"version", 1, false}, {u"rel.", 1, true}, {u"", 0, false}};
  for (size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(std::tie(columns[i].caption, columns[i].format, columns[i].upperCase),
              std::tie(std::get<0>(expected[i]), std::get<1>(expected[i]), std::get<2>(expected[i])))
        << i;
  }
}

TEST(ExceptDetailsLinesTest, ListItemsCutLinesAtPositionsBelowTheLastColumn) {
  TItems items;
  // Three columns need two cuts, so position 10 is ignored. The character at a cut gives way to a
  // tab: in "long line here" the g at 4 and the i at 7 go. Positions count in the untrimmed line,
  // where place 4 of the first one is the blank after ab.
  SetListItems(items, u" ab cd ef \t\r\nxy\r\n\r\nlong line here", {4, 7, 10}, 3);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(Narrow(items[0].captions), "ab\tcd\tef \t") << "a tab survives the trimming, only two cuts";
  EXPECT_EQ(Narrow(items[1].captions), "xy");
  EXPECT_EQ(Narrow(items[2].captions), "");
  EXPECT_EQ(Narrow(items[3].captions), "lon\t l\tne here");
}

}  // namespace
