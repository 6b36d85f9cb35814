/*
 * Checks how a module's settings stream becomes a property table and how settings objects read and
 * change it. Most tests build a stream with TSettingsStream, hand it to TSettingsModule for a
 * module handle, and then read through ModuleSettings, a directly built TIKESettings, or a bare
 * table filled by ParsePropertyStream. Further tests cover deciphering stored passwords, the named
 * buffer that settings objects share within the process, and reading while another object grows
 * the table. Messages raised during parsing land in one global list, which the fixture empties
 * before each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovNamedObjects.h"
#include "crashreport/core/kovSettings.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/win/FileMapping.h"
#include "platform/win/SyncObjs.h"
#include "tests/crashreport/support/SettingsModule.h"

namespace {

std::vector<String> gMessages;
void CaptureMessage(const String& text, const String&) { gMessages.push_back(text); }

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list outlives a test, so it is emptied before the hook goes in; otherwise the check for
    // exactly one message could count an earlier test's messages.
    gMessages.clear();
    SetKovMessageProc(CaptureMessage);
  }
  void TearDown() override { SetKovMessageProc(nullptr); }
};

String Utf8(const char* text) { return Utf8ToWideStr(text); }

// Enciphers as the build tooling stores a password.
String StoredPassword(const String& password, const String& account, const String& server) {
  AnsiString bytes = WideStrToUtf8(password);
  // Each pass pads and enciphers the output of the pass before it, so deciphering has to peel off
  // the server layer first and then the account layer. With both empty, neither pass runs and the
  // result is just the Base64 text of the UTF-8 bytes.
  auto encipher = [&bytes](const AnsiString& key, uint64_t start) {
    // Padding runs from 1 to 8 bytes and is never zero, each pad byte holding the count. For
    // "secret", 6 bytes get 2 bytes of value 2; the 8 bytes that result get a full 8 more in a
    // second pass, making 16.
    const uint8_t pad = uint8_t(8 - bytes.size() % 8);
    bytes.append(pad, char(pad));
    BlowfishRun(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), true, false, start, key);
  };
  if (!account.empty()) encipher(WideStrToUtf8(account), 0x6B3D5A08);
  if (!server.empty()) encipher(WideToAnsi1252(server), 0x4E7A2C19);
  return Ansi1252ToWide(Base64EncodeStr(bytes));
}

}  // namespace

TEST_F(SettingsTest, AStreamWithTheExactHeaderIsRead) {
  TSettingsModule module(TSettingsStream().Bool("Enabled", true).Int("FreezeTimeout", 5));
  const std::vector<uint8_t> bytes = TSettingsStream().Bytes();
  const uint8_t header[] = {0x54, 0x50, 0x46, 0x30, 0x0A, 'T', 'K', 'o', 'v', 'E', 'x', 'c', 'e',
                            'p',  't',  0x09, 'k',  'o',  'v', 'E', 'x', 'c', 'e', 'p', 't'};
  ASSERT_TRUE(std::equal(std::begin(header), std::end(header), bytes.begin()));
  auto settings = ModuleSettings(module.Handle());
  EXPECT_TRUE(settings->IsValid());
  EXPECT_TRUE(settings->Enabled());
  EXPECT_EQ(settings->FreezeTimeout(), 5);
}

TEST_F(SettingsTest, WithoutAResourceOrWithAnotherHeaderTheDefaultsHold) {
  std::vector<uint8_t> otherHeader = TSettingsStream().Bool("Enabled", true).Bytes();
  // Offset 5 is the capital T right after the 0x0A in the header checked above, so this stream
  // differs from a good one in letter case alone.
  otherHeader[5] = 't';  // "tKovExcept": compared exactly
  TSettingsModule wrongHeader(otherHeader);
  // No module and a wrong header must end alike: invalid settings that still answer with the
  // defaults and refuse writes.
  for (HMODULE handle : {static_cast<HMODULE>(nullptr), wrongHeader.Handle()}) {
    auto settings = std::make_shared<TIKESettings>(handle, true);
    EXPECT_FALSE(settings->IsValid());
    EXPECT_FALSE(settings->Enabled());
    EXPECT_EQ(settings->FreezeTimeout(), 60);
    EXPECT_EQ(settings->GetPropStr("Plugins"), u"modules|processes|hardware");
    EXPECT_FALSE(settings->SetPropBool("Enabled", true));
  }
  EXPECT_EQ(DefaultProperties().size(), 135u);
}

TEST_F(SettingsTest, AnUnknownValueTypeStopsParsingWithAMessage) {
  // The bad entry comes first, so AutoSend behind it is never reached. Its type 10 is the $a in
  // the expected message.
  TSettingsModule module(TSettingsStream().Raw("Enabled", 10).Bool("AutoSend", true));
  auto settings = std::make_shared<TIKESettings>(module.Handle(), true);
  ASSERT_EQ(gMessages.size(), 1u);
  EXPECT_EQ(gMessages[0], u"Internal error: Invalid settings resource ($a).");
  EXPECT_TRUE(settings->IsValid());
  // A bare table shows what the settings object cannot: nothing was stored, although the header
  // was good enough for IsValid to hold.
  TKESettingsModule table;
  ParsePropertyStream(module.Handle(), table);
  EXPECT_EQ(table.props.size(), 0u);
  EXPECT_FALSE(settings->AutoSend());
}

TEST_F(SettingsTest, TheTableGrowsByTwentyAndKeepsEveryValue) {
  TSettingsStream stream;
  for (int i = 0; i < 148; ++i) stream.Int("P" + std::to_string(i), i * 1000);
  TSettingsModule module(stream);
  TKESettingsModule table;
  ASSERT_TRUE(ParsePropertyStream(module.Handle(), table));
  EXPECT_EQ(table.props.size(), 148u);
  // Capacity, not count: 19 slots are unused, fewer than one growth step of twenty.
  EXPECT_EQ(table.propCap, 167);
  // Every value is different, so an entry lost, doubled or moved while the table grew shows up at
  // its own index.
  for (int i = 0; i < 148; ++i) EXPECT_EQ(table.props[size_t(i)].vInt, i * 1000) << i;
}

TEST_F(SettingsTest, NamesAreExactAndTheFirstOfTwoWins) {
  // The stream holds AutoDelay twice, and 7 must win over the later 9. The byte E9 in the narrow
  // string must come back as U+00E9, while the wide string carries characters that have no
  // single-byte form there.
  TSettingsModule module(TSettingsStream()
                             .Bool("Enabled", true)
                             .Int("AutoDelay", 7)
                             .Int("AutoDelay", 9)
                             .WStr("MailAddr", u"\u0416\u4E2D@x")
                             .Str("SmtpServer", "mail\xE9"));
  auto settings = ModuleSettings(module.Handle());
  EXPECT_TRUE(settings->GetPropBool("Enabled"));
  EXPECT_FALSE(settings->GetPropBool("enabled"));
  EXPECT_EQ(settings->AutoDelay(), 7);
  EXPECT_EQ(settings->MailAddr(), u"\u0416\u4E2D@x");
  EXPECT_EQ(settings->SmtpServer(), u"mail\u00E9");
}

TEST_F(SettingsTest, OnlyFrozenMsgKeepsItsPlaceholders) {
  TSettingsModule module(TSettingsStream().Str("FrozenMsg", "%appname%").Str("ExceptMsg", "%APPNAME% %exceptMsg%"));
  auto settings = ModuleSettings(module.Handle());
  EXPECT_EQ(settings->FrozenMsg(), u"%appname%");
  const String path = ExecutablePath();
  // The name in capitals is replaced by the executable's file name, while %exceptMsg% stays
  // because no exception is known yet. A path without a slash would be taken whole, since npos + 1
  // wraps to 0.
  EXPECT_EQ(settings->ExceptMsg(), path.substr(path.rfind(u'/') + 1) + u" %exceptMsg%");
}

TEST_F(SettingsTest, WritesChangeTheModuleTableForEveryObjectOfTheModule) {
  TSettingsModule module(TSettingsStream().Bool("AutoSend", false).Int("AutoDelay", 3));
  auto first = ModuleSettings(module.Handle());
  auto second = ModuleSettings(module.Handle());
  EXPECT_TRUE(first->SetPropBool("AutoSend", true));
  EXPECT_TRUE(second->AutoSend());
  EXPECT_FALSE(first->SetPropStr("AutoDelay", u"4"));  // another type: refused
  EXPECT_EQ(second->AutoDelay(), 3);
  // A name the stream lacks is added, in contrast to a known name written with another type.
  EXPECT_TRUE(first->SetPropStr("NewText", u"x"));
  EXPECT_EQ(second->GetPropStr("NewText"), u"x");
}

TEST_F(SettingsTest, PasswordsAreDecipheredUnderServerAndAccount) {
  struct Case {
    const char* server;
    // The four cases cover no layer, each layer alone, and both together.
    const char* account;
  } cases[] = {{"", ""}, {"smtp.example.org", ""}, {"", "anna"}, {"smtp.example.org", "anna"}};
  for (const Case& c : cases) {
    const String stored = StoredPassword(u"p\u00E4ss", Utf8(c.account), Utf8(c.server));
    EXPECT_EQ(DecipherPasswordProperty(stored, Utf8(c.account), Utf8(c.server)), u"p\u00E4ss")
        << c.server << "/" << c.account;
  }
  // Here the server and account come from the same stream, so the getter has to fetch both itself
  // before it can decipher the password.
  TSettingsModule module(TSettingsStream()
                             .Str("SmtpServer", "smtp.example.org")
                             .Str("SmtpAccount", "anna")
                             .WStr("SmtpPassword", StoredPassword(u"secret", u"anna", u"smtp.example.org")));
  EXPECT_EQ(ModuleSettings(module.Handle())->SmtpPassword(), u"secret");
}

TEST_F(SettingsTest, TheSharedBufferIsNamedByProcessAndGoesWithItsLastUser) {
  // The process id is appended in lower-case hex without leading zeros: 4660 is 0x1234 and 255 is
  // ff.
  EXPECT_EQ(KovObjectName(u"kovExceptSettingsBuf2", 4660), u"kovExceptSettingsBuf2$1234");
  EXPECT_EQ(KovObjectName(u"kovExceptSettingsBuf2", 255), u"kovExceptSettingsBuf2$ff");
  const String name = KovObjectName(u"kovExceptSettingsBuf2", uint32_t(getpid()));
  TSettingsModule module(TSettingsStream().Bool("Enabled", true));
  {
    // This is the only settings object in the block, so the closing brace releases the buffer's
    // last user.
    auto settings = ModuleSettings(module.Handle());
    HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, name);
    ASSERT_NE(mapping, nullptr);
    // An open handle keeps a named mapping alive, so without this close the name would still be
    // found after the block.
    CloseHandle(mapping);
    EXPECT_EQ(ModuleEntryCount(), 1);
  }
  EXPECT_EQ(OpenFileMapping(FILE_MAP_READ, FALSE, name), nullptr);
  EXPECT_FALSE(SettingsBufferOpen());
}

TEST_F(SettingsTest, ReadersNeverSeeAGrowingTableMove) {
  TSettingsModule module(TSettingsStream().Int("AutoDelay", 3));
  auto writer = ModuleSettings(module.Handle());
  auto reader = ModuleSettings(module.Handle());
  std::atomic<bool> done{false};
  std::thread reading([&] {
    while (!done)
      if (reader->AutoDelay() != 3) break;
  });
  // With growth in steps of twenty, 400 new names force the table to grow many times while the
  // other thread keeps reading AutoDelay.
  for (int i = 0; i < 400; ++i) writer->SetPropInt("Grown" + std::to_string(i), i);
  // Must come before the join, since the reading loop otherwise runs on for as long as the value
  // stays right.
  done = true;
  reading.join();
  EXPECT_EQ(reader->GetPropInt("Grown399"), 399);
  EXPECT_EQ(reader->AutoDelay(), 3);
}
