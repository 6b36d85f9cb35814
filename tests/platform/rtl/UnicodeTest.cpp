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
