/*
 * Speaks the client side of SMTP over one TMailSocket and builds the MIME message that goes
 * through it. The constructor connects, greets, moves to TLS and logs in; SendMail then opens the
 * message, SendFile appends attachments, and Finalize closes it and quits. FReply carries the last
 * server reply from step to step: the TLS and login steps read the server's offers from it, and
 * error texts quote it. The state flags decide what may still be sent, since after DATA the server
 * reads everything as message text until the final dot. The free functions turn addresses,
 * subjects, dates and names into header-ready bytes.
 */
#include "crashreport/delivery/kovExceptSmtp.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/core/kovExceptCore.h"
#include "crashreport/foundation/kovStrings.h"

int32_t SmtpTimeout = 7;
String SmtpHeloName;
bool ForceUtf8Mail = false;

namespace {

// A multiple of 3, so each full chunk becomes 340 Base64 characters without padding, and only the
// last line of a file can end in "=".
constexpr size_t kFileLineBytes = 255;
// MIME's limit for a Base64 line, and a multiple of 4, so no group of four is split between lines.
constexpr size_t kBodyLineChars = 76;
// A reply line is at most 512 bytes; no honest reply comes near this many.
constexpr size_t kMaxReplyBytes = 16 * 512;

AnsiString FirstLine(const AnsiString& reply) {
  AnsiString line = reply.substr(0, reply.find("\r\n"));
  TrimBlanksA(line);
  return line;
}

bool NeedsUtf8(const String& text) { return ForceUtf8Mail || !IsAnsiText(text); }

AnsiString Utf8Base64Word(const String& text) { return "=?UTF-8?B?" + Base64EncodeStr(WideStrToUtf8(text)) + "?="; }

// Base64 broken into lines that every mail server accepts.
AnsiString Base64Lines(const AnsiString& data) {
  // 100 encoded characters give a line of 76 and one of 24; the last line gets no line end, which
  // SendMail adds.
  const AnsiString encoded = Base64EncodeStr(data);
  AnsiString lines;
  for (size_t at = 0; at < encoded.size(); at += kBodyLineChars) {
    if (at) lines += "\r\n";
    lines += encoded.substr(at, kBodyLineChars);
  }
  return lines;
}

String FirstAddress(const String& normalized) { return normalized.substr(0, normalized.find(u',')); }

bool HasLineBreak(const String& text) { return text.find_first_of(u"\r\n") != String::npos; }

String MailboxPart(const String& address) {
  const size_t open = address.find(u'<');
  return open == String::npos ? address : address.substr(open);
}

// CR or LF in an address would end the command or header it stands in. The sender's name, which a
// person may have typed, is encoded instead; the recipients come whole from the settings.
bool AddressesSafe(const String& mailFrom, const String& recipients, const String& replyTo) {
  return !HasLineBreak(MailboxPart(mailFrom)) && !HasLineBreak(MailboxPart(replyTo)) && !HasLineBreak(recipients);
}

}  // namespace

bool IsAnsiText(const String& text) {
  for (char16_t c : text)
    if (c > 0xFF) return false;
  // The round trip catches characters up to 0xFF that do not come back unchanged. The euro sign,
  // though Windows-1252 has a byte for it, already failed above, which fits the ISO-8859-1 label
  // such text is sent under.
  return Ansi1252ToWide(WideToAnsi1252(text)) == text;
}

AnsiString EncodedSubject(const String& subject) {
  if (NeedsUtf8(subject)) return Utf8Base64Word(subject);
  static const char kHex[] = "0123456789ABCDEF";
  AnsiString encoded = "=?ISO-8859-1?Q?";
  for (unsigned char c : WideToAnsi1252(subject)) {
    // Everything but ASCII letters and digits is escaped, so "Hi!" becomes "Hi=21", and a line
    // break in the subject cannot end the header.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      encoded += char(c);
    } else {
      encoded += '=';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded + "?=";
}

AnsiString MailDateText(int64_t unixSeconds) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Month names come from the table above and not from the locale; time 0 gives "1 Jan 1970
  // 00:00:00 UT".
  const time_t seconds = time_t(unixSeconds);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  snprintf(text, sizeof text, "%d %s %d %02d:%02d:%02d UT", utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900,
           utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

AnsiString MailMessageId(int64_t unixSeconds, int64_t hundredNanoseconds) {
  // Shifts the UNIX epoch to 1601, where file times begin, and counts in units of 100 nanoseconds;
  // the buffer below holds 16 hex digits and the terminator.
  const uint64_t fileTime = uint64_t(unixSeconds + 11644473600LL) * 10000000ULL + uint64_t(hundredNanoseconds);
  char hex[17];
  snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fileTime));
  return AnsiString("<") + hex + "@kovExcept>";
}

