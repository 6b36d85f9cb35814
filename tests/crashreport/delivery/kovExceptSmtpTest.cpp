/*
 * Drives the mail client over loopback connections against fake SMTP, DNS and HTTP servers, then
 * compares the commands and message the server recorded with what should have gone over the wire.
 * A typical test starts a server, lets a TSmtp connect, send and finalize inside an inner scope,
 * and reads Session() after the client is destroyed. Later tests enter higher up, through
 * SendMailReport and DeliverReport, and the last two check the text helpers without a connection.
 * Certificate file, HELO name, time-out and DNS servers are process-wide settings, so whatever a
 * test changes has to be put back for the next one.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/delivery/kovExceptDeliver.h"
#include "crashreport/delivery/kovExceptDns.h"
#include "crashreport/delivery/kovExceptMailDriver.h"
#include "crashreport/delivery/kovExceptSmtp.h"
#include "platform/rtl/Unicode.h"
#include "crashreport/core/kovReportText.h"
#include "tests/crashreport/support/FakeDnsServer.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/crashreport/support/FakeSmtpServer.h"
#include "tests/crashreport/support/SettingsModule.h"
#include "tests/support/TestTls.h"

namespace {

// Whether text follows the pattern, where '9' stands for any digit.
bool Shaped(const std::string& text, const std::string& pattern) {
  if (text.size() != pattern.size()) return false;
  // The cast to uint8_t matters because isdigit is undefined for a negative char.
  for (size_t i = 0; i < text.size(); ++i)
    if (pattern[i] == '9' ? !isdigit(uint8_t(text[i])) : text[i] != pattern[i]) return false;
  return true;
}

// Points the client at the test certificate authority, without which the TLS handshakes with the
// fake server would fail, and fixes the HELO name so that the EHLO line can be compared literally.
class SmtpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TlsCaFile = Utf8ToString(TestPki().caFile);
    SmtpHeloName = u"client.test";
  }
  void TearDown() override {
    TlsCaFile.clear();
    SmtpHeloName.clear();
  }
};

// A file of count bytes, open for reading; removed when closed.
int TempFile(size_t count) {
  char name[] = "/tmp/kovsmtpXXXXXX";
  const int fd = mkstemp(name);
  // The name goes at once, but the data lives until the descriptor is closed, so a failing test
  // leaves no file behind.
  unlink(name);
  const std::string bytes(count, 'x');
  // Writing leaves the file offset at count, and nothing here rewinds it; whoever reads the
  // descriptor has to start from the beginning itself.
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(count));
  return fd;
}

// Splits at CRLF only, so a bare CR or LF stays inside a line. The rest after the last CRLF is
// kept even when empty: "a\r\nb\r\n" gives "a", "b" and "".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    lines.push_back(text.substr(from, end - from));
  lines.push_back(text.substr(from));
  return lines;
}

}  // namespace

TEST_F(SmtpTest, AStartTlsSessionAuthenticatesAndDeliversTheWholeMessage) {
  TFakeSmtpServer server({.offerStartTls = true});
  {
    // The client lives in its own scope, so it has hung up before the session is examined.
    TSmtp smtp("localhost", server.Port(), false, false, u"user", u"secret");
    ASSERT_TRUE(smtp.AuthOk()) << StringToUtf8(smtp.LastError());
    ASSERT_TRUE(smtp.SendMail(u"Crash Bot <bot@example.test>", u"dev@example.test; qa@example.test", u"",
                              u"Crash in demo", u"first\r\n.\r\n.x\r\nlast"));
    const int file = TempFile(600);
    IProgressAlert alert = CreateProgressAlert(u"send");
    alert->AddArea(u"att", 100);
    alert->AddArea(u"final", 100);
    EXPECT_TRUE(smtp.SendFile(file, 600, u"bugreport.txt", alert));
    close(file);
    EXPECT_EQ(alert->GetCurrentArea(), 1);
    EXPECT_TRUE(smtp.Finalize());
  }
  const TSmtpSession& session = server.Session();
  EXPECT_TRUE(session.tls);
  // EHLO comes twice because the offers made before the handshake do not count after it. User and
  // password follow AUTH LOGIN as two separate Base64 lines, and each of the two addresses in the
  // list gets its own RCPT TO.
  EXPECT_THAT(session.commands,
              ::testing::ElementsAre("EHLO client.test", "STARTTLS", "EHLO client.test", "AUTH LOGIN",
                                     Base64EncodeStr("user"), Base64EncodeStr("secret"), "MAIL FROM:<bot@example.test>",
                                     "RCPT TO:<dev@example.test>", "RCPT TO:<qa@example.test>", "DATA", "QUIT"));
  const std::vector<std::string> lines = Lines(session.message);
  // Guards the fixed line numbers used below; with fewer lines the indexing would run past the
  // end.
  ASSERT_GE(lines.size(), 30u);
  // The boundary is whatever stands between the first and last quote of the Content-Type line; the
  // part separators are then compared with it.
  const std::string b = lines[7].substr(lines[7].find('"') + 1, lines[7].rfind('"') - lines[7].find('"') - 1);
  EXPECT_EQ(lines[0], "To: <dev@example.test>");
  EXPECT_EQ(lines[1], "From: Crash Bot <bot@example.test>");
  EXPECT_EQ(lines[2], "Reply-To: Crash Bot <bot@example.test>");
  EXPECT_EQ(lines[3], "Subject: =?ISO-8859-1?Q?Crash=20in=20demo?=");
  // The search starts at 7, just past the first digit of the day, so it finds the blank after a
  // day of one or two digits. With "Date: 1 Jan 2026 01:02:03 UT", date is " Jan 2026 01:02:03
  // UT", and dropping 4 more characters leaves the part with a fixed shape.
  const std::string date = lines[4].substr(lines[4].find(' ', 7));  // after the day
  EXPECT_TRUE(lines[4].starts_with("Date: ") && lines[4][6] != '0') << lines[4];
  EXPECT_TRUE(Shaped(date.substr(4), " 9999 99:99:99 UT")) << lines[4];
  // 13 characters for the opening text up to "<", 16 for the id and 11 for "@kovExcept>" make 40.
  EXPECT_TRUE(lines[5].starts_with("Message-ID: <") && lines[5].ends_with("@kovExcept>") &&
              lines[5].size() == 13 + 16 + 11)
      << lines[5];
  EXPECT_EQ(lines[6], "MIME-Version: 1.0");
  EXPECT_EQ(lines[7], "Content-Type: multipart/mixed; boundary=\"" + b + "\"");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "This is a multi-part message in MIME format.");
  EXPECT_EQ(lines[11], "--" + b);
  EXPECT_EQ(lines[12], "Content-Type: text/plain; charset=\"iso-8859-1\"");
  EXPECT_EQ(lines[13], "Content-Transfer-Encoding: 8bit");
  // The lines with a leading dot come back as they were given. Sent as it is, the lone dot would
  // have ended the message before "last" and the attachment.
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 14, lines.begin() + 19),
              ::testing::ElementsAre("", "first", ".", ".x", "last"));
  EXPECT_EQ(lines[19], "--" + b);
  EXPECT_EQ(lines[20], "Content-Type: text/plain; name=\"bugreport.txt\"");
  EXPECT_EQ(lines[21], "Content-Transfer-Encoding: base64");
  EXPECT_EQ(lines[22], "Content-Disposition: attachment; filename=\"bugreport.txt\"");
  // 600 bytes become 800 Base64 characters without padding, split as 340 + 340 + 120; a full line
  // holds 255 bytes.
  EXPECT_EQ(lines[24].size(), 340u);
  EXPECT_EQ(lines[25].size(), 340u);
  EXPECT_EQ(lines[26].size(), 120u);
  EXPECT_EQ(lines[27], "--" + b + "--");
}

TEST_F(SmtpTest, ImplicitTlsAuthenticatesFromTheFirstByte) {
  // The offer is written with an equals sign, an older form that the client has to understand as
  // well.
  TFakeSmtpServer server({.implicitTls = true, .authLine = "AUTH=PLAIN LOGIN"});
  {
    TSmtp smtp("127.0.0.1", server.Port(), true, false, u"user", u"secret");
    ASSERT_TRUE(smtp.AuthOk()) << StringToUtf8(smtp.LastError());
    EXPECT_TRUE(smtp.Finalize());
  }
  EXPECT_TRUE(server.Session().tls);
  EXPECT_THAT(server.Session().commands, ::testing::Contains("AUTH LOGIN"));
}

TEST_F(SmtpTest, ACertificateForAnotherHostFailsTheConnection) {
  struct Case {
    bool implicit;
    // The expected text differs by the way TLS was begun, after STARTTLS or at connect, so it also
    // shows which path was taken.
    const char16_t* error;
  } cases[] = {{false, u"TLS failed"}, {true, u"SSL failed"}};
  for (const Case& c : cases) {
    TFakeSmtpServer server({.implicitTls = c.implicit, .offerStartTls = true, .wrongCertificate = true});
    {
      TSmtp smtp("localhost", server.Port(), c.implicit, false, u"user", u"secret");
      EXPECT_FALSE(smtp.AuthOk());
      EXPECT_EQ(smtp.LastError(), c.error);
    }
    // The handshake has to fail before the login starts; otherwise the credentials would go to a
    // host that did not prove its name.
    EXPECT_THAT(server.Session().commands, ::testing::Not(::testing::Contains("AUTH LOGIN")));
  }
}

TEST_F(SmtpTest, CredentialsAreNeverSentWithoutTls) {
  // This server offers no STARTTLS, so the connection stays in plain text although credentials
  // were given.
  TFakeSmtpServer server({});
  {
    TSmtp smtp("localhost", server.Port(), false, false, u"user", u"secret");
    EXPECT_FALSE(smtp.AuthOk());
    EXPECT_EQ(smtp.LastError(), u"Authentication failed (no TLS)");
    // The failed login sticks: a caller that ignores AuthOk still cannot send through this object.
    EXPECT_FALSE(smtp.SendMail(u"a@b.test", u"c@d.test", u"", u"s", u"b"));
  }
  EXPECT_THAT(server.Session().commands, ::testing::Not(::testing::Contains("AUTH LOGIN")));
}

TEST_F(SmtpTest, AServerWithoutLoginIsStillTriedAndOneWithoutTlsWhenTlsIsAskedIsNot) {
  {
    // TLS succeeds here but LOGIN is not among the offers. That is no error, since a server may
    // accept mail without a login.
    TFakeSmtpServer server({.offerStartTls = true, .authLine = "AUTH PLAIN"});
    TSmtp smtp("localhost", server.Port(), false, false, u"user", u"secret");
    EXPECT_TRUE(smtp.AuthOk());
    EXPECT_TRUE(smtp.Finalize());
  }
  TFakeSmtpServer plain({});
  // No credentials are at stake this time; TLS is asked for by the fourth argument alone, and a
  // server that cannot provide it ends the attempt.
  TSmtp smtp("localhost", plain.Port(), false, true, u"", u"");
  EXPECT_FALSE(smtp.AuthOk());
  EXPECT_EQ(smtp.LastError(), u"TLS failed");
}

TEST_F(SmtpTest, AConnectionThatClosesBeforeTheFinalReplyIsAFailure) {
  TFakeSmtpServer server({.closeBeforeDataReply = true});
  TSmtp smtp("localhost", server.Port(), false, false, u"", u"");
  ASSERT_TRUE(smtp.AuthOk());
  // SendMail succeeds because the server hangs up after the message data; the loss can show only
  // in Finalize, which waits for the reply to it.
  ASSERT_TRUE(smtp.SendMail(u"a@b.test", u"c@d.test", u"", u"s", u"body"));
  EXPECT_FALSE(smtp.Finalize());
}

// A reply that trickles in a byte at a time must still arrive within the time-out as a whole:
// the greeting takes about 8 seconds against a time-out of 2, so nothing is sent.
TEST_F(SmtpTest, AServerThatDripsItsReplyTimesOutAsAWhole) {
  // The time-out is shared by all connections, so it is saved here and restored below. The checks
  // in between are EXPECTs, which do not leave the test before that happens.
  const int32_t timeout = SmtpTimeout;
  SmtpTimeout = 2;
  // The bytes come 400 ms apart, well under 2 seconds, so a time-out that started afresh with each
  // byte would never expire.
  TFakeSmtpServer server({.greetingDripMs = 400});
  {
    TSmtp smtp("localhost", server.Port(), false, false, u"", u"");
    EXPECT_FALSE(smtp.AuthOk());
    EXPECT_FALSE(smtp.SendMail(u"a@b.test", u"c@d.test", u"", u"s", u"body"));
  }
  SmtpTimeout = timeout;
  EXPECT_TRUE(server.Session().commands.empty());
}

// A server that answers EHLO with "250-" lines without end (up to 64 MB, then a last line):
// the client gives up within a small bound and hangs up, so the server's sends fail early.
TEST_F(SmtpTest, AReplyWithoutEndFailsWithinASmallBound) {
  TLoopbackListener listener;
  // Written by the server thread alone until join; the test reads it afterwards and therefore
  // needs no lock.
  size_t sent = 0;
  std::thread server([&] {
    TServerConnection connection(listener.AcceptOne());
    std::string line;
    // Reading one line takes the client's EHLO, so the endless lines arrive as the reply to it.
    if (!connection.Send("220 endless.test\r\n") || !connection.ReadLine(line)) return;
    // Each line has 4 + 90 + 2 = 96 bytes; 683 of them make a block of 65568 bytes, the first size
    // that reaches 64 KB.
    const std::string extension = "250-" + std::string(90, 'x') + "\r\n";
    std::string block;
    while (block.size() < 64 * 1024) block += extension;
    while (sent < (64u << 20) && connection.Send(block)) sent += block.size();
    connection.Send("250 done\r\n");
  });
  {
    TSmtp smtp("127.0.0.1", listener.Port(), false, false, u"", u"");
    EXPECT_FALSE(smtp.AuthOk());
    EXPECT_EQ(smtp.LastError(), u"Reply too long");
  }
  // The thread ends because its Send fails once the client has hung up, or at the latest after 64
  // MB.
  server.join();
  // Data waiting in the socket buffers counts as sent too, so the limit is far wider than what the
  // client reads.
  EXPECT_LT(sent, size_t(16u << 20));
}

// Neither report text nor names nor addresses put a line end of their own on the wire: no
// bare CR or LF reaches the server (which many read as a line end, so a "." line would end
// the message and commands would follow), a name cannot add a header, an address cannot add
// a command.
TEST_F(SmtpTest, TextNamesAndAddressesCannotAddLinesToTheWire) {
  struct Case {
    const char16_t *from, *to, *body;
    // Whether SendMail should accept the case: line ends in a body or a display name are made
    // harmless and the mail goes out, but inside an address they make it refuse the whole mail.
    bool sent;
  } cases[] = {
      {u"bot@x.test", u"dev@x.test", u"line1\n.\r\nRSET\r\nMAIL FROM:<spoof@evil.test>\rlast\n", true},
      {u"Eve\r\nBcc: victim@x.org <eve@x.test>", u"dev@x.test", u"body", true},
      {u"bot@x.test", u"dev@x.test>\r\nRCPT TO:<victim@x.org", u"body", false},
      {u"bot@x.test>\r\nRSET", u"dev@x.test", u"body", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.from) + " / " + StringToUtf8(c.to));
    TFakeSmtpServer server({});
    {
      TSmtp smtp("127.0.0.1", server.Port(), false, false, u"", u"");
      ASSERT_TRUE(smtp.AuthOk());
      EXPECT_EQ(smtp.SendMail(c.from, c.to, u"", u"s", c.body), c.sent);
      EXPECT_EQ(smtp.LastError(), c.sent ? u"" : u"Invalid address");
      // The result is not checked, because it follows a refused SendMail in two of the cases.
      smtp.Finalize();
    }
    const TSmtpSession& session = server.Session();
    for (const std::string& command : session.commands) {
      // The body of the first case holds RSET and MAIL FROM lines, which may appear in the message
      // but not among the commands.
      EXPECT_FALSE(command.starts_with("RSET") || command.find("victim") != std::string::npos) << command;
      EXPECT_FALSE(command.starts_with("MAIL FROM:") && command != "MAIL FROM:<bot@x.test>" &&
                   command != "MAIL FROM:<eve@x.test>")
          << command;
    }
    const std::string& message = session.message;
    for (size_t at = 0; at < message.size(); ++at) {
      // Both directions are needed: every LF must follow a CR, and every CR must be followed by an
      // LF. The tests for the first and last position also keep the index inside the text.
      EXPECT_FALSE(message[at] == '\n' && (at == 0 || message[at - 1] != '\r')) << "bare LF at " << at;
      EXPECT_FALSE(message[at] == '\r' && (at + 1 == message.size() || message[at + 1] != '\n')) << "bare CR at " << at;
    }
    EXPECT_EQ(message.find("\r\nBcc:"), std::string::npos) << message;
  }
}

// Each message has a boundary of its own, which its text does not hold: a body that holds the
// boundary of an earlier mail stays one part.
TEST_F(SmtpTest, EachMessageHasABoundaryItsTextDoesNotHold) {
  std::vector<std::string> boundaries;
  std::string body = "report";
  for (int message = 0; message < 2; ++message) {
    TFakeSmtpServer server({});
    {
      TSmtp smtp("127.0.0.1", server.Port(), false, false, u"", u"");
      ASSERT_TRUE(smtp.SendMail(u"bot@x.test", u"dev@x.test", u"", u"s", Utf8ToString(body)));
      EXPECT_TRUE(smtp.Finalize());
    }
    const std::vector<std::string> lines = Lines(server.Session().message);
    ASSERT_GE(lines.size(), 8u);
    boundaries.push_back(lines[7].substr(lines[7].find('"') + 1, lines[7].rfind('"') - lines[7].find('"') - 1));
    // Becomes the body of the second round, which thus holds a full separator line and part header
    // built from the first mail's boundary.
    body = "--" + boundaries.back() + "\r\nContent-Type: text/html\r\n\r\n<b>forged</b>";
    // Counts whole lines, so the closing separator with its extra "--" is left out and the one
    // text part gives 1. In the second round the forged line does not count, as it bears the older
    // boundary.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "--" + boundaries.back()), 1) << server.Session().message;
  }
  EXPECT_NE(boundaries[0], boundaries[1]);
}

TEST_F(SmtpTest, DirectDeliveryAsksForTheExchangerAndSendsThere) {
  TFakeSmtpServer smtp({});
  TFakeDnsServer dns([](const std::string& query) { return std::vector<TDnsDatagram>{{MxReply(query, "127.0.0.1")}}; });
  DnsServers = {"127.0.0.1"};
  DnsServerPort = dns.Port();
  const String file = Utf8ToString("/tmp/kovdirect" + std::to_string(getpid()) + ".txt");
  FILE* out = fopen(StringToUtf8(file).c_str(), "wb");
  fputs("report", out);
  fclose(out);
  // The result is kept and checked later, so that the file is removed and the DNS settings are
  // restored first.
  const bool sent =
      SendMailReport(u"bot@example.test", u"Dev <dev@example.com>", u"", u"Crash", u"body", {file}, {u"report.txt"},
                     {u"BugReport"}, "", u"", u"", smtp.Port(), false, false, nullptr, nullptr);
  // The attachment does not exist, so the send must fail rather than go out without it. The server
  // is given by address here, which is why the DNS server sees one question in all.
  EXPECT_FALSE(SendMailReport(u"bot@example.test", u"dev@example.com", u"", u"Crash", u"body", {file + u".gone"},
                              {u"report.txt"}, {u"BugReport"}, "127.0.0.1", u"", u"", smtp.Port(), false, false,
                              nullptr, nullptr));
  unlink(StringToUtf8(file).c_str());
  DnsServers.clear();
  DnsServerPort = 53;
  EXPECT_TRUE(sent);
  EXPECT_THAT(dns.Questions(), ::testing::ElementsAre("example.com"));
  EXPECT_THAT(smtp.Session().commands, ::testing::Contains("RCPT TO:<dev@example.com>"));
  EXPECT_NE(smtp.Session().message.find(Base64EncodeStr("report")), std::string::npos);
}

TEST_F(SmtpTest, AFailedTrackerUploadFallsBackToMailWithTheReportAttached) {
  // The tracker's single reply asks for minversion 9, and the upload ends there as failed, which
  // opens the way to the mail.
  TFakeHttpServer tracker({{"200 OK", "", "<response><minversion>9</minversion><url>api.asp?</url></response>"}}, true);
  TFakeSmtpServer smtp({});
  const std::string folder = "/tmp/kovchain" + std::to_string(getpid());
  TSettingsModule module(TSettingsStream()
                             .Bool("FogBugz", true)
                             .Bool("BugZilla", true)
                             .Bool("HttpSsl", true)
                             .WStr("HttpServer", u"127.0.0.1")
                             .Int("HttpPort", tracker.Port())
                             .Bool("MailAsSmtpClient", true)
                             .WStr("SmtpServer", u"127.0.0.1")
                             .Int("SmtpPort", smtp.Port())
                             .WStr("MailAddr", u"dev@example.test")
                             .WStr("MailSubj", u"Crash %exceptClass%")
                             .WStr("BugRepFile", Utf8ToString(folder + "/bugreport.kbr")));
  // The subject's %exceptClass% is filled from the "exception class" line, giving "Crash EDemo".
  const String report = RenderBugReport(
      {{u"date/time", u"now"}, {u"exception class", u"EDemo"}, {u"callstack crc", u"$11111111, $00000000, $33333333"}},
      {{u"error details", u"details"}});
  EXPECT_TRUE(DeliverReport(report, nullptr, nullptr, nullptr, false, ModuleSettings(module.Handle()), false, true));
  std::filesystem::remove_all(folder);
  // The copy made for sending is gone with the send.
  EXPECT_FALSE(std::filesystem::exists(StringToUtf8(LibraryTempFolder() + u"bugreport.kbr")));
  EXPECT_EQ(tracker.Exchanges().size(), 1u);  // FogBugz only, never Bugzilla
  const TSmtpSession& session = smtp.Session();
  // No sender is among the settings, so the recipient's address serves as sender too.
  EXPECT_THAT(session.commands, ::testing::Contains("MAIL FROM:<dev@example.test>"));
  EXPECT_NE(session.message.find("Subject: =?ISO-8859-1?Q?Crash=20EDemo?="), std::string::npos);
  EXPECT_NE(session.message.find("filename=\"bugreport.kbr\""), std::string::npos);
  // 30 bytes is a multiple of three, so their Base64 form has no padding and is an exact start of
  // the encoded report.
  EXPECT_NE(session.message.find(Base64EncodeStr(StringToUtf8(report).substr(0, 30))), std::string::npos);
}

TEST(SmtpTextTest, AddressesSubjectsAndTypesAreEncodedForTheWire) {
  String list = u" a@b.test ; c@d.test,, e@f.test ";
  // Semicolons become commas, blanks around addresses go, and the empty entry between the two
  // commas is not counted.
  EXPECT_EQ(NormalizeAddressList(list), 3);
  EXPECT_EQ(list, u"a@b.test,c@d.test,e@f.test");
  EXPECT_EQ(MailboxText(u"a@b.test", true), "<a@b.test>");
  // The flag decides whether the display name is kept; the bare address always comes in angle
  // brackets.
  EXPECT_EQ(MailboxText(u"Ann <a@b.test>", false), "<a@b.test>");
  EXPECT_EQ(MailboxText(u"Ann  <a@b.test>", true), "Ann <a@b.test>");
  EXPECT_EQ(MailboxText(u"Анна <a@b.test>", true), "=?UTF-8?B?" + Base64EncodeStr("Анна") + "?= <a@b.test>");
  // Text that fits Latin-1 is written as quoted bytes, here =3A for the colon, =20 for the blank
  // and =C4 for Ä. The č in the next case lies outside Latin-1, so the whole subject switches to
  // UTF-8 in Base64.
  EXPECT_EQ(EncodedSubject(u"Fehler: Ä"), "=?ISO-8859-1?Q?Fehler=3A=20=C4?=");
  EXPECT_EQ(EncodedSubject(u"Chyba č"), "=?UTF-8?B?" + Base64EncodeStr("Chyba č") + "?=");
  EXPECT_EQ(MimeTypeOf(u"a.KBR"), u"text/plain");
  EXPECT_EQ(MimeTypeOf(u"shot.png"), u"image/png");
  EXPECT_EQ(MimeTypeOf(u"x.zip"), u"application/zip");
  EXPECT_EQ(MimeTypeOf(u"x.bin"), u"application/octet-stream");
  // 1767225600 is midnight UTC on 1 January 2026, and 3723 seconds are 1 hour, 2 minutes and 3
  // seconds.
  EXPECT_EQ(MailDateText(1767225600 + 3723), "1 Jan 2026 01:02:03 UT");
  // The id is the time in 100 ns steps since 1601, in hex: Unix time 0 is 019db1ded53e8000, and
  // the second argument turns the last digit into 1.
  EXPECT_EQ(MailMessageId(0, 1), "<019db1ded53e8001@kovExcept>");
  // A dot is doubled only at the start of a line, so b.c stays as it is and ..d gains one dot.
  EXPECT_EQ(DotStuffed(".a\r\n.\r\nb.c\r\n..d"), "..a\r\n..\r\nb.c\r\n...d");
  // Line ends are unified first, so that a dot after a bare LF or CR counts as the start of a
  // line. The closing "\n\r" is two line ends, not one.
  EXPECT_EQ(DotStuffed(CrLfLineEnds("a\n.\rb\r\n.\n\r")), "a\r\n..\r\nb\r\n..\r\n\r\n");
}

TEST(SmtpTextTest, RepliesAndOffersAreReadFromTheServersLines) {
  // A reply is complete when its last line has its CRLF and no hyphen after the code; the code
  // alone is enough.
  struct Case {
    const char* reply;
    bool complete;
  } cases[] = {
      {"250 ok\r\n", true}, {"250-a\r\n250 b\r\n", true}, {"250-a\r\n", false}, {"250 ok", false}, {"\r\n", false},
      {"250\r\n", true},    {"250-a\r\n25", false}};
  for (const Case& c : cases) EXPECT_EQ(SmtpReplyComplete(c.reply), c.complete) << c.reply;
  EXPECT_TRUE(SmtpOffersStartTls("250-x\r\n250-starttls\r\n250 y\r\n"));
  // The keyword has to match as a whole, not just as a prefix.
  EXPECT_FALSE(SmtpOffersStartTls("250-x\r\n250 STARTTLSX\r\n"));
  EXPECT_TRUE(SmtpOffersAuthLogin("250-x\r\n250-AUTH=PLAIN LOGIN\r\n250 y\r\n"));
  EXPECT_TRUE(SmtpOffersAuthLogin("250-x\r\n250 AUTH LOGIN\r\n"));
  EXPECT_FALSE(SmtpOffersAuthLogin("250-x\r\n250 AUTH PLAIN\r\n"));
  // LOGIN counts only as part of an AUTH line.
  EXPECT_FALSE(SmtpOffersAuthLogin("250 LOGIN\r\n"));
  struct PortCase {
    uint16_t port;
    bool ssl, tls, credentials;
    // A given port wins over everything. Otherwise it is 465 for implicit TLS, 587 for STARTTLS
    // with credentials and 25 without them.
    uint16_t expected;
  } ports[] = {{0, true, false, false, 465},
               {0, false, true, true, 587},
               {0, false, true, false, 25},
               {2525, true, true, true, 2525}};
  for (const PortCase& p : ports) EXPECT_EQ(SmtpPortFor(p.port, p.ssl, p.tls, p.credentials), p.expected);
}
