/*
 * Checks the conversions between UTF-16 strings and bytes in ANSI, UTF-8 and both UTF-16 orders,
 * and the detection of byte order marks. Tests that expect particular ANSI bytes hold a pinned
 * desktop throughout, which gives them code page 1252. The test that switches the system code page
 * restores 1252 before its checks.
 */
#include <gtest/gtest.h>

#include "platform/rtl/CodePages.h"
#include "tests/support/PinnedDesktop.h"

namespace {

TEST(CodePages, ConvertsThroughTheSystemAnsiCodePage) {
  const kes_test::TPinnedDesktop english;
  EXPECT_EQ(StringToAnsi(u"caf\u00e9 \u20ac"), "caf\xE9 \x80");
  EXPECT_EQ(AnsiToString("caf\xE9 \x80"), u"caf\u00e9 \u20ac");
  // A character outside the code page becomes one question mark, even the disc, which takes two
  // UTF-16 units.
  EXPECT_EQ(StringToAnsi(u"\u0159\u00e1 \U0001F4BF!"), "?\xE1 ?!");
  EXPECT_EQ(AnsiToString("a\x81z"), u"a?z");
}

TEST(CodePages, SystemCodePageCanBeChanged) {
  const kes_test::TPinnedDesktop english;
  SetSystemAnsiCodePage(1250);
  const AnsiString ansi = StringToAnsi(u"\u0159");
  const String back = AnsiToString("\xF8");
  SetSystemAnsiCodePage(1252);
  EXPECT_EQ(ansi, "\xF8");
  EXPECT_EQ(back, u"\u0159");
  EXPECT_EQ(StringToAnsi(u"\u0159", CP_UTF8), "\xC5\x99");
}

TEST(CodePages, DetectsByteOrderMarks) {
  const struct {
    TBytes bytes;
    TTextEncoding encoding;
    size_t length;
  } cases[] = {
      {{0xEF, 0xBB, 0xBF, 'a'}, teUtf8, 3},
      {{0xFF, 0xFE, 'a', 0}, teUtf16LE, 2},
      {{0xFE, 0xFF, 0, 'a'}, teUtf16BE, 2},
      {{0xEF, 0xBB}, teAnsi, 0},
      {{'a', 'b'}, teAnsi, 0},
  };
  for (const auto& c : cases) {
    // Starts at 99 so that a length left unwritten shows; without a mark it must become 0.
    size_t length = 99;
    EXPECT_EQ(DetectBom(c.bytes.data(), c.bytes.size(), length), c.encoding);
    EXPECT_EQ(length, c.length);
  }
}

TEST(CodePages, TellsWhatTheCodePageCanHold) {
  const kes_test::TPinnedDesktop english;
  EXPECT_TRUE(FitsCodePage(u"caf\u00e9 \u20ac"));
  EXPECT_FALSE(FitsCodePage(u"\u0159"));
  EXPECT_TRUE(FitsCodePage(u"\u0159", 1250));
}

TEST(CodePages, OddUtf16ByteCountKeepsAMarker) {
  const Byte bytes[] = {'a', 0, 'b'};
  EXPECT_EQ(DecodeText(bytes, 3, teUtf16LE), u"a\uFFFD");
}

TEST(CodePages, EveryEncodingRoundTrips) {
  // Each character exists in code page 1252, otherwise the ANSI round would lose it.
  const String text = u"Z\u00e9\u20ac";
  for (TTextEncoding encoding : {teAnsi, teUtf8, teUtf16LE, teUtf16BE}) {
    const TBytes bytes = EncodeText(text, encoding);
    EXPECT_EQ(DecodeText(bytes.data(), bytes.size(), encoding), text) << int(encoding);
  }
}

}  // namespace