AnsiString MimeBoundaryFor(const AnsiString& content) {
  static const char kHex[] = "0123456789abcdef";
  for (;;) {
    uint8_t random[12];
    arc4random_buf(random, sizeof random);
    AnsiString boundary = "kovExcept-part-";
    for (uint8_t byte : random) {
      boundary += kHex[byte >> 4];
      boundary += kHex[byte & 15];
    }
    // Checking the body is enough: attachments travel as Base64, whose alphabet lacks the "-" of
    // the boundary.
    if (content.find(boundary) == AnsiString::npos) return boundary;
  }
}

uint16_t SmtpPortFor(uint16_t port, bool ssl, bool tls, bool credentials) {
  if (port) return port;
  return ssl ? 465 : (tls && credentials ? 587 : 25);
}

int32_t NormalizeAddressList(String& list) {
  ReplaceEveryW(list, u";", u",");
  TidyListW(list, u',');
  return list.empty() ? 0 : PartCountW(list, u',');
}

AnsiString MailboxText(const String& address, bool withName) {
  const size_t open = address.find(u'<');
  if (open == String::npos) return "<" + WideToAnsi1252(address) + ">";
  const String mailbox = address.substr(open);
  if (!withName) return WideToAnsi1252(mailbox);
  String name = address.substr(0, open);
  while (!name.empty() && name.back() == u' ') name.pop_back();
  // A name with a line break is encoded too, so it cannot start a header of its own.
  if (!name.empty() && (NeedsUtf8(name) || HasLineBreak(name)))
    return Utf8Base64Word(name) + " " + WideToAnsi1252(mailbox);
  return WideToAnsi1252(name + u" " + mailbox);
}

String MimeTypeOf(const String& fileName) {
  const String ext = LowerTextW(FileExtPartW(fileName));
  if (ext == u".txt" || ext == u".kbr" || ext == u".ini") return u"text/plain";
  if (ext == u".jpg" || ext == u".jpeg") return u"image/jpeg";
  if (ext == u".png") return u"image/png";
  if (ext == u".zip") return u"application/zip";
  return u"application/octet-stream";
}

TSmtp::TSmtp(const AnsiString& server, uint16_t port, bool ssl, bool tls, const String& userName,
             const String& password)
    : FServer(server) {
  // Either a user name or a password counts as credentials for choosing the port.
  FPort = SmtpPortFor(port, ssl, tls, !userName.empty() || !password.empty());
  if (!Open(ssl)) return;
  const AnsiString heloName = WideToAnsi1252(SmtpHeloName.empty() ? ComputerNameText() : SmtpHeloName);
  if (!ReceiveReply("220") || !Greet(heloName, "HELO failed (")) return;
  // Set before TLS and login, so that the destructor still says goodbye when one of those fails.
  FServerOk = true;
  if (UpgradeToTls(heloName, tls)) FAuthOk = Authenticate(userName, password);
}

bool TSmtp::Open(bool ssl) {
  String resolverText;
  switch (FSocket.Connect(FServer, FPort, SmtpTimeout, resolverText)) {
    case TMailSocket::crNotFound: Fail(u"Server not found (" + resolverText + u")"); return false;
    case TMailSocket::crNoConnection: Fail(u"No connection to server"); return false;
    case TMailSocket::crOk: break;
  }
  // With ssl the handshake comes before the server's first line, which the constructor reads next.
  if (!ssl || FSocket.StartTls(FServer)) return true;
  Fail(u"SSL failed");
  return false;
}

TSmtp::~TSmtp() {
  // An unfinished message is dropped with the connection, never sent in part.
  if (FServerOk && !FQuitDone && !(FDataStarted && !FFinalDone)) {
    // Inside an unfinished message these commands would be read as its text, hence the test above.
    Command("RSET", "250");
    Command("QUIT", "221");
  }
  FSocket.Close();
}

