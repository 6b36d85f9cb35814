// The readers of what mail and web servers answer, kept apart from the
// channels so that they can be fuzzed on their own.
#include <curl/curl.h>

#include <cstring>

#include "crashreport/delivery/kovExceptHttp.h"
#include "crashreport/delivery/kovExceptSmtp.h"
#include "crashreport/foundation/kovStrings.h"

bool SmtpReplyComplete(const AnsiString& reply) {
  if (reply.size() <= 2 || !reply.ends_with("\r\n")) return false;
  // Searching from size - 3 skips the closing line break and finds the one before it. For
  // "250-SIZE\r\n250 OK\r\n" that is position 8, so the last line starts at 10 and its fourth
  // character, a blank, ends the reply.
  const size_t inner = reply.rfind("\r\n", reply.size() - 3);
  const size_t lineStart = inner == AnsiString::npos ? 0 : inner + 2;
  const size_t lineLength = reply.size() - 2 - lineStart;
  // A last line of a bare code ends the reply as well.
  return lineLength == 3 || (lineLength > 3 && reply[lineStart + 3] == ' ');
}

bool SmtpReplyIs(const AnsiString& reply, const char* code) { return reply.starts_with(code); }

bool SmtpOffersStartTls(const AnsiString& ehloReply) {
  const AnsiString upper = UpperTextA(ehloReply);
  return upper.find("250-STARTTLS\r\n") != AnsiString::npos || upper.find("250 STARTTLS\r\n") != AnsiString::npos;
}

bool SmtpOffersAuthLogin(const AnsiString& ehloReply) {
  AnsiString text = UpperTextA(ehloReply);
  // With both signs made blanks, one search finds "250-AUTH LOGIN" and "250 AUTH=LOGIN" alike.
  for (char& c : text)
    if (c == '-' || c == '=') c = ' ';
  const size_t at = text.find("\r\n250 AUTH");
  if (at == AnsiString::npos) return false;
  const size_t end = text.find("\r\n", at + 2);
  const AnsiString line = text.substr(at + 2, end == AnsiString::npos ? AnsiString::npos : end - at - 2);
  // The added blank lets LOGIN match as the last word, while the blanks around it keep out longer
  // names.
  return (line + " ").find(" LOGIN ") != AnsiString::npos;
}

// Doubles a dot at the start of a line, so that a lone dot in the text does not end the SMTP
// message early. Line starts are recognised only after \r\n, so other line ends must go through
// CrLfLineEnds first.
AnsiString DotStuffed(const AnsiString& text) {
  AnsiString stuffed;
  stuffed.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.' && (i == 0 || (i >= 2 && text[i - 2] == '\r' && text[i - 1] == '\n'))) stuffed += '.';
    stuffed += text[i];
  }
  return stuffed;
}

AnsiString CrLfLineEnds(const AnsiString& text) {
  AnsiString lines;
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lines += text[i];
    }
  }
  return lines;
}

long ChosenScheme(const AnsiString& headers, const char* header) {
  const AnsiString lower = UpperTextA(headers);
  const AnsiString prefix = UpperTextA(AnsiString("\n") + header + ":");
  auto offered = [&](const char* scheme) {
    // A server may send one header per scheme, so each is tried; the order of the calls below, not
    // of the headers, decides.
    for (size_t at = lower.find(prefix); at != AnsiString::npos; at = lower.find(prefix, at + 1)) {
      AnsiString value = lower.substr(at + prefix.size(), lower.find('\r', at + 1) - at - prefix.size());
      TrimBlanksA(value);
      if (value.starts_with(scheme)) return true;
    }
    return false;
  };
  if (offered("NEGOTIATE")) return long(CURLAUTH_NEGOTIATE);
  if (offered("NTLM")) return long(CURLAUTH_NTLM);
  if (offered("DIGEST")) return long(CURLAUTH_DIGEST);
  if (offered("BASIC")) return long(CURLAUTH_BASIC);
  return 0;
}

AnsiString HeaderValue(const AnsiString& headers, const char* name) {
  const AnsiString upper = UpperTextA(headers);
  const size_t at = upper.find(UpperTextA(AnsiString("\n") + name + ":"));
  if (at == AnsiString::npos) return {};
  // Positions come from the upper-case copy but the value is cut from the original, keeping its
  // case. The 2 covers the line feed and the colon.
  const size_t from = at + strlen(name) + 2;
  AnsiString value = headers.substr(from, headers.find('\r', from) - from);
  TrimBlanksA(value);
  return value;
}
