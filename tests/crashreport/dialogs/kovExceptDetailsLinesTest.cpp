#include "crashreport/dialogs/kovExceptDetailsLines.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const char16_t* text;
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

}  // namespace
