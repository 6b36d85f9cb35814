/*
 * Finds the mail server of a recipient's domain by sending one DNS query to several servers over a
 * single UDP socket. FindMailExchanger gets the servers from ConfiguredDnsServers and asks through
 * AskMx; DnsExchange builds the datagram, sends it to the addresses that parse and hands what
 * comes back to ParseDnsReply, which walks the records with ReadRecords and ReadName. Reply bytes
 * are read only after a length check. The settings variables are read during each lookup, so they
 * must be set before one starts.
 */
#include "crashreport/delivery/kovExceptDns.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "crashreport/delivery/kovSendDeadline.h"
#include "crashreport/foundation/kovStrings.h"

std::vector<AnsiString> DnsServers;
uint16_t DnsServerPort = 53;
int32_t DnsTimeout = 5;

namespace {

constexpr size_t kMaxDatagram = 512;
constexpr size_t kHeaderSize = 12;
// Bounds the jumps within one name, so that pointers aimed at each other end in a refusal instead
// of an endless loop.
constexpr int kMaxPointers = 32;

// The caller makes sure that at + 1 lies inside data. The casts keep bytes above 127 from being
// sign-extended: 0x01 0x2C gives 300.
uint16_t Be16(const AnsiString& data, size_t at) { return uint16_t(uint8_t(data[at]) << 8 | uint8_t(data[at + 1])); }

// Reads a name at offset; at moves behind it in the record. False for a
// name that leaves the datagram, loops or grows too long.
bool ReadName(const AnsiString& data, size_t& at, AnsiString& name) {
  // position walks the name wherever its pointers lead, while at is set once, behind the first
  // pointer or the closing zero, because the record goes on there.
  size_t position = at;
  bool jumped = false;
  name.clear();
  for (int pointers = 0;;) {
    if (position >= data.size()) return false;
    const uint8_t length = uint8_t(data[position]);
    if (length >= 192) {
      if (position + 1 >= data.size() || ++pointers > kMaxPointers) return false;
      if (!jumped) at = position + 2;
      jumped = true;
      // The two top bits mark a pointer and the other fourteen are an offset from the datagram's
      // start: 0xC0 0x0C leads to 12, the first byte after the header.
      position = size_t(Be16(data, position) & 0x3FFF);
      continue;
    }
    // Lengths from 64 to 191 mean neither a label nor a pointer.
    if (length > 63) return false;
    if (length == 0) {
      if (!jumped) at = position + 1;
      return true;
    }
    if (position + 1 + length > data.size() || name.size() + length > 255) return false;
    if (!name.empty()) name += '.';
    name += data.substr(position + 1, length);
    position += 1 + length;
  }
}

// The records of one section whose type is wanted, by their host names.
bool ReadRecords(const AnsiString& reply, size_t& at, int count, uint16_t wanted, bool mx,
                 std::vector<AnsiString>& hosts) {
  for (int i = 0; i < count; ++i) {
    AnsiString owner;
    // Type, class, lifetime and data length take ten bytes after the owner name; the length is the
    // last two, at offset 8.
    if (!ReadName(reply, at, owner) || at + 10 > reply.size()) return false;
    const uint16_t type = Be16(reply, at), length = Be16(reply, at + 8);
    const size_t data = at + 10;
    if (data + length > reply.size()) return false;
    if (type == wanted) {
      // MX data opens with a two-byte preference before the host name. The name gets its own
      // cursor, since the next record is found by the stated data length alone.
      size_t hostAt = data + (mx ? 2 : 0);
      AnsiString host;
      if (hostAt < data + length && ReadName(reply, hostAt, host) && !host.empty()) hosts.push_back(host);
    }
    at = data + length;
  }
  return true;
}

// Compares name, type and class behind the header, ignoring letter case, as a server may echo the
// name in other letters. The query must be longer than the header.
bool SameQuestion(const AnsiString& reply, const AnsiString& query) {
  if (reply.size() < query.size()) return false;
  return EqualsNoCaseA(reply.substr(kHeaderSize, query.size() - kHeaderSize), query.substr(kHeaderSize));
}

// Takes only IPv4 addresses in dotted form; a host name or an IPv6 address gives false, and
// ResolvConfServers drops such entries by it.
bool ResolveServer(const AnsiString& server, sockaddr_in& address) {
  address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(DnsServerPort);
  return inet_pton(AF_INET, server.c_str(), &address.sin_addr) == 1;
}

bool FromAsked(const sockaddr_in& source, const std::vector<sockaddr_in>& asked) {
  for (const sockaddr_in& server : asked)
    if (server.sin_addr.s_addr == source.sin_addr.s_addr && server.sin_port == source.sin_port) return true;
  return false;
}

uint16_t RandomId() {
  uint16_t id = 0;
  if (getrandom(&id, sizeof id, 0) != sizeof id) id = uint16_t(getpid() ^ time(nullptr));
  return id;
}

// For a.b.c.d and 3 the dots at 5, 3 and 1 are found from the right and b.c.d is returned. A
// domain with too few dots comes back whole, which FindMailExchanger takes as nothing shorter to
// try. Stopping at 0 keeps at - 1 from wrapping around.
AnsiString LastLabels(const AnsiString& domain, int count) {
  size_t at = domain.size();
  for (int i = 0; i < count; ++i) {
    at = domain.rfind('.', at - 1);
    if (at == AnsiString::npos || at == 0) return domain;
  }
  return domain.substr(at + 1);
}

AnsiString AskMx(const AnsiString& domain, const std::vector<AnsiString>& servers) {
  std::vector<AnsiString> answers, authorities;
  DnsExchange(domain, servers, kDnsTypeMx, answers, authorities);
  return answers.empty() ? AnsiString() : answers.front();
}

}  // namespace

