#pragma once
// The mail-exchanger lookup of direct delivery: our own DNS client over UDP,
// with a random query id, and replies taken only from the server asked and
// only when id and question match.
#include <cstdint>
#include <vector>

#include "platform/rtl/RtlTypes.h"

constexpr uint16_t kDnsTypeNs = 2;
constexpr uint16_t kDnsTypeMx = 15;

// The servers asked; empty means those of /etc/resolv.conf.
extern std::vector<AnsiString> DnsServers;
extern uint16_t DnsServerPort;
// Seconds to wait for each reply.
extern int32_t DnsTimeout;

// One query datagram; empty for a name that cannot be encoded.
AnsiString BuildDnsQuery(const AnsiString& name, uint16_t type, uint16_t id);
// The host names of the reply's answer records of the asked type (MX or NS)
// and, for NS queries, of its authority records. False when the reply does
// not belong to the query or carries an error.
bool ParseDnsReply(const AnsiString& reply, const AnsiString& query, uint16_t type, std::vector<AnsiString>& answers,
                   std::vector<AnsiString>& authorities);
// Asks every server and waits for the first useful reply.
bool DnsExchange(const AnsiString& name, const std::vector<AnsiString>& servers, uint16_t type,
                 std::vector<AnsiString>& answers, std::vector<AnsiString>& authorities);
// The "nameserver" lines of a resolv.conf text.
std::vector<AnsiString> ResolvConfServers(const AnsiString& text);
std::vector<AnsiString> ConfiguredDnsServers();
// The exchanger host of the recipient's domain; its last three labels are
// tried when the whole domain gives no answer. Empty when none was found.
AnsiString FindMailExchanger(const String& address);
