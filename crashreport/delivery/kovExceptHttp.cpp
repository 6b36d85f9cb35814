/*
 * Sends HTTP requests through libcurl, including multipart forms with files. OpenRequest,
 * AddHeaderData, SendRequest, SendData and SendFile only gather data in FRequest; the network is
 * used in ReceiveResponse, by way of Perform. SendRequest must come before any further data, as it
 * sets the announced length that the body has to match exactly. When ReceiveResponse fails with
 * FRetry set, the caller gathers the whole body again and repeats the attempt. Errors are kept in
 * the object and copied to global variables that the objects share.
 */
#include "crashreport/delivery/kovExceptHttp.h"

#include <openssl/ssl.h>
#include <unistd.h>

#include "crashreport/foundation/kovCrypt.h"
#include "crashreport/delivery/kovExceptSmtp.h"
#include "crashreport/delivery/kovExceptTls.h"
#include "crashreport/delivery/kovExceptTrackers.h"
#include "crashreport/delivery/kovSendDeadline.h"
#include "crashreport/foundation/kovStrings.h"
#include "platform/net/CurlLibrary.h"
#include "platform/rtl/SharedLibrary.h"
#include "platform/rtl/Unicode.h"

String HttpProxyServer;
String HttpProxyUser;
String HttpProxyPassword;
int32_t HttpTimeout = 60;
// In Post, UTF-8 field values go out as they are instead of in base64.
bool HttpRawFormFields = true;
// In Post, MailFrom and MailAddr are cut down to the bare mailbox.
bool HttpBareMailFields = true;
int32_t HttpLastErrorNo = 0;
String HttpLastErrorText;
String HttpRedirectUrl;
AnsiString HttpLastReply;

// One request with its reply, held in memory. announced is the full body length fixed by
// SendRequest; the two response texts are emptied before each attempt.
struct TWinHttp::TRequest {
  AnsiString url;
  AnsiString verb;
  std::vector<AnsiString> headers;
  AnsiString body;
  uint64_t announced = 0;
  AnsiString responseHeaders;
  AnsiString responseBody;
};

namespace {

constexpr size_t kFileBlock = 2048;
// A multiple of three, so that full blocks encode without padding and can be joined: 1536 bytes
// give 2048 characters.
constexpr size_t kBase64Block = 1536;
constexpr size_t kMaxReply = 16 * 1024 * 1024;

// Returning less than was given makes libcurl abort the transfer, which is how a reply over 16 MiB
// is stopped. Headers and body are counted apart.
size_t CollectBody(char* data, size_t size, size_t count, void* target) {
  auto* text = static_cast<AnsiString*>(target);
  if (text->size() + size * count > kMaxReply) return 0;
  text->append(data, size * count);
  return size * count;
}

// The trusted roots of the system plus the library's own file.
CURLcode AddCaFile(CURL*, void* context, void*) {
  if (!TlsCaFile.empty())
    SSL_CTX_load_verify_locations(static_cast<SSL_CTX*>(context), StringToUtf8(TlsCaFile).c_str(), nullptr);
  return CURLE_OK;
}

bool NeedsUtf8(const String& text) { return ForceUtf8Mail || !IsAnsiText(text); }

AnsiString EncodedName(const String& name) {
  return NeedsUtf8(name) ? "=?UTF-8?B?" + Base64EncodeStr(WideStrToUtf8(name)) + "?=" : WideToAnsi1252(name);
}

// The leading line break belongs to the boundary and ends the part before. A UTF-8 value goes in
// base64 unless rawFields is set; then it goes as plain bytes and no transfer encoding is named.
AnsiString FieldPart(const String& name, const String& value, bool rawFields, const AnsiString& boundary) {
  const bool utf8 = NeedsUtf8(value);
  AnsiString part = "\r\n--" + boundary + "\r\n";
  part += "Content-Disposition: form-data; name=\"" + EncodedName(name) + "\"\r\n";
  part += AnsiString("Content-Type: text/plain; charset=\"") + (utf8 ? "utf-8" : "iso-8859-1") + "\"\r\n";
  if (!rawFields) part += AnsiString("Content-Transfer-Encoding: ") + (utf8 ? "base64" : "8bit") + "\r\n";
  const AnsiString bytes = utf8 ? WideStrToUtf8(value) : WideToAnsi1252(value);
  return part + "\r\n" + (utf8 && !rawFields ? Base64EncodeStr(bytes) : bytes);
}

AnsiString FilePartHeader(const String& field, const String& sendAs, const AnsiString& boundary) {
  return "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + EncodedName(field) + "\"; filename=\"" +
         EncodedName(sendAs) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
}

AnsiString FieldsText(const IKEFields& fields) {
  AnsiString text;
  for (int32_t i = 0; fields && i < fields->GetItemCount(); ++i)
    text += WideStrToUtf8(fields->GetItem(i) + u"\n" + fields->GetContent(fields->GetItem(i))) + "\n";
  return text;
}

String BareMailbox(const String& address) {
  String mailbox = Ansi1252ToWide(MailboxText(address, false));
  RemoveCharW(mailbox, u'<');
  RemoveCharW(mailbox, u'>');
  return mailbox;
}

}  // namespace