AnsiString BuildDnsQuery(const AnsiString& name, uint16_t type, uint16_t id) {
  AnsiString query;
  query += char(id >> 8);
  query += char(id & 0xFF);
  // Recursion desired, one question, no records. The length is given because the literal holds
  // zero bytes.
  query += AnsiString("\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10);
  size_t from = 0;
  while (from < name.size()) {
    size_t dot = name.find('.', from);
    if (dot == AnsiString::npos) dot = name.size();
    const size_t length = dot - from;
    // An empty label, as in a..b, or one over 63 bytes cannot be encoded; a single dot after the
    // last label is accepted.
    if (length == 0 || length > 63) return {};
    query += char(length);
    query += name.substr(from, length);
    from = dot + 1;
  }
  // 254 bytes of labels plus the closing zero make the 255 that a name may take.
  if (name.empty() || query.size() - kHeaderSize > 254) return {};
  query += '\0';
  query += char(type >> 8);
  query += char(type & 0xFF);
  query += AnsiString("\x00\x01", 2);
  return query;
}

bool ParseDnsReply(const AnsiString& reply, const AnsiString& query, uint16_t type, std::vector<AnsiString>& answers,
                   std::vector<AnsiString>& authorities) {
  if (query.size() <= kHeaderSize || reply.size() < query.size() || reply.size() > kMaxDatagram) return false;
  // The top bit of byte 2 marks a reply, and the low four bits of byte 3 hold its error code, zero
  // for none.
  if (reply[0] != query[0] || reply[1] != query[1] || !(uint8_t(reply[2]) & 0x80)) return false;
  if ((uint8_t(reply[3]) & 0x0F) != 0 || Be16(reply, 4) != 1 || !SameQuestion(reply, query)) return false;
  // The echoed question is as long as the one sent, so the first answer record starts right behind
  // it.
  size_t at = query.size();
  const bool mx = type == kDnsTypeMx;
  if (!ReadRecords(reply, at, Be16(reply, 6), type, mx, answers)) return false;
  std::vector<AnsiString> named;
  if (!ReadRecords(reply, at, Be16(reply, 8), kDnsTypeNs, false, named)) return false;
  if (!mx) authorities.insert(authorities.end(), named.begin(), named.end());
  return true;
}

bool DnsExchange(const AnsiString& name, const std::vector<AnsiString>& servers, uint16_t type,
                 std::vector<AnsiString>& answers, std::vector<AnsiString>& authorities) {
  const AnsiString query = BuildDnsQuery(name, type, RandomId());
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (query.empty() || fd < 0) {
    if (fd >= 0) close(fd);
    return false;
  }
  std::vector<sockaddr_in> asked;
  for (const AnsiString& server : servers) {
    sockaddr_in address{};
    if (!ResolveServer(server, address)) continue;
    if (sendto(fd, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address) ==
        ssize_t(query.size()))
      asked.push_back(address);
  }
  // The time-out bounds the whole exchange: datagrams that answer nothing do not prolong it; nor
  // does it outlast the send it serves.
  const auto deadline = std::min(std::chrono::steady_clock::now() + std::chrono::seconds(DnsTimeout), SendDeadline());
  // A valid reply without wanted records lowers pending, so the wait ends early once as many have
  // come as queries went out. Datagrams from elsewhere, or that fail to parse, leave it alone.
  for (size_t pending = asked.size(); pending > 0 && answers.empty() && authorities.empty();) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd waiting{fd, POLLIN, 0};
    if (left <= 0 || poll(&waiting, 1, int(left)) != 1) break;
    char buffer[kMaxDatagram];
    sockaddr_in source{};
    socklen_t sourceSize = sizeof source;
    const ssize_t got = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&source), &sourceSize);
    if (got <= 0 || !FromAsked(source, asked)) continue;
    // Fresh lists for each datagram, as ParseDnsReply may have added hosts before it meets a
    // malformed record and returns false.
    std::vector<AnsiString> found, named;
    if (!ParseDnsReply(AnsiString(buffer, size_t(got)), query, type, found, named)) continue;
    answers = found;
    authorities = named;
    --pending;
  }
  close(fd);
  return !answers.empty() || !authorities.empty();
}

std::vector<AnsiString> ResolvConfServers(const AnsiString& text) {
  std::vector<AnsiString> servers;
  std::istringstream lines(text);
  for (AnsiString line; std::getline(lines, line);) {
    std::istringstream words(line);
    AnsiString keyword, address;
    sockaddr_in probe{};
    if (words >> keyword >> address && keyword == "nameserver" && ResolveServer(address, probe))
      servers.push_back(address);
  }
  return servers;
}

std::vector<AnsiString> ConfiguredDnsServers() {
  if (!DnsServers.empty()) return DnsServers;
  std::ifstream file("/etc/resolv.conf");
  std::stringstream text;
  // A file that cannot be read leaves the text empty, which gives no servers and ends the lookup.
  text << file.rdbuf();
  return ResolvConfServers(text.str());
}

AnsiString FindMailExchanger(const String& address) {
  AnsiString domain = WideToAnsi1252(address);
  const size_t at = domain.find('@');
  if (at == AnsiString::npos) return {};
  domain.erase(0, at + 1);
  if (domain.ends_with(">")) domain.pop_back();
  const std::vector<AnsiString> servers = ConfiguredDnsServers();
  if (servers.empty()) return {};
  AnsiString exchanger = AskMx(domain, servers);
  const AnsiString shorter = LastLabels(domain, 3);
  // The second question has its own time-out, so a lookup can take twice DnsTimeout unless the
  // send's deadline comes first.
  if (exchanger.empty() && shorter != domain) exchanger = AskMx(shorter, servers);
  return exchanger;
}
