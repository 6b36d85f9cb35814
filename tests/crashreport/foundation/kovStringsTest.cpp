/*
 * Pins down the string, number, encoding and path helpers, mostly through small tables of input
 * and expected result. Many helpers come in a byte version ending in A and a wide version ending
 * in W, and the cases are spread over both. Positions count from 1 and a search that fails gives
 * 0, except in the buffer scan, which counts from 0 and gives -1. Some cases switch a process-wide
 * Win9x flag to reach a second implementation, so that flag has to be restored afterwards.
 */
#include <gtest/gtest.h>

#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTypes.h"

namespace {

// Switches the family for one block, also when the test leaves early. It ends by setting false
// instead of the former value, so scopes must not be nested.
struct Win9xScope {
  explicit Win9xScope(bool on) { SetWin9xFamily(on); }
  ~Win9xScope() { SetWin9xFamily(false); }
};

TEST(KovStrings, TrimAndRanges) {
  EXPECT_EQ(BlanksTrimmedA("\t a b \r\n"), "a b");
  // Control characters are trimmed like blanks.
  EXPECT_EQ(BlanksTrimmedW(u" \x01 "), u"");
  // A start of 0 is taken as 1 without shortening the count: two characters go, not one.
  EXPECT_EQ(WithoutRangeA("abcdef", 0, 2), "cdef");
  // A count past the end is cut to what is there, so only "ef" goes.
  EXPECT_EQ(WithoutRangeA("abcdef", 5, 99), "abcd");
  EXPECT_EQ(WithoutRangeW(u"abc", 4, 1), u"abc");
  String kept = u"abcdef";
  KeepRangeW(kept, 2, 3);
  EXPECT_EQ(kept, u"bcd");
  AnsiString none = "abc";
  // Keeping a range that begins behind the end leaves nothing, whereas removing such a range
  // changes nothing.
  KeepRangeA(none, 9, 1);
  EXPECT_EQ(none, "");
  EXPECT_EQ(TailTextW(u"abc", 2), u"bc");
  // Shows that the number is a length counted from the end and not a start position; too long a
  // length gives the whole text.
  EXPECT_EQ(TailTextW(u"abc", 9), u"abc");
}

// A start greater than the end searches backwards, and the result is still where the match begins:
// "cb" in "abcb" gives 3. A start of 0 finds nothing, while INT32_MIN is clipped to the text. The
// extreme bounds matter because a plain difference such as 4 - INT32_MIN overflows.
TEST(KovStrings, SearchDirectionsAndClipping) {
  struct Case {
    const char* sub;
    const char* text;
    int32_t start, end, expected;
  } cases[] = {
      {"b", "abcb", 4, 1, 4},           {"b", "abcb", 3, 1, 2},        {"b", "abcb", 0, 9, 0},
      {"b", "abcb", 1, kMaxPos, 2},     {"cb", "abcb", kMaxPos, 1, 3}, {"x", "abcb", 1, kMaxPos, 0},
      {"abcbz", "abcb", 1, kMaxPos, 0}, {"", "abc", 1, kMaxPos, 0},    {"b", "abcb", 4, INT32_MIN, 4},
      {"b", "abcb", INT32_MIN, 3, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SearchStrA(c.sub, c.text, c.start, c.end), c.expected) << c.sub << " in " << c.text;
  EXPECT_EQ(SearchTextW(u"B\u00C4", u"ab\u00E4", 1, kMaxPos), 2);
  EXPECT_EQ(ScanBufA("c", "abc", 0, kMaxPos, 0, false, 0), 2);  // zero-terminated lengths
  // A null search text counts as not found.
  EXPECT_EQ(ScanBufA(nullptr, "abc", 1, kMaxPos, 0, false, 3), -1);
}

// With resume set, the search looks at replaced text again. Five blanks with two replaced by one
// shrink to a single blank; without it, two pairs and the odd blank leave three.
TEST(KovStrings, ReplaceEvery) {
  struct Case {
    const char16_t *text, *searched, *replacement;
    bool resume;
    const char16_t* expected;
  } cases[] = {
      {u"aXa", u"a", u"bb", false, u"bbXbb"},
      {u"a     b", u"  ", u" ", true, u"a b"},
      {u"a     b", u"  ", u" ", false, u"a   b"},
      {u"aaa", u"a", u"", false, u""},
      {u"xAx", u"a", u"b", false, u"xAx"},
      // would find itself again for ever when resumed inside
      {u"ab", u"a", u"a", true, u"ab"},
      {u"ab", u"a", u"aa", true, u"aab"},
  };
  for (const Case& c : cases) {
    String text = c.text;
    ReplaceEveryW(text, c.searched, c.replacement, c.resume);
    EXPECT_EQ(text, c.expected);
  }
  String text = u"xAx";
  EXPECT_TRUE(ReplaceEveryNoCaseW(text, u"a", u"bb"));
  EXPECT_EQ(text, u"xbbx");
  // Ignoring case, a replacement that differs only in case would be found again for ever.
  const Case noCase[] = {{u"xAx", u"A", u"a", true, u"xax"},
                         {u"xAAx", u"AA", u"aaa", true, u"xaaax"},
                         {u"x  x", u"  ", u" ", true, u"x x"}};
  // Cuts each character to one byte, which is enough because the table holds only ASCII.
  auto narrow = [](const String& wide) { return AnsiString(wide.begin(), wide.end()); };
  for (const Case& c : noCase) {
    String wide = c.text;
    EXPECT_TRUE(ReplaceEveryNoCaseW(wide, c.searched, c.replacement, c.resume));
    EXPECT_EQ(wide, c.expected);
    AnsiString bytes = narrow(c.text);
    EXPECT_TRUE(ReplaceEveryNoCaseA(bytes, narrow(c.searched), narrow(c.replacement), c.resume));
    EXPECT_EQ(bytes, narrow(c.expected));
  }
  AnsiString none = "abc";
  // The result tells whether anything was replaced.
  EXPECT_FALSE(ReplaceEveryA(none, "z", "y"));
  String blanks = u"a::b::c";
  EXPECT_TRUE(RemoveSubStrW(blanks, u"::"));
  EXPECT_EQ(blanks, u"abc");
}

// Case mapping goes beyond ASCII only for some characters: \xE4 changes to \xC4, but \xE9 stays.
TEST(KovStrings, CaseHandling) {
  EXPECT_EQ(UpperTextA("ab\xE4\xE9z"), "AB\xC4\xE9Z");
  EXPECT_EQ(LowerTextW(u"AB\u00C4\u00C9\u0160"), u"ab\u00E4\u00C9\u0160");
  EXPECT_EQ(LowerCharW(u'\u0160'), u'\u0160');
  // Code unit 0x8A is mapped just as byte 0x8A is in code page 1252, while the real letter U+0160
  // is left alone.
  EXPECT_EQ(LowerCharW(u'\u008A'), u'\u009A');
  EXPECT_TRUE(EqualsNoCaseW(u"\u00C4x", u"\u00E4X"));
  EXPECT_FALSE(EqualsNoCaseW(u"\u0160", u"\u0161"));
  EXPECT_TRUE(EqualsNoCaseA("\x8A", "\x9A"));
  EXPECT_FALSE(EqualsNoCaseA("ab", "abc"));
  EXPECT_LT(CompareNoCaseW(u"ABC", u"abd"), 0);
  // When one text is the beginning of the other, the longer one is greater.
  EXPECT_GT(CompareNoCaseW(u"abc", u"AB"), 0);
  EXPECT_EQ(CompareNoCaseW(u"Abc", u"aBC"), 0);
  EXPECT_TRUE(BeginsWithNoCaseW(u"AB", u"abc"));
  // The prefix is the first argument, so a prefix longer than the text fails.
  EXPECT_FALSE(BeginsWithW(u"abcd", u"abc"));
  // An empty prefix matches, although searching for an empty text finds nothing.
  EXPECT_TRUE(BeginsWithA("", "abc"));
}

TEST(KovStrings, CharSets) {
  const TCharSet digits{'0', '1', '2'};
  EXPECT_EQ(FindInCharSetW(digits, u"ab1c2", 1, kMaxPos), 3);
  EXPECT_EQ(FindInCharSetW(digits, u"ab1c2", kMaxPos, 1), 5);
  EXPECT_EQ(FindInCharSetA(digits, "", 1, kMaxPos), 0);
  // The low byte of U+0130 is 0x30, the digit 0; cutting the character to a byte would wrongly
  // accept it.
  EXPECT_EQ(FindNotInCharSetW(digits, u"01\u0130", 1, kMaxPos), 3);
  String text = u"a1b2";
  EXPECT_TRUE(RemoveCharSetW(text, digits));
  EXPECT_EQ(text, u"ab");
  EXPECT_FALSE(RemoveCharW(text, u'z'));
}

// A positive width pads on the left, a negative one on the right, and longer text is never cut.
// Zeros go behind a minus sign, blanks before it.
TEST(KovStrings, PaddingAndDigits) {
  EXPECT_EQ(PadTextA("7", 3, '0'), "007");
  EXPECT_EQ(PadTextA("7", -3, ' '), "7  ");
  EXPECT_EQ(PadTextA("-7", 3, '0'), "-07");
  EXPECT_EQ(PadTextW(u"-7", 3, u' '), u" -7");
  EXPECT_EQ(PadTextA("long", 2, '0'), "long");
  // An x counts as digit 0: 1 * 100 + 0 * 10 + 2.
  EXPECT_EQ(DigitsToIntA(false, "1x2", 3), 102);
  EXPECT_EQ(DigitsToIntA(true, "-ff", 3), -255);
  // The letter a counts as 10 even in decimal: 1 * 10 + 10.
  EXPECT_EQ(DigitsToIntW(false, u"1a", 2), 20);
  EXPECT_EQ(DigitsToIntA(false, nullptr, 3), 0);
  // Ten f digits overflow; the low 32 bits are all set, which is -1.
  EXPECT_EQ(DigitsToIntA(true, "ffffffffff", 10), -1);  // wraps, never traps
}

TEST(KovStrings, DelimitedLists) {
  // Blanks around items and empty items go, but the blank before the semicolon stays because it
  // lies inside an item.
  String list = u" a , , b ;";
  TidyListW(list, u',');
  EXPECT_EQ(list, u"a,b ;");
  String onlyStrip = u" ,, ";
  TidyListW(onlyStrip, u',');
  EXPECT_EQ(onlyStrip, u"");
  EXPECT_EQ(PartOfW(u"a|b|c", 2, u'|'), u"b");
  EXPECT_EQ(PartOfW(u"a|b|c", 3, u'|'), u"c");
  EXPECT_EQ(PartOfW(u"a|b|c", 4, u'|'), u"");
  EXPECT_EQ(PartOfA("abc", 0, '|'), "");
  EXPECT_EQ(PartCountW(u"", u'|'), 0);
  // A lone delimiter separates two empty parts, while an empty text has none.
  EXPECT_EQ(PartCountW(u"|", u'|'), 2);
  EXPECT_FALSE(HasListItemW(u"modules|processes", u"process", u'|'));
  EXPECT_TRUE(HasListItemW(u"modules|processes", u"processes", u'|'));
  // The first hit is only the beginning of a longer item, so the search has to go on to the next.
  EXPECT_TRUE(HasListItemW(u"processesx|processes", u"processes", u'|'));
  EXPECT_TRUE(HasListItemNoCaseW(u"Modules|X", u"modules", u'|'));
  EXPECT_FALSE(HasListItemW(u"a", u"", u'|'));
}

// Decimal width includes the sign, but hex width counts digits without the $: 6 gives "$00001f".
// Blanks go before the $, other fill characters behind it. The minimum values are listed because
// their negation does not fit the type.
TEST(KovNumbers, DecimalAndHex) {
  struct Case {
    AnsiString actual, expected;
  } cases[] = {
      {FmtDecIntA(-5, 4, '0'), "-005"},
      {FmtDecIntA(-5, -4, ' '), "-5  "},
      {FmtDecIntA(INT32_MIN), "-2147483648"},
      {FmtDecCardA(0xFFFFFFFF), "4294967295"},
      {FmtDecInt64A(-1), "-1"},
      {FmtDecInt64A(INT64_MIN), "-9223372036854775808"},
      {FmtHexInt64A(0x100000000ull), "$100000000"},
      {FmtHexCardA(0), "$0"},
      {FmtHexCardA(0x1F, 6, ' '), "    $1f"},
      {FmtHexCardA(0x1F, 6, '0'), "$00001f"},
      {FmtHexCardA(0x1F, -4, ' '), "$1f  "},
      {FmtHexIntA(0xDEADBEEF, 1, '0'), "$deadbeef"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
  EXPECT_EQ(FmtDecCardW(0xFFFFFFFF), u"4294967295");
  EXPECT_EQ(FmtHexCardW(0x1F, 6, u'F'), u"$FFFF1f");
}

// Fractions are cut, not rounded: 1048575 / 1024 is 1023.999 and must not show as 1024.00 KB. The
// sign is dropped, and the separator is taken from the locale.
TEST(KovNumbers, SizeText) {
  const String sep(1, LocaleDecimalCharW());
  struct Case {
    int64_t count;
    String expected;
  } cases[] = {
      {0, u"0 Bytes"},
      {1023, u"1023 Bytes"},
      {-1023, u"1023 Bytes"},
      {1024, u"1" + sep + u"00 KB"},
      {1536, u"1" + sep + u"50 KB"},
      {1048575, u"1023" + sep + u"99 KB"},
      {1048576, u"1" + sep + u"00 MB"},
      {5368709120ll, u"5" + sep + u"00 GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(ByteSizeToTextW(c.count), c.expected) << c.count;
}

TEST(KovNumbers, ErrorTexts) {
  EXPECT_EQ(SystemErrorTextA(87), "The parameter is incorrect.");
  // An NTSTATUS code is accepted too and gives the text of the matching Win32 error.
  EXPECT_EQ(SystemErrorTextW(0xC0000005), u"Invalid access to memory location.");
  const String unknown = SystemErrorTextW(0x2A5B7);
  // An unknown code has no fixed text, so only the hex number at its end is checked.
  EXPECT_EQ(unknown.substr(unknown.size() - 7), u" $2a5b7");
  Win9xScope win9x(true);
  EXPECT_EQ(SystemErrorTextW(87), u"The parameter is incorrect.");
}

TEST(KovEncoding, Utf8BothFamilies) {
  const String pair = u"a\U0001F600";
  EXPECT_EQ(WideStrToUtf8(pair), "a\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToWideStr("\xC3\xA4"), u"\u00E4");
  Win9xScope win9x(true);
  // In this family each half of the surrogate pair is encoded by itself as three bytes, instead of
  // four bytes for the pair.
  EXPECT_EQ(WideStrToUtf8(pair), "a\xED\xA0\xBD\xED\xB8\x80");
  EXPECT_EQ(Utf8ToWideStr("\xC3\xA4"), u"\u00E4");
  // A lone byte that is not valid UTF-8 is kept as the character of the same value.
  EXPECT_EQ(Utf8ToWideStr("\xE4"), u"\u00E4");
  EXPECT_EQ(Utf8ToWideStr("\xE2\x82\xAC!"), u"\u20AC!");
  EXPECT_EQ(Utf8ToWideStr(""), u"");
}

TEST(KovEncoding, CodePage1252) {
  // U+010C has no place in the code page and becomes a question mark.
  EXPECT_EQ(WideToAnsi1252(u"\u010C\u00E9\u20AC\u0160"), "?\xE9\x80\x8A");
  EXPECT_EQ(Ansi1252ToWide("\x80\x9A\xE9"), u"\u20AC\u0161\u00E9");
  // No code page is involved here: 0x010C simply loses its high byte.
  EXPECT_EQ(LowBytesToAnsi(u"\u010C\u000D"), "\x0C\x0D");
}

TEST(KovEncoding, IdentifiersAndPaths) {
  EXPECT_TRUE(IsIdentNameW(u"Unit.Proc", true));
  EXPECT_FALSE(IsIdentNameW(u"Unit.Proc", false));
  EXPECT_FALSE(IsIdentNameW(u"1abc", false));
  EXPECT_FALSE(IsIdentNameW(u"", false));
  EXPECT_TRUE(IsIdentNameW(u"\u0160x", false));
  // The extension runs from the last dot even if a backslash follows it.
  EXPECT_EQ(FileExtPartW(u"C:\\a.b\\c"), u".b\\c");
  EXPECT_EQ(FolderPartW(u"file.txt"), u"");
  EXPECT_EQ(FolderPartW(u"C:\\d\\f"), u"C:\\d\\");
  EXPECT_EQ(FileNamePartW(u"C:\\d\\f"), u"f");
  // A root ends in a backslash, which is added if needed; for a network path it takes in server
  // and share. A relative path comes back unchanged.
  struct Case {
    const char16_t *path, *root;
  } roots[] = {
      {u"C:", u"C:\\"},
      {u"\\\\server\\share\\dir", u"\\\\server\\share\\"},
      {u"\\\\server\\share", u"\\\\server\\share\\"},
      {u"\\\\server", u"\\\\server\\"},
      {u"rel\\x", u"rel\\x"},
  };
  for (const Case& c : roots) EXPECT_EQ(DriveRootW(c.path), c.root);
}

TEST(KovTypes, ExceptionOwnsInner) {
  // Static, so the hook can count without capturing anything.
  static int destroyed = 0;
  SetKovDestroyHook([](KovException&) { ++destroyed; });
  {
    auto outer = KovException::Create(u"x");
    outer->InnerException = KovException::Create(u"inner");
    EXPECT_EQ(outer->Message, u"x");
  }
  // The hook is global and has to be removed again; by now the outer exception and the inner one
  // it owns have both been counted.
  SetKovDestroyHook(nullptr);
  EXPECT_EQ(destroyed, 2);
}

}  // namespace