TWinHttp::TWinHttp(const String& url, bool ssl, uint16_t port, const String& httpUser, const String& httpPassword,
                   const String& trackerUser, const String& trackerPassword, const IKESettings& settings,
                   const IProgressAlert& pa)
    : FSecure(ssl),
      FPort(port),
      FHttpUser(httpUser),
      FHttpPassword(httpPassword),
      FTrackerUser(trackerUser),
      FTrackerPassword(trackerPassword),
      FSettings(settings),
      FAlert(pa),
      FLists(std::make_unique<TTrackerLists>()) {
  // The scheme is dropped, as the ssl argument decides it. From host/a/b the server is host and
  // the path /a/b; without a slash the path stays empty and ServerUrl supplies one.
  AnsiString rest = WideToAnsi1252(url);
  const size_t scheme = rest.find("://");
  if (scheme != AnsiString::npos) rest.erase(0, scheme + 3);
  const size_t slash = rest.find('/');
  FServer = rest.substr(0, slash);
  FPath = slash == AnsiString::npos ? AnsiString() : rest.substr(slash);
  // With an alert of its own the object can report progress without null checks. The area's 1000
  // units match the thousandths that SendFile reports.
  if (!FAlert) {
    FAlert = CreateProgressAlert(u"");
    FAlert->AddArea(u"", 1000);
  }
}

// Defined here because the type FRequest points to is complete only from this file on.
TWinHttp::~TWinHttp() = default;

// Empty text clears the error: the number is then 0, otherwise -1.
void TWinHttp::SetLastErrorStr(const String& text) {
  FLastErrorNo = text.empty() ? 0 : -1;
  FLastErrorText = text;
  HttpLastErrorNo = FLastErrorNo;
  HttpLastErrorText = text;
}

void TWinHttp::SetProgress(int32_t progress) { FAlert->SetPosition(progress); }

AnsiString TWinHttp::ServerUrl(const AnsiString& path) const {
  AnsiString url = AnsiString(FSecure ? "https://" : "http://") + FServer;
  if (FPort) url += ":" + std::to_string(FPort);
  return url + (path.starts_with("/") ? path : "/" + path);
}

bool TWinHttp::OpenRequest(const AnsiString& url, const AnsiString& verb) {
  FRequest = std::make_unique<TRequest>();
  FRequest->url = url;
  FRequest->verb = verb;
  return true;
}

bool TWinHttp::AddHeaderData(const AnsiString& header) {
  if (!FRequest) return false;
  FRequest->headers.push_back(header);
  return true;
}

// Starts the body over and keeps the headers, so a retry calls it again on the same request.
// sizeOfAttachments must count every byte that SendData will add later.
bool TWinHttp::SendRequest(const AnsiString& sendData, uint64_t sizeOfAttachments) {
  FRetry = false;
  if (!FRequest) return false;
  FRequest->body = sendData;
  FRequest->announced = sizeOfAttachments + sendData.size();
  return true;
}

