#include <gtest/gtest.h>

#include "crashreport/foundation/kovCrypt.h"

namespace {

AnsiString FromHex(const char* hex) {
  AnsiString out;
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) out += char(std::stoi(std::string(hex + i, 2), nullptr, 16));
  return out;
}

TEST(KovBlowfish, PublishedVectorsInStandardOrder) {
  struct Case {
    const char *key, *plain, *cipher;
  } cases[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
  };
  for (const Case& c : cases) {
    AnsiString block = FromHex(c.plain);
    BlowfishRun(reinterpret_cast<uint8_t*>(block.data()), 8, true, false, 0, FromHex(c.key));
    EXPECT_EQ(block, FromHex(c.cipher)) << c.key;
    BlowfishRun(reinterpret_cast<uint8_t*>(block.data()), 8, false, false, 0, FromHex(c.key));
    EXPECT_EQ(block, FromHex(c.plain));
  }
}

TEST(KovBlowfish, LegacyOrderSwapsAndReversesHalves) {
  const AnsiString key = "secret";
  AnsiString standard(8, '\0'), legacy(8, '\0');
  BlowfishRun(reinterpret_cast<uint8_t*>(standard.data()), 8, true, false, 0, key);
  EncipherLegacyStr(legacy, key);
  const AnsiString expected = AnsiString(standard.rbegin(), standard.rend());
  EXPECT_EQ(legacy, expected);
  DecipherLegacyStr(legacy, key);
  EXPECT_EQ(legacy, AnsiString(8, '\0'));
}

TEST(KovBlowfish, TailsPaddingAndCounterMode) {
  const AnsiString key = "pw";
  AnsiString data = "0123456789ab";
  BlowfishRun(reinterpret_cast<uint8_t*>(data.data()), data.size(), true, false, 0, key);
  EXPECT_EQ(data.substr(8), "89ab");  // a short tail is never touched
  AnsiString padded = AnsiString("abcde") + "\x03\x03\x03";
  AnsiString kept = AnsiString("abcdef") + "\x02\x03";
  for (AnsiString* s : {&padded, &kept}) BlowfishRun(reinterpret_cast<uint8_t*>(s->data()), 8, true, false, 0, key);
  DecipherStr(padded, key);
  DecipherStr(kept, key);
  EXPECT_EQ(padded, "abcde");
  EXPECT_EQ(kept, AnsiString("abcdef") + "\x02\x03");

  // Counter mode is its own inverse and differs per start value.
  AnsiString counter = "sixteen bytes!!!";
  BlowfishRun(reinterpret_cast<uint8_t*>(counter.data()), 16, true, false, 0xFFFFFFFFull, key);
  AnsiString other = "sixteen bytes!!!";
  BlowfishRun(reinterpret_cast<uint8_t*>(other.data()), 16, true, false, 1, key);
  EXPECT_NE(counter, other);
  DecipherStr(counter, key, 0xFFFFFFFFull);
  EXPECT_EQ(counter, "sixteen bytes!!!");

  AnsiString untouched = "12345678";
  BlowfishRun(reinterpret_cast<uint8_t*>(untouched.data()), 8, true, false, 0, "");
  EXPECT_EQ(untouched, "12345678");
}

TEST(KovBase64, EncodeAndDecode) {
  struct Case {
    const char *plain, *encoded;
  } cases[] = {{"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}, {"hello!", "aGVsbG8h"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Base64EncodeStr(c.plain), c.encoded);
    EXPECT_EQ(Base64DecodeStr(c.encoded), c.plain);
  }
  AnsiString all;
  for (int i = 0; i < 256; ++i) all += char(i);
  EXPECT_EQ(Base64DecodeStr(Base64EncodeStr(all)), all);
}

TEST(KovBase64, DecodingStopsAtForeignCharacters) {
  struct Case {
    const char *encoded, *plain;
  } cases[] = {
      {"YWJ", ""},             // not a multiple of 4
      {"YWJj\r\nYW", "abc"},   // a group that ends before its first character adds nothing
      {"YWJjY\r\nA", "abc`"},  // one character read: the top eight bits of it
      {"YWJjYWI\n", "abcab"},  // stopped at the fourth character: two bytes
  };
  for (const Case& c : cases) EXPECT_EQ(Base64DecodeStr(c.encoded), c.plain) << c.encoded;
}

}  // namespace
