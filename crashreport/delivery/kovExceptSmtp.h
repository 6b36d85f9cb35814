#pragma once
// The crash library's SMTP client: one object is one connection to one mail
// server, greeted and authenticated in the constructor, then used for one
// MIME multipart/mixed message whose attachments are streamed from files.
// TLS is used whenever the server offers it, and credentials are only ever
// sent over TLS.
#include <cstdint>

#include "crashreport/delivery/kovExceptTls.h"
#include "crashreport/delivery/kovNVPrgrAlert.h"
#include "platform/rtl/RtlTypes.h"

// Seconds for the connection and for every reply.
extern int32_t SmtpTimeout;
// The name given in EHLO/HELO; empty means the computer name.
extern String SmtpHeloName;
// Always use the UTF-8 forms for subjects, bodies and names.
extern bool ForceUtf8Mail;
// A fresh multipart boundary that the content does not hold.
AnsiString MimeBoundaryFor(const AnsiString& content);

class TSmtp {
 public:
  TSmtp(const AnsiString& server, uint16_t port, bool ssl, bool tls, const String& userName, const String& password);
  ~TSmtp();
  TSmtp(const TSmtp&) = delete;
  TSmtp& operator=(const TSmtp&) = delete;

  bool AuthOk() const { return FAuthOk; }
  const String& LastError() const { return FLastError; }
  uint16_t Port() const { return FPort; }

  bool SendMail(const String& mailFrom, const String& rcptTo, const String& replyTo, const String& subject,
                const String& body);
  // The file (an open descriptor) as one Base64 part named fileName.
  bool SendFile(int fileHandle, uint32_t fileSize, const String& fileName, const IProgressAlert& pa);
  // Ends the message and says goodbye; true when the server took the mail.
  bool Finalize();

 private:
  bool Open(bool ssl);
  bool Greet(const AnsiString& heloName, const char* failure);
  bool Hello(const AnsiString& heloName);
  bool UpgradeToTls(const AnsiString& heloName, bool tls);
  bool Authenticate(const String& userName, const String& password);
  bool Command(const AnsiString& command, const char* code);
  bool ReceiveReply(const char* code);
  AnsiString MessageHead(const String& mailFrom, const String& to, const String& replyTo, const String& subject) const;
  void Fail(const String& text);

  TMailSocket FSocket;
  AnsiString FServer;
  uint16_t FPort = 0;
  AnsiString FReply;
  AnsiString FBoundary;
  bool FServerOk = false;
  bool FAuthOk = false;
  bool FDataStarted = false;
  bool FFinalDone = false;
  bool FQuitDone = false;
  String FLastError;
};

// Completeness and code of an accumulated reply, and what an EHLO reply offers.
bool SmtpReplyComplete(const AnsiString& reply);
bool SmtpReplyIs(const AnsiString& reply, const char* code);
bool SmtpOffersStartTls(const AnsiString& ehloReply);
bool SmtpOffersAuthLogin(const AnsiString& ehloReply);
// Port 0 means 465 with ssl, 587 with tls and credentials, else 25.
uint16_t SmtpPortFor(uint16_t port, bool ssl, bool tls, bool credentials);
// "." at the start of every line doubled.
AnsiString DotStuffed(const AnsiString& text);
// Every bare CR and bare LF made CR LF, so that no text ends a line the server sees on its own.
AnsiString CrLfLineEnds(const AnsiString& text);

// ";" and "," separated addresses tidied into a ","-list; the address count.
int32_t NormalizeAddressList(String& list);
AnsiString MailboxText(const String& address, bool withName);
String MimeTypeOf(const String& fileName);
// Whether the text survives as Latin-1 / Windows-1252 bytes.
bool IsAnsiText(const String& text);
// "=?UTF-8?B?...?=" or "=?ISO-8859-1?Q?...?=" by the ANSI test.
AnsiString EncodedSubject(const String& subject);
// "D Mon YYYY HH:MM:SS UT" and "<filetime@kovExcept>" of a UNIX time.
AnsiString MailDateText(int64_t unixSeconds);
AnsiString MailMessageId(int64_t unixSeconds, int64_t hundredNanoseconds);
