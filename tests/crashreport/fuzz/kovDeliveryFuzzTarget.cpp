/*
 * Feeds one fuzz input to the code that reads replies from mail, web and name servers. The first
 * byte picks the reader and the rest is the reply text. Results are ignored: a run succeeds if no
 * reader crashes or hangs. DNS replies are parsed against a fixed query, which also serves as the
 * base of the DNS seed.
 */
#include "tests/crashreport/fuzz/kovDeliveryFuzzTarget.h"

#include "crashreport/delivery/kovExceptDns.h"
#include "crashreport/delivery/kovExceptHttp.h"
#include "crashreport/delivery/kovExceptSmtp.h"

namespace {

// The order is part of the input format: moving a value changes what saved inputs mean. With five
// readers, a first byte of 7 selects rdDnsMx.
enum TReader : uint8_t { rdSmtp, rdHttp, rdDnsMx, rdDnsNs, rdXml, rdCount };

// Built once and kept, so each run compares the reply with identical query bytes.
const AnsiString& Query(uint16_t type) {
  static const AnsiString mx = BuildDnsQuery("example.com", kDnsTypeMx, 0x4242);
  static const AnsiString ns = BuildDnsQuery("example.com", kDnsTypeNs, 0x4242);
  return type == kDnsTypeMx ? mx : ns;
}

// The calls vary the index, the key and value filters, the flag and the list of names. The tags
// without a closing bracket try prefixes in place of complete tags.
void ReadXml(const AnsiString& text) {
  std::vector<String> names;
  ExtractXml(text, "<methodResponse>|<params>|<value>", 0, {}, {}, false, nullptr);
  ExtractXml(text, "<struct>|<struct>|<member>", 2, "name", "Kes", true, nullptr);
  ExtractXml(text, "<struct>|<struct>|<member>", 0, "name", {}, true, &names);
  ExtractXml(text, "<fault>|<member>", 0, "faultString", {}, true, &names);
  ExtractXml(text, "<return|<item", 0, "name", {}, false, &names);
  ExtractXml(text, "<a>|<b>", 1, {}, {}, false, nullptr);
}

std::vector<uint8_t> Seed(TReader reader, const AnsiString& text) {
  std::vector<uint8_t> seed{reader};
  seed.insert(seed.end(), text.begin(), text.end());
  return seed;
}

}  // namespace

int KovDeliveryFuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const AnsiString text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<AnsiString> answers, authorities;
  switch (data[0] % rdCount) {
    case rdSmtp:
      SmtpReplyComplete(text);
      SmtpReplyIs(text, "250");
      SmtpOffersStartTls(text);
      SmtpOffersAuthLogin(text);
      // Line ends are made uniform first, so that the dot stuffing sees each line start.
      DotStuffed(CrLfLineEnds(text));
      break;
    case rdHttp:
      ChosenScheme(text, "WWW-Authenticate");
      HeaderValue(text, "Location");
      DecodeXmlEntities(text);
      break;
    case rdDnsMx: ParseDnsReply(text, Query(kDnsTypeMx), kDnsTypeMx, answers, authorities); break;
    case rdDnsNs: ParseDnsReply(text, Query(kDnsTypeNs), kDnsTypeNs, answers, authorities); break;
    default: ReadXml(text);
  }
  return 0;
}

std::vector<std::vector<uint8_t>> KovDeliveryFuzzSeeds() {
  // Starts from the query, whose header and question a reply repeats. Bytes 2 and 3 then mark it
  // as a reply, and byte 7 sets the answer count to 1.
  AnsiString mxReply = Query(kDnsTypeMx);
  mxReply[2] = char(0x81);
  mxReply[3] = char(0x80);
  mxReply[7] = 1;
  // The length 19 is given because the record contains zero bytes, at which a plain literal would
  // end. C0 0C refers back to offset 12, the question's name directly after the header. The
  // record's data length is 7: 2 for the preference, 3 for the label "mx" and 2 for the reference.
  mxReply += AnsiString("\xC0\x0C\x00\x0F\x00\x01\x00\x00\x0E\x10\x00\x07\x00\x0A\x02mx\xC0\x0C", 19);
  return {Seed(rdSmtp, "250-fake.test\r\n250-STARTTLS\r\n250 AUTH=PLAIN LOGIN\r\n"),
          Seed(rdHttp, "HTTP/1.1 401 No\r\nWWW-Authenticate: Basic realm=\"x\"\r\nLocation: /a\r\n\r\n"),
          Seed(rdDnsMx, mxReply),
          Seed(rdXml,
               "<methodResponse><params><param><value><struct><member><name>products</name><value>"
               "<array><data><value><struct><member><name>name</name><value><string>Kes</string>"
               "</value></member></struct></value></data></array></value></member></struct></value>"
               "</param></params></methodResponse>")};
}