void TSmtp::Fail(const String& text) {
  // The first cause is kept: "Reply too long" is not overwritten by the "HELO failed" that follows
  // from it.
  if (FLastError.empty()) FLastError = text;
}

bool TSmtp::Hello(const AnsiString& heloName) {
  return Command("EHLO " + heloName, "250") || Command("HELO " + heloName, "250");
}

bool TSmtp::Greet(const AnsiString& heloName, const char* failure) {
  if (Hello(heloName)) return true;
  Fail(Ansi1252ToWide(failure + FirstLine(FReply) + ")"));
  return false;
}

bool TSmtp::UpgradeToTls(const AnsiString& heloName, bool tls) {
  if (FSocket.TlsActive()) return true;
  // FReply must still hold the greeting's reply here. An offer is taken even when tls is false;
  // without one, tls decides between failing and going on unencrypted.
  if (!SmtpOffersStartTls(FReply)) {
    if (!tls) return true;
    Fail(u"TLS failed");
    return false;
  }
  if (!Command("STARTTLS", "220") || !FSocket.StartTls(FServer)) {
    Fail(u"TLS failed");
    return false;
  }
  // The greeting is repeated because the server's offers may differ under TLS, and Authenticate
  // reads them from this new reply.
  return Greet(heloName, "2nd HELO failed (");
}

bool TSmtp::Authenticate(const String& userName, const String& password) {
  // Without credentials, or when the server offers no such login, the mail is tried without one.
  if ((userName.empty() && password.empty()) || !SmtpOffersAuthLogin(FReply)) return true;
  if (!FSocket.TlsActive()) {
    Fail(u"Authentication failed (no TLS)");
    return false;
  }
  // The server asks for name and password with 334 each and confirms with 235; on failure FReply
  // holds the answer to the step that failed.
  if (Command("AUTH LOGIN", "334") && Command(Base64EncodeStr(WideStrToUtf8(userName)), "334") &&
      Command(Base64EncodeStr(WideStrToUtf8(password)), "235"))
    return true;
  Fail(Ansi1252ToWide("Authentication failed (" + FirstLine(FReply) + ")"));
  return false;
}

bool TSmtp::Command(const AnsiString& command, const char* code) {
  return FSocket.SendAll(command + "\r\n") && ReceiveReply(code);
}

// A connection that closes before a whole reply arrived is a failure; the whole reply must
// arrive within the time-out, however it is cut into pieces.
bool TSmtp::ReceiveReply(const char* code) {
  FReply.clear();
  // Taken once per reply, so slow single pieces do not extend the time.
  const TMailSocket::TDeadline deadline = FSocket.StepDeadline();
  while (!SmtpReplyComplete(FReply)) {
    if (FSocket.Receive(FReply, deadline) <= 0) return false;
    if (FReply.size() > kMaxReplyBytes) {
      Fail(u"Reply too long");
      FReply.clear();
      // Closed so that the rest of the oversized reply cannot be taken as the answer to a later
      // command.
      FSocket.Close();
      return false;
    }
  }
  return SmtpReplyIs(FReply, code);
}

bool TSmtp::SendMail(const String& mailFrom, const String& rcptTo, const String& replyTo, const String& subject,
                     const String& body) {
  String recipients = rcptTo;
  const int32_t count = NormalizeAddressList(recipients);
  // Checked before any address is sent. A true result of SendMail means only that the text went
  // out; Finalize gets the server's verdict.
  if (FAuthOk && !AddressesSafe(mailFrom, recipients, replyTo)) {
    Fail(u"Invalid address");
    return false;
  }
  if (!FAuthOk || !Command("MAIL FROM:" + MailboxText(mailFrom, false), "250")) return false;
  bool anyAccepted = false;
  // Each recipient is offered even after a refusal, and one acceptance is enough to go on.
  for (int32_t i = 1; i <= count; ++i)
    anyAccepted |= Command("RCPT TO:" + MailboxText(PartOfW(recipients, i, u','), false), "250");
  if (!anyAccepted || !Command("DATA", "354")) return false;
  FDataStarted = true;
  const bool utf8 = NeedsUtf8(body);
  const AnsiString bodyBytes = utf8 ? Base64Lines(WideStrToUtf8(body)) : CrLfLineEnds(WideToAnsi1252(body));
  // Must precede MessageHead, which writes the boundary into the header.
  FBoundary = MimeBoundaryFor(bodyBytes);
  // Only the first recipient appears in the To line; the others are known to the server from RCPT
  // alone.
  AnsiString text = MessageHead(mailFrom, FirstAddress(recipients), replyTo, subject);
  text += "--" + FBoundary + "\r\n";
  text += AnsiString("Content-Type: text/plain; charset=\"") + (utf8 ? "utf-8" : "iso-8859-1") + "\"\r\n";
  text += AnsiString("Content-Transfer-Encoding: ") + (utf8 ? "base64" : "8bit") + "\r\n\r\n";
  // Dots are doubled here only: the lines SendFile and Finalize add begin with dashes, "Content-"
  // or Base64 characters. The closing line end puts the next boundary on its own line.
  return FSocket.SendAll(DotStuffed(text + bodyBytes) + "\r\n");
}