bool TWinHttp::SendData(const AnsiString& data) {
  if (!FRequest || FRequest->body.size() + data.size() > FRequest->announced) {
    SetLastErrorStr(u"More data than announced");
    return false;
  }
  FRequest->body += data;
  return true;
}

bool TWinHttp::SendFile(int fileHandle, uint32_t fileSize, bool base64) {
  // A retry sends the same handle again, so reading starts from the beginning.
  if (lseek(fileHandle, 0, SEEK_SET) != 0) return false;
  const size_t block = base64 ? kBase64Block : kFileBlock;
  for (uint32_t done = 0; done < fileSize;) {
    AnsiString chunk(std::min<size_t>(block, fileSize - done), '\0');
    // A file that has become shorter than fileSize fails here, since the announced length can no
    // longer be met.
    if (read(fileHandle, chunk.data(), chunk.size()) != ssize_t(chunk.size())) {
      SetLastErrorStr(u"The attachment could not be read");
      return false;
    }
    if (!SendData(base64 ? Base64EncodeStr(chunk) : chunk)) return false;
    done += uint32_t(chunk.size());
    // Computed in 64 bits, as done * 1000 no longer fits 32 bits from about 4.3 million bytes on.
    SetProgress(int32_t(uint64_t(done) * 1000 / fileSize));
  }
  return true;
}

