#include "crashreport/delivery/kovExceptMailto.h"

#include "crashreport/delivery/kovExceptSmtp.h"
#include "platform/rtl/ProgramStart.h"

AnsiString MailtoLauncher = "xdg-open";
AnsiString MailComposer = "xdg-email";

namespace {

constexpr size_t kMaxCommand = 32766;

TCharSet MailtoEscapes() {
  TCharSet set;
  for (int c = 0; c < 256; ++c)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '@'))
      set.Include(uint8_t(c));
  return set;
}

// A cut that would split "%XX" goes back to before the "%".
void CutLength(AnsiString& text, size_t limit) {
  if (text.size() <= limit) return;
  if (text[limit - 1] == '%') limit -= 1;
  else if (text[limit - 2] == '%') limit -= 2;
  text.resize(limit);
}

}  // namespace

AnsiString PercentEncode(const AnsiString& bytes, const TCharSet& escaped, char escapeChar) {
  static const char kHex[] = "0123456789ABCDEF";
  AnsiString encoded;
  for (unsigned char c : bytes) {
    if (!escaped.Contains(c)) {
      encoded += char(c);
      continue;
    }
    encoded += escapeChar;
    encoded += kHex[c >> 4];
    encoded += kHex[c & 15];
  }
  return encoded;
}

AnsiString MailtoUrl(const String& recipients, const String& subject, const String& body) {
  static const TCharSet& escapes = *new TCharSet(MailtoEscapes());
  String list = recipients;
  NormalizeAddressList(list);
  AnsiString url = "mailto:" + PercentEncode(WideStrToUtf8(list), escapes, '%') +
                   "?subject=" + PercentEncode(WideStrToUtf8(subject), escapes, '%') +
                   "&body=" + PercentEncode(WideStrToUtf8(body), escapes, '%');
  CutLength(url, kMaxCommand);
  return url;
}

void SplitMailAddress(const String& address, AnsiString& name, AnsiString& mailbox) {
  const size_t open = address.find(u'<');
  if (open == String::npos) {
    name = mailbox = WideToAnsi1252(address);
  } else {
    const size_t close = address.find(u'>', open);
    name = WideToAnsi1252(address.substr(0, open));
    mailbox = WideToAnsi1252(address.substr(open + 1, close == String::npos ? String::npos : close - open - 1));
  }
  mailbox = "SMTP:" + mailbox;
}

// The desktop's program is the person's, started the platform's way: none of the signals the
// crash's handling holds (the file-size limit's), nor any of the crashed program's files, go with it.
bool LaunchProgram(const std::vector<AnsiString>& arguments) {
  const pid_t child = StartProgram(arguments.front(), {arguments.begin() + 1, arguments.end()});
  return child >= 0 && WaitForProgram(child) == 0;
}

bool SendViaMailto(const String& recipients, const String& subject, const String& body) {
  return LaunchProgram({MailtoLauncher, MailtoUrl(recipients, subject, body)});
}

// Without a silent way to send, a hidden send with recipients fails here.
int32_t SendViaMapi(const String& recipients, const String& subject, const String& body, bool hidden,
                    const std::vector<String>&, const std::vector<String>& files) {
  String list = recipients;
  const int32_t count = NormalizeAddressList(list);
  if (hidden && count > 0) return 0;
  std::vector<AnsiString> arguments{MailComposer,           "--utf8", "--subject",
                                    WideStrToUtf8(subject), "--body", WideStrToUtf8(body)};
  for (const String& file : files) {
    arguments.push_back("--attach");
    arguments.push_back(WideStrToUtf8(file));
  }
  for (int32_t i = 1; i <= count; ++i) {
    AnsiString name, mailbox;
    SplitMailAddress(PartOfW(list, i, u','), name, mailbox);
    // An address never reaches the composer as one of its options.
    if (!mailbox.starts_with("SMTP:-")) arguments.push_back(mailbox.substr(5));
  }
  return LaunchProgram(arguments) ? 1 : 0;
}
