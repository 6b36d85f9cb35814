/*
 * Pins down two ways of decoding bytes: Utf8ToString replaces malformed input with U+FFFD, while
 * FileNameToString keeps each undecodable byte in a form that StringToFileName can turn back.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Unicode.h"

TEST(Unicode, RoundTripsBmpAndSurrogatePairs) {
  const String text = u"P\u0159\u00edli\u0161 \U0001F4BF";
  EXPECT_EQ(Utf8ToString(StringToUtf8(text)), text);
}

TEST(Unicode, MalformedUtf8BecomesReplacementCharacter) {
  struct Case {
    std::string bytes;
    String expected;
  };
  const Case cases[] = {
      {"a\xFF"
       "b",
       u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},          // truncated sequence
      {"\xC0\xAF", u"\uFFFD"},      // overlong form
      {"\xED\xA0\x80", u"\uFFFD"},  // encoded surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToString(c.bytes), c.expected);
}

TEST(Unicode, LoneSurrogateBecomesReplacementCharacter) {
  EXPECT_EQ(StringToUtf8(String(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Unicode, FileNamesComeBackByteForByte) {
  struct Case {
    std::string bytes;
    String shown;
  };
  // A byte that is not part of valid UTF-8 is shown as the low surrogate 0xDC00 plus the byte, so
  // 0xE9 becomes 0xDCE9 and later 0xE9 again.
  const Case cases[] = {
      {"caf\xC3\xA9.txt", u"caf\u00e9.txt"},
      {"caf\xE9.txt", u"caf\xDCE9.txt"},        // Latin-1
      {"d\xEF\xBF\xBD", u"d\uFFFD"},            // a real replacement character
      {"\xC3", u"\xDCC3"},                      // truncated sequence
      {"\xC0\xAF", u"\xDCC0\xDCAF"},            // overlong form
      {"\xED\xB3\xA9", u"\xDCED\xDCB3\xDCA9"},  // an encoded surrogate is bytes too
      {"\xF0\x9F\x92\xBF\xFF", u"\U0001F4BF\xDCFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameToString(c.bytes), c.shown) << c.bytes;
    EXPECT_EQ(StringToFileName(FileNameToString(c.bytes)), c.bytes);
  }
  // Only bytes from 0x80 up are ever escaped, so 0xDC41, which would stand for the ASCII byte
  // 0x41, is treated as an ordinary lone surrogate.
  EXPECT_EQ(StringToFileName(String(1, char16_t(0xDC41))), "\xEF\xBF\xBD") << "no escape of an ASCII byte";
}
