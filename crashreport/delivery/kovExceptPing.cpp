/*
 * Tells whether the network can be reached by sending one ICMP echo and waiting for its answer.
 * IsOnline returns true without any network traffic while AssumeOnline is set; otherwise it hands
 * OnlineProbeHost to PingHost. PingHost resolves the name, opens a socket, sends the packet from
 * IcmpEchoRequest and lets AwaitReply filter what comes back. The counter gSequence is shared by
 * all calls and ties an answer to its request.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "crashreport/delivery/kovExceptMailDriver.h"

bool AssumeOnline = true;
AnsiString OnlineProbeHost = "example.com";

namespace {

// Atomic so that pings running at once get different numbers; it wraps from 65535 to 0.
std::atomic<uint16_t> gSequence{0};

void PutBe16(AnsiString& data, size_t at, uint16_t value) {
  data[at] = char(value >> 8);
  data[at + 1] = char(value & 0xFF);
}

bool Resolve(const AnsiString& host, sockaddr_in& address) {
  address = {};
  address.sin_family = AF_INET;
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1) return true;
  addrinfo hints{};
  // The IPv4 hint is what makes the cast of ai_addr to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

}  // namespace

// Adds the big-endian 16-bit words, folds the carries back in and inverts: bytes 08 00 FF FF sum
// to 0x107FF, fold to 0x0800 and give 0xF7FF.
uint16_t InternetChecksum(const AnsiString& data) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < data.size(); i += 2) sum += uint32_t(uint8_t(data[i]) << 8 | uint8_t(data[i + 1]));
  if (data.size() % 2) sum += uint32_t(uint8_t(data.back()) << 8);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return uint16_t(~sum);
}

AnsiString IcmpEchoRequest(uint16_t identifier, uint16_t sequence) {
  AnsiString packet(32, '\0');
  packet[0] = 8;
  PutBe16(packet, 4, identifier);
  PutBe16(packet, 6, sequence);
  for (size_t at = 8; at < 32; at += 4) packet.replace(at, 4, "\xDE\xAD\xBE\xEF");
  // Must come last: the checksum covers all the other bytes and is taken while its own two are
  // still zero.
  PutBe16(packet, 2, InternetChecksum(packet));
  return packet;
}

namespace {

// Whether a received datagram is the answer to our echo. A raw socket's
// datagrams carry the IP header, a ping socket's do not; the kernel gives a
// ping socket its own identifier, so only the sequence is compared there.
bool IsOurReply(const char* data, size_t size, bool raw, uint16_t identifier, uint16_t sequence) {
  // The low four bits count 32-bit words: a first byte of 0x45 means a 20-byte IP header.
  const size_t header = raw && size > 0 ? size_t(uint8_t(data[0]) & 0x0F) * 4 : 0;
  if (size < header + 32) return false;
  const uint8_t* icmp = reinterpret_cast<const uint8_t*>(data) + header;
  const bool sameId = !raw || uint16_t(icmp[4] << 8 | icmp[5]) == identifier;
  return icmp[0] == 0 && sameId && uint16_t(icmp[6] << 8 | icmp[7]) == sequence;
}

// Waits a second in all for the answer: packets of other programs that a raw socket also
// receives do not extend it.
bool AwaitReply(int fd, bool raw, uint16_t identifier, uint16_t sequence) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd waiting{fd, POLLIN, 0};
    if (left <= 0 || poll(&waiting, 1, int(left)) != 1) return false;
    char reply[1044];
    const ssize_t got = recv(fd, reply, sizeof reply, 0);
    if (got <= 0) return false;
    if (IsOurReply(reply, size_t(got), raw, identifier, sequence)) return true;
  }
}

}  // namespace

bool PingHost(const AnsiString& host) {
  sockaddr_in address{};
  if (!Resolve(host, address)) return false;
  bool raw = false;
  // A ping socket needs no root rights, but the system may refuse it; the raw socket is the second
  // try.
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) {
    raw = true;
    fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  }
  if (fd < 0) return false;
  const int ttl = 30;
  setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
  const uint16_t identifier = uint16_t(getpid()), sequence = gSequence++;
  const AnsiString request = IcmpEchoRequest(identifier, sequence);
  const bool sent = sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&address),
                           sizeof address) == ssize_t(request.size());
  const bool answered = sent && AwaitReply(fd, raw, identifier, sequence);
  close(fd);
  return answered;
}

bool IsOnline(bool) { return AssumeOnline || PingHost(OnlineProbeHost); }
