/*
 * Pins down the string helpers by input and expected result: trimming, one-based positions,
 * replacement, case folding and quoting. Two families of case rules run side by side: the plain
 * functions fold ASCII letters, the Ansi ones accented letters too. The comparison table is also
 * checked against the lower-case copies, so ordering, equality and folding have to agree.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <tuple>

#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

TEST(StrUtils, TrimRemovesBlanksAndControlCharacters) {
  EXPECT_EQ(Trim(u" \t\r\na b\x01 "), u"a b");
  EXPECT_EQ(TrimLeft(u"  x "), u"x ");
  EXPECT_EQ(TrimRight(u"  x \n"), u"  x");
  // U+00A0, the no-break space, is not trimmed, though the ordinary spaces around it are.
  EXPECT_EQ(Trim(u" \u00a0 "), u"\u00a0");
  EXPECT_EQ(Trim(u"   "), u"");
}

TEST(StrUtils, PositionsAreOneBasedAndClipped) {
  EXPECT_EQ(Pos(u"b", u"abcb"), 2);
  // The third argument is where the search starts, but the result still counts from the start of
  // the string: 4, not 2.
  EXPECT_EQ(Pos(u"b", u"abcb", 3), 4);
  EXPECT_EQ(Pos(u"z", u"abc"), 0);
  EXPECT_EQ(Pos(u"", u"abc"), 0);
  EXPECT_EQ(Pos(u"a", u"abc", 9), 0);
  EXPECT_EQ(Copy(u"abcdef", 2, 3), u"bcd");
  // A start of 0 counts as 1, and the count is not shortened for it.
  EXPECT_EQ(Copy(u"abcdef", 0, 2), u"ab");
  EXPECT_EQ(Copy(u"abcdef", 5, 100), u"ef");
  EXPECT_EQ(Copy(u"abcdef", 7, 1), u"");
  EXPECT_EQ(LeftStr(u"abc", 5), u"abc");
  EXPECT_EQ(RightStr(u"abc", 2), u"bc");
}

TEST(StrUtils, StringReplace) {
  EXPECT_EQ(StringReplace(u"a-b-c", u"-", u"+", {}), u"a+b-c");
  EXPECT_EQ(StringReplace(u"a-b-c", u"-", u"--", {rfReplaceAll}), u"a--b--c");
  // Ignoring case covers accented letters here, so both pairs match and each becomes one
  // underscore.
  EXPECT_EQ(StringReplace(u"X\u00c9x\u00e9", u"x\u00e9", u"_", {rfReplaceAll, rfIgnoreCase}), u"__");
  EXPECT_EQ(StringReplace(u"abc", u"", u"z", {rfReplaceAll}), u"abc");
}

TEST(StrUtils, CaseFoldingAsciiVersusUnicode) {
  EXPECT_EQ(UpperCase(u"abc\u00e9\u0159"), u"ABC\u00e9\u0159");
  // The sharp s stays as it is, since its usual capital form is two letters.
  EXPECT_EQ(AnsiUpperCase(u"abc\u00e9\u0159\u00df"), u"ABC\u00c9\u0158\u00df");
  EXPECT_EQ(AnsiLowerCase(u"\u010c\u00c9Z"), u"\u010d\u00e9z");
  EXPECT_TRUE(SameText(u"Hello", u"hELLO"));
  EXPECT_FALSE(SameText(u"\u00e9", u"\u00c9"));
  EXPECT_TRUE(AnsiSameText(u"\u00e9", u"\u00c9"));
  EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
  EXPECT_GT(CompareText(u"b", u"A"), 0);
  EXPECT_EQ(AnsiCompareText(u"\u0158e", u"\u0159E"), 0);
  EXPECT_TRUE(StartsText(u"TVAD", u"TVadButton"));
  EXPECT_TRUE(EndsText(u".INI", u"a.ini"));
}

// Ordered as their lower-case forms are: '_' before letters, accented letters after ASCII ones.
TEST(StrUtils, AnsiCompareTextOrdersByTheLowerCaseForms) {
  // The last row shows that UTF-16 units are compared, not code points: U+1F600 begins with the
  // unit D83D, which is below FFFD.
  const std::tuple<const char16_t*, const char16_t*, int> cases[] = {
      {u"", u"", 0},
      {u"", u"a", -1},
      {u"ABC", u"abc", 0},
      {u"\u017dlut\u00fd", u"\u017eLUT\u00dd", 0},
      {u"abc", u"ABCD", -1},
      {u"abd", u"ABC", 1},
      {u"_x", u"Ax", -1},
      {u"\u00c9", u"z", 1},
      {u"\u0158", u"\u0160", -1},
      {u"a\U0001F600", u"A\U0001F600", 0},
      {u"\U0001F600", u"\uFFFD", -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& [a, b, expected] = cases[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(AnsiCompareText(a, b), expected);
    EXPECT_EQ(AnsiCompareText(b, a), -expected);
    EXPECT_EQ(AnsiSameText(a, b), expected == 0);
    const int copies = AnsiLowerCase(a).compare(AnsiLowerCase(b));
    // Reduces the result of compare, whose size is unspecified, to -1, 0 or 1.
    EXPECT_EQ(AnsiCompareText(a, b), (copies > 0) - (copies < 0)) << "as the lower-case copies compare";
  }
}

TEST(StrUtils, QuotingRoundTrips) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"", u"''"},
      {u"abc", u"'abc'"},
      {u"it's", u"'it''s'"},
      {u"''", u"''''''"},
  };
  for (const auto& [plain, quoted] : cases) {
    EXPECT_EQ(QuotedStr(plain), quoted);
    EXPECT_EQ(AnsiDequotedStr(quoted, u'\''), plain);
  }
  EXPECT_EQ(AnsiDequotedStr(u"abc", u'\''), u"abc");
  // Text after the closing quote is dropped, while a string with no closing quote comes back
  // unchanged, opening quote included.
  EXPECT_EQ(AnsiDequotedStr(u"'ab'cd", u'\''), u"ab");
  EXPECT_EQ(AnsiDequotedStr(u"'open", u'\''), u"'open");
  EXPECT_EQ(AnsiDequotedStr(u"\"a\"\"b\"", u'"'), u"a\"b");
}

}  // namespace