AnsiString TSmtp::MessageHead(const String& mailFrom, const String& to, const String& replyTo,
                              const String& subject) const {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  // The part below a second, in units of 100 nanoseconds: a quarter second gives 2500000.
  const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100 % 10000000;
  AnsiString text = "To: " + MailboxText(to, true) + "\r\n";
  text += "From: " + MailboxText(mailFrom, true) + "\r\n";
  text += "Reply-To: " + MailboxText(replyTo.empty() ? mailFrom : replyTo, true) + "\r\n";
  text += "Subject: " + EncodedSubject(subject) + "\r\n";
  text += "Date: " + MailDateText(seconds) + "\r\n";
  text += "Message-ID: " + MailMessageId(seconds, ticks) + "\r\n";
  text += "MIME-Version: 1.0\r\n";
  text += "Content-Type: multipart/mixed; boundary=\"" + FBoundary + "\"\r\n\r\n";
  return text + "This is a multi-part message in MIME format.\r\n\r\n";
}

bool TSmtp::SendFile(int fileHandle, uint32_t fileSize, const String& fileName, const IProgressAlert& pa) {
  bool sent = false;
  if (FDataStarted && lseek(fileHandle, 0, SEEK_SET) == 0) {
    // A quote or line break would end the quoted name in the part's header, so such names are
    // encoded as well.
    const bool encoded = NeedsUtf8(fileName) || fileName.find_first_of(u"\r\n\"") != String::npos;
    const AnsiString shown = encoded ? Utf8Base64Word(fileName) : WideToAnsi1252(fileName);
    AnsiString head = "--" + FBoundary + "\r\n";
    head += "Content-Type: " + WideToAnsi1252(MimeTypeOf(fileName)) + "; name=\"" + shown + "\"\r\n";
    head += "Content-Transfer-Encoding: base64\r\n";
    head += "Content-Disposition: attachment; filename=\"" + shown + "\"\r\n\r\n";
    sent = FSocket.SendAll(head);
    uint32_t done = 0;
    while (sent && done < fileSize) {
      AnsiString chunk(std::min<size_t>(kFileLineBytes, fileSize - done), '\0');
      // Less data than asked for, as when the file has shrunk below fileSize, ends the attachment
      // and returns false.
      if (read(fileHandle, chunk.data(), chunk.size()) != ssize_t(chunk.size())) {
        FSocket.SendAll("\r\n");
        sent = false;
        break;
      }
      sent = FSocket.SendAll(Base64EncodeStr(chunk) + "\r\n");
      done += uint32_t(chunk.size());
      // In thousandths, 255 of 1020 bytes giving 250; 64 bits because done * 1000 overflows 32
      // bits from about 4.3 MB.
      if (pa) pa->SetPosition(int32_t(uint64_t(done) * 1000 / fileSize));
    }
  }
  if (pa) pa->AreaDone();
  return sent;
}

bool TSmtp::Finalize() {
  bool ok = true;
  if (FDataStarted && !FFinalDone) {
    // Command adds the last line end, so the server sees a dot alone on its line, which ends the
    // message.
    ok = FSocket.SendAll("--" + FBoundary + "--\r\n") && Command("\r\n.", "250");
    FFinalDone = true;
  }
  if (FServerOk && !FQuitDone) {
    // QUIT is sent even when the message failed, and the earlier failure stays in the result.
    ok = Command("QUIT", "221") && ok;
    FQuitDone = true;
  }
  return ok;
}