// Makes one attempt. True says that the transfer worked; the server's verdict is in status.
bool TWinHttp::Perform(long& status) {
  const TCurlFunctions* loaded = nullptr;
  try {
    loaded = &Curl();
  } catch (const ELibraryMissing& missing) {
    SetLastErrorStr(missing.Message());
    return false;
  }
  const TCurlFunctions& api = *loaded;
  CURL* handle = api.EasyInit();
  if (!handle) return false;
  TRequest& request = *FRequest;
  request.responseHeaders.clear();
  request.responseBody.clear();
  const AnsiString url = ServerUrl(request.url);
  api.EasySetopt(handle, CURLOPT_URL, url.c_str());
  api.EasySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  api.EasySetopt(handle, CURLOPT_USERAGENT, "kovExcept/4.0");
  api.EasySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its time-outs, which would not go with sends on
  // background threads.
  api.EasySetopt(handle, CURLOPT_NOSIGNAL, 1L);
  const std::chrono::milliseconds timeLeft = SendTimeLeft(std::chrono::seconds(HttpTimeout));
  // libcurl takes a time-out of 0 as none at all, so a used-up deadline must end the attempt here.
  if (timeLeft.count() <= 0) {
    api.EasyCleanup(handle);
    SetLastErrorStr(u"Timeout was reached");
    return false;
  }
  api.EasySetopt(handle, CURLOPT_TIMEOUT_MS, long(timeLeft.count()));
  api.EasySetopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  api.EasySetopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  api.EasySetopt(handle, CURLOPT_SSL_CTX_FUNCTION, AddCaFile);
  api.EasySetopt(handle, CURLOPT_WRITEFUNCTION, CollectBody);
  api.EasySetopt(handle, CURLOPT_WRITEDATA, &request.responseBody);
  api.EasySetopt(handle, CURLOPT_HEADERFUNCTION, CollectBody);
  api.EasySetopt(handle, CURLOPT_HEADERDATA, &request.responseHeaders);
  if (request.verb == "POST") {
    api.EasySetopt(handle, CURLOPT_POST, 1L);
    // libcurl does not copy this body, so it must stay unchanged until EasyPerform returns. The
    // size is given because the body may hold zero bytes.
    api.EasySetopt(handle, CURLOPT_POSTFIELDS, request.body.data());
    api.EasySetopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
  } else if (request.verb != "GET") {
    api.EasySetopt(handle, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
  }
  const AnsiString user = StringToUtf8(FHttpUser), password = StringToUtf8(FHttpPassword);
  // Zero until ChooseAuth has picked a scheme from a challenge, so the first attempt carries no
  // user name or password.
  if (FServerAuth) {
    api.EasySetopt(handle, CURLOPT_HTTPAUTH, FServerAuth);
    api.EasySetopt(handle, CURLOPT_USERNAME, user.c_str());
    api.EasySetopt(handle, CURLOPT_PASSWORD, password.c_str());
  }
  const AnsiString proxy = StringToUtf8(HttpProxyServer), proxyUser = StringToUtf8(HttpProxyUser),
                   proxyPassword = StringToUtf8(HttpProxyPassword);
  if (!proxy.empty()) api.EasySetopt(handle, CURLOPT_PROXY, proxy.c_str());
  if (FProxyAuth) {
    api.EasySetopt(handle, CURLOPT_PROXYAUTH, FProxyAuth);
    api.EasySetopt(handle, CURLOPT_PROXYUSERNAME, proxyUser.c_str());
    api.EasySetopt(handle, CURLOPT_PROXYPASSWORD, proxyPassword.c_str());
  }
  // A name with nothing after the colon takes out the header libcurl would add itself. Without
  // Expect, a large post does not wait for the server's go-ahead.
  curl_slist* headers = api.SlistAppend(nullptr, "Expect:");
  headers = api.SlistAppend(headers, "Accept:");
  for (const AnsiString& header : request.headers) headers = api.SlistAppend(headers, header.c_str());
  api.EasySetopt(handle, CURLOPT_HTTPHEADER, headers);
  const CURLcode result = api.EasyPerform(handle);
  // Read before the cleanup, which frees the handle.
  api.EasyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  api.SlistFreeAll(headers);
  api.EasyCleanup(handle);
  if (result != CURLE_OK) SetLastErrorStr(Utf8ToString(api.EasyStrerror(result)));
  return result == CURLE_OK;
}

// Credentials for the challenge that just came; true when a retry may succeed.
bool TWinHttp::ChooseAuth(bool proxy) {
  bool& tried = proxy ? FProxyAuthTried : FServerAuthTried;
  const bool hasUser = proxy ? !HttpProxyUser.empty() : !FHttpUser.empty();
  if (tried || !hasUser) return false;
  // Set before the scheme is chosen, so a second challenge of the same kind gives false and the
  // callers' retry loops end.
  tried = true;
  if (!proxy && !FSecure) {
    SetLastErrorStr(u"Credentials are only sent over https");
    return false;
  }
  long& scheme = proxy ? FProxyAuth : FServerAuth;
  scheme = ChosenScheme(FRequest->responseHeaders, proxy ? "Proxy-Authenticate" : "WWW-Authenticate");
  return scheme != 0;
}

bool TWinHttp::ReceiveResponse(AnsiString& reply) {
  FRetry = false;
  reply.clear();
  if (!FRequest || FRequest->body.size() != FRequest->announced) {
    SetLastErrorStr(u"The request is shorter than announced");
    return false;
  }
  long status = 0;
  if (!Perform(status)) return false;
  switch (status) {
    case 200: reply = FRequest->responseBody; return true;
    // A redirect counts as success and is not followed; its target is left in HttpRedirectUrl. One
    // that names no target is an error.
    case 301:
    case 302:
    case 303:
      HttpRedirectUrl = Ansi1252ToWide(HeaderValue(FRequest->responseHeaders, "Location"));
      if (HttpRedirectUrl.empty()) break;
      reply = FRequest->responseBody;
      return true;
    case 401:
    case 407: FRetry = ChooseAuth(status == 407); break;
    default: break;
  }
  // An error noted before, such as the refusal in ChooseAuth, is kept rather than replaced by the
  // bare status.
  if (FLastErrorText.empty() || FLastErrorNo != -1) SetLastErrorStr(u"HTTP status " + FmtDecIntW(int32_t(status)));
  return false;
}

// An empty result stands for a failure as well as for an empty page.
AnsiString TWinHttp::Get(const AnsiString& url) {
  AnsiString reply;
  OpenRequest(url, "GET");
  do SendRequest({}, 0);
  while (!ReceiveResponse(reply) && FRetry);
  return reply;
}

// Posts the fields, then the opened files, then the closing boundary. files, fileSendAs and
// fileFields are matched by index. The handles stay open whatever the outcome, and the caller
// closes them.
bool TWinHttp::InternalPost(const AnsiString& url, const String& mailFrom, const TAttachmentHandles& files,
                            const std::vector<String>& fileSendAs, const std::vector<String>& fileFields,
                            const IKEFields& fields, AnsiString& reply, bool cleanEmail, bool maybeBlockBase64) {
  // This changes the caller's own field set, not a copy.
  if (cleanEmail && HttpBareMailFields && fields)
    for (const char16_t* name : {u"MailFrom", u"MailAddr"})
      if (!fields->GetContent(name).empty()) fields->SetContent(name, BareMailbox(fields->GetContent(name)));
  const bool rawFields = maybeBlockBase64 && HttpRawFormFields;
  // Fresh for each post, after the files were written: only the fields can hold it.
  const AnsiString boundary = MimeBoundaryFor(FieldsText(fields));
  AnsiString fieldText;
  for (int32_t i = 0; fields && i < fields->GetItemCount(); ++i)
    fieldText += FieldPart(fields->GetItem(i), fields->GetContent(fields->GetItem(i)), rawFields, boundary);
  uint64_t attachments = 0;
  std::vector<AnsiString> heads(files.handles.size());
  for (size_t i = 0; i < files.handles.size(); ++i) {
    // A skipped file leaves its head empty, which the sending loop takes as the sign to pass it
    // by.
    if (files.handles[i] < 0 || i >= fileFields.size() || i >= fileSendAs.size()) continue;
    heads[i] = FilePartHeader(fileFields[i], fileSendAs[i], boundary);
    attachments += heads[i].size() + files.sizes[i];
  }
  const AnsiString closing = "\r\n--" + boundary + "--\r\n";
  // The sum must equal what is sent below: a head of 150 bytes, a file of 1000 and, with a
  // boundary of 30 characters, a closing of 38 make 1188. SendRequest adds the length of the field
  // text.
  attachments += closing.size();
  OpenRequest(url, "POST");
  AddHeaderData("Content-Type: multipart/form-data; boundary=" + boundary);
  if (!mailFrom.empty()) AddHeaderData("From: " + MailboxText(mailFrom, false));
  // Remembered so that a retry moves the progress back to where the post began.
  const int32_t area = FAlert->GetCurrentArea(), position = FAlert->GetPosition();
  for (;;) {
    FAlert->SetCurrentArea(area);
    FAlert->SetPosition(position);
    bool sent = SendRequest(fieldText, attachments);
    for (size_t i = 0; sent && i < files.handles.size(); ++i) {
      if (heads[i].empty()) continue;
      sent = SendData(heads[i]) && SendFile(files.handles[i], files.sizes[i], false);
      FAlert->AreaDone();
    }
    if (!sent || !SendData(closing)) return false;
    if (ReceiveResponse(reply)) return true;
    if (!FRetry) return false;
  }
}

// The result of opening the attachments is not checked, so the form goes out with the files that
// opened, whereas UploadBugToFogBugz gives up at that point.
bool TWinHttp::Post(const String& mailFrom, const IKEFields& fields, const std::vector<String>& attachFiles,
                    const std::vector<String>& attachSendAs, const std::vector<String>& attachFields) {
  TAttachmentHandles files;
  OpenAttachmentFiles(FAlert, FSettings, attachFiles, false, false, files);
  FAlert->AreaDone();
  AnsiString reply;
  const bool posted = InternalPost(FPath, mailFrom, files, attachSendAs, attachFields, fields, reply, true, true);
  // Left empty when the post failed, as ReceiveResponse clears reply first.
  HttpLastReply = DecodeXmlEntities(reply);
  CloseAttachmentFiles(files);
  return posted;
}

// Escapes everything but ASCII letters and digits, so the result fits a URL as well as a form
// body; a space becomes %20. Unsigned bytes keep the table index within 0 to 15: the bytes C3 A9
// give %C3%A9.
AnsiString UrlEscaped(const AnsiString& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  AnsiString escaped;
  for (unsigned char c : bytes) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      escaped += char(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  return escaped;
}
