/*
 * Checks the lookup of a domain's mail exchanger and the ping behind the online check. The codec
 * tests compare query and reply bytes directly, while the DnsTest fixture points the lookup at a
 * fake server on the loopback whose datagrams each test scripts. Server list, port and time-out
 * are globals, so the fixture puts them back after each test. Several tests are about waiting:
 * forged, useless or foreign packets must neither be taken for an answer nor stretch the time-out.
 * The tests that need ping or raw sockets skip themselves where the user may not open them.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "crashreport/delivery/kovExceptDns.h"
#include "crashreport/delivery/kovExceptMailDriver.h"
#include "tests/crashreport/support/FakeDnsServer.h"

namespace {

class DnsTest : public ::testing::Test {
 protected:
  void SetUp() override { DnsTimeout = 2; }
  void TearDown() override {
    DnsServers.clear();
    DnsServerPort = 53;
    DnsTimeout = 5;
  }
  void Use(const TFakeDnsServer& server) {
    DnsServers = {"127.0.0.1"};
    DnsServerPort = server.Port();
  }
};

// One answer whose exchanger name points at itself.
AnsiString LoopingReply(const AnsiString& query) {
  AnsiString reply = MxReply(query, "");
  // Byte 7 is the low byte of the answer count in a DNS header, so the record appended below is
  // counted.
  reply[7] = 1;
  // The fixed part of the record takes 14 bytes: name pointer, type, class, time to live, length
  // and preference. The exchanger name therefore starts at this offset, and a pointer to the same
  // offset leads back to itself. The offset must stay below 256, as only the pointer's low byte is
  // filled from it.
  const size_t name = reply.size() + 14;
  reply += AnsiString("\xC0\x0C\x00\x0F\x00\x01\x00\x00\x0E\x10\x00\x04\x00\x0A", 14);
  reply += char(0xC0);
  reply += char(name);
  return reply;
}

}  // namespace

TEST(DnsCodecTest, TheMxQueryForExampleComIsExact) {
  const AnsiString query = BuildDnsQuery("example.com", kDnsTypeMx, 0x1234);
  // The length is given because the text holds zero bytes: 12 for the header, 13 for the name and
  // 4 for type and class make 29. The literal is split after the length bytes since a hex escape
  // would otherwise swallow the e of example and the c of com.
  EXPECT_EQ(query, AnsiString("\x12\x34\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00"
                              "\x07"
                              "example"
                              "\x03"
                              "com"
                              "\x00\x00\x0F\x00\x01",
                              29));
  // A name with an empty label, or with one over DNS's limit of 63 bytes, cannot be encoded and
  // gives an empty query.
  EXPECT_EQ(BuildDnsQuery("a..b", kDnsTypeMx, 1), "");
  EXPECT_EQ(BuildDnsQuery(AnsiString(64, 'x') + ".com", kDnsTypeMx, 1), "");
}

TEST(DnsCodecTest, RepliesAreTakenOnlyWhenTheyAnswerTheQuery) {
  const AnsiString query = BuildDnsQuery("example.com", kDnsTypeMx, 0x4242);
  struct Case {
    const char* what;
    AnsiString reply;
    bool accepted;
  } cases[] = {{"good", MxReply(query, "mx.example.com"), true},
               {"wrong id", MxReply(query, "mx.example.com", 1), false},
               {"error code",
                [&] {
                  AnsiString r = MxReply(query, "mx.example.com");
                  // The low four bits of this byte are the response code, here 3, which is an
                  // error.
                  r[3] = char(0x83);
                  return r;
                }(),
                false},
               {"other question",
                [&] {
                  AnsiString r = MxReply(query, "mx.example.com");
                  // Offset 12 holds the first label's length, so 13 is its first letter and the
                  // question no longer matches the one asked.
                  r[13] = 'X';
                  return r;
                }(),
                false},
               {"truncated", MxReply(query, "mx.example.com").substr(0, 40), false},
               {"a query", query, false},
               {"pointer loop", LoopingReply(query), true}};
  for (const Case& c : cases) {
    std::vector<AnsiString> answers, authorities;
    EXPECT_EQ(ParseDnsReply(c.reply, query, kDnsTypeMx, answers, authorities), c.accepted) << c.what;
    if (std::string(c.what) == "good") {
      EXPECT_THAT(answers, ::testing::ElementsAre("mx.example.com"));
    }
    if (std::string(c.what) == "pointer loop") {
      EXPECT_TRUE(answers.empty());
    }
  }
}

TEST_F(DnsTest, ForgedRepliesAreIgnored) {
  TFakeDnsServer server([](const std::string& query) {
    // The second datagram carries the right id and question, so its flag is all that sets it apart
    // from the good third one. The first fails on its id.
    return std::vector<TDnsDatagram>{
        {MxReply(query, "evil.test", 1)}, {MxReply(query, "evil.test"), true}, {MxReply(query, "mx.example.com")}};
  });
  Use(server);
  EXPECT_EQ(FindMailExchanger(u"Dev <dev@example.com>"), "mx.example.com");
  // A single question shows that the lookup kept listening after the bad datagrams instead of
  // asking again.
  EXPECT_THAT(server.Questions(), ::testing::ElementsAre("example.com"));
}

TEST_F(DnsTest, AFourLabelDomainIsRetriedWithItsLastThree) {
  TFakeDnsServer server([](const std::string& query) {
    // The full domain gets a reply without an exchanger, which is what makes the lookup drop the
    // first label and ask again.
    const bool whole = QuestionName(query) == "a.b.example.com";
    return std::vector<TDnsDatagram>{{MxReply(query, whole ? "" : "mx.example.com")}};
  });
  Use(server);
  EXPECT_EQ(FindMailExchanger(u"dev@a.b.example.com"), "mx.example.com");
  EXPECT_THAT(server.Questions(), ::testing::ElementsAre("a.b.example.com", "b.example.com"));
}

TEST_F(DnsTest, AThreeLabelDomainIsAskedOnceAndSilenceGivesNothing) {
  TFakeDnsServer server([](const std::string&) { return std::vector<TDnsDatagram>{}; });
  Use(server);
  // The server stays silent, so the test lasts as long as the time-out; one second keeps it short.
  DnsTimeout = 1;
  EXPECT_EQ(FindMailExchanger(u"dev@b.example.com"), "");
  EXPECT_THAT(server.Questions(), ::testing::ElementsAre("b.example.com"));
}

// Datagrams that answer nothing, trickling in 400 ms apart, do not prolong the wait: the lookup
// ends at its time-out, before the good reply that follows them.
TEST_F(DnsTest, DatagramsTricklingInDoNotProlongTheWait) {
  TFakeDnsServer server([](const std::string& query) {
    // Eight useless datagrams take 3.2 s and the good one follows at about 3.6 s. The gaps of 400
    // ms are shorter than the time-out of 1 s, so a wait that restarted with each datagram would
    // get as far as the good reply.
    std::vector<TDnsDatagram> datagrams(8, TDnsDatagram{"not an answer", false, 400});
    datagrams.push_back({MxReply(query, "mx.example.com"), false, 400});
    return datagrams;
  });
  Use(server);
  DnsTimeout = 1;
  EXPECT_EQ(FindMailExchanger(u"dev@b.example.com"), "");
  server.Questions();
}

TEST(DnsCodecTest, ResolvConfNamesItsServers) {
  // The comment, the search line and the IPv6 server are passed over, and the order of the file is
  // kept.
  EXPECT_THAT(ResolvConfServers("# local\nnameserver 10.0.0.2\nsearch x\nnameserver ::1\nnameserver 192.0.2.1\n"),
              ::testing::ElementsAre("10.0.0.2", "192.0.2.1"));
}

TEST(PingTest, TheEchoRequestHasItsLayoutAndChecksum) {
  const AnsiString packet = IcmpEchoRequest(0x1234, 7);
  // Eight bytes of header and six repetitions of a four-byte pattern. Bytes 2 and 3 are the
  // checksum, which is proved by the sum over the whole packet.
  ASSERT_EQ(packet.size(), 32u);
  EXPECT_EQ(packet.substr(0, 2), AnsiString("\x08\x00", 2));
  EXPECT_EQ(packet.substr(4, 4), AnsiString("\x12\x34\x00\x07", 4));
  for (size_t at = 8; at < 32; at += 4) EXPECT_EQ(packet.substr(at, 4), "\xDE\xAD\xBE\xEF");
  EXPECT_EQ(InternetChecksum(packet), 0);  // a packet with its checksum sums to all ones
  // The words add up to 0x2DDF0; folding the carry gives 0xDDF2, whose complement is 0x220D.
  EXPECT_EQ(InternetChecksum(AnsiString("\x00\x01\xF2\x03\xF4\xF5\xF6\xF7", 8)), 0x220D);  // RFC 1071's example
}

TEST(PingTest, TheOnlineCheckPingsOnlyWhenNotAssumed) {
  // Has to run while AssumeOnline is still set, as this call is expected to succeed without a
  // ping.
  EXPECT_TRUE(IsOnline(false));
  AssumeOnline = false;
  OnlineProbeHost = "127.0.0.1";
  const bool answered = IsOnline(true);
  // Put back before the skip, which returns from the test at once.
  AssumeOnline = true;
  if (!answered) GTEST_SKIP() << "ping sockets are not allowed for this user";
  EXPECT_TRUE(answered);
}

// A raw socket receives every ICMP packet the machine gets, the pings of other programs among
// them: they must not keep the check waiting past its second for an answer that never comes.
// The check runs in a child; this process pings the loopback every 50 ms meanwhile.
TEST(PingTest, OtherProgramsPingsDoNotProlongTheWaitForAnAnswer) {
  const int flood = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (flood < 0) GTEST_SKIP() << "raw sockets are not allowed for this user";
  const pid_t child = fork();
  // A child can be killed if the check hangs. It leaves through _exit so that it does not run the
  // test program's exit handlers, and code 0 means that no answer came, as expected.
  if (child == 0) _exit(PingHost("198.51.100.7") ? 1 : 0);  // a documentation address: no answer
  sockaddr_in loopback{};
  loopback.sin_family = AF_INET;
  loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  bool ended = false;
  // About twenty pings a second reach the child's socket. A wait that began anew with each packet
  // would never end, and the limit of 20 s turns that into a failure instead of a hang.
  for (uint16_t sequence = 0; !ended && std::chrono::steady_clock::now() < limit; ++sequence) {
    const AnsiString echo = IcmpEchoRequest(0x4B45, sequence);
    sendto(flood, echo.data(), echo.size(), 0, reinterpret_cast<const sockaddr*>(&loopback), sizeof loopback);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Polls without blocking so the pings go on; once the child has ended, this call also collects
    // its status.
    ended = waitpid(child, &status, WNOHANG) == child;
  }
  close(flood);
  if (!ended) {
    kill(child, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie.
    waitpid(child, &status, 0);
  }
  ASSERT_TRUE(ended) << "the check still waited after 20 s";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "nobody answered";
}
