#pragma once
// The mail delivery driver: one SMTP send through a configured server, or
// direct delivery to each recipient's mail exchanger; and the online check
// every network channel asks first.
#include <cstdint>
#include <vector>

#include "crashreport/delivery/kovNVPrgrAlert.h"
#include "crashreport/core/kovSettings.h"
#include "platform/rtl/RtlTypes.h"

extern bool AssumeOnline;
extern uint16_t DirectMailPort;
extern String SmtpFromAddr;
extern String SmtpReplyToAddr;
// The host the online check pings.
extern AnsiString OnlineProbeHost;

bool SendMailReport(const String& sender, const String& recipients, const String& replyTo, const String& subject,
                    const String& body, const std::vector<String>& files, const std::vector<String>& sendAs,
                    const std::vector<String>& fields, const AnsiString& server, const String& account,
                    const String& password, uint16_t port, bool ssl, bool tls, const IProgressAlert& pa,
                    const IKESettings& settings);

// There is no dial-up here: allowDialUp changes nothing.
bool IsOnline(bool allowDialUp);

// The 32-byte ICMP echo request and the Internet checksum (RFC 1071).
AnsiString IcmpEchoRequest(uint16_t identifier, uint16_t sequence);
uint16_t InternetChecksum(const AnsiString& data);
// One echo through an unprivileged ping socket, answered within a second.
bool PingHost(const AnsiString& host);
