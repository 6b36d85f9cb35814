/*
 * Runs a blocking GET, either in this process through libcurl or by handing the request to the
 * helper program. In process, one easy handle is set up once and then used for every step of a
 * redirect chain, with the deadline, body buffer and error text kept in a TTransfer. Callbacks
 * from libcurl fill the body and ask whether to cancel. Failures of the transfer leave as
 * EHttpError, after the last status has been stored in the client.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string_view>

#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpHelper.h"
#include "platform/rtl/SharedLibrary.h"
#include "platform/rtl/Unicode.h"

namespace {

constexpr int kMaxRedirects = 5;

// libcurl for the request, or the request fails as any other failed request does.
std::unique_ptr<TCurlHold> HoldCurl() {
  try {
    return std::make_unique<TCurlHold>();
  } catch (const ELibraryMissing& missing) {
    throw EHttpError(missing.Message(), 0);
  }
}

bool StartsOverTls(const std::string& address) {
  constexpr std::string_view scheme = "https://";
  if (address.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
  return true;
}

int CheckCancelled(void* check, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return (*static_cast<const std::function<bool()>*>(check))() ? 1 : 0;  // non-zero aborts
}

String IntText(int64_t value) { return Utf8ToString(std::to_string(value)); }

// Collects the body, refusing to grow beyond the limit.
struct TBody {
  TBytes Bytes;
  int64_t Limit;
  bool TooLarge = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
  auto* body = static_cast<TBody*>(target);
  size_t length = size * count;
  // A body of exactly Limit bytes passes. With a limit of 100 and 90 bytes held, a chunk of 10 is
  // taken and one of 20 is refused whole.
  if (static_cast<int64_t>(body->Bytes.size() + length) > body->Limit) {
    body->TooLarge = true;
    return 0;  // makes libcurl stop with a write error
  }
  body->Bytes.insert(body->Bytes.end(), data, data + length);
  return length;
}

// The time left of the whole request, at least 1 ms (0 would mean no limit to libcurl).
long RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Once the deadline has passed the difference is negative and becomes 1, so the next step times
  // out almost at once.
  return std::max<long>(1, static_cast<long>(left.count()));
}

// Where a redirect answer sends the request; empty for any other answer.
std::string RedirectTarget(const TCurlFunctions& api, CURL* handle, int status) {
  if (status < 300 || status > 399) return {};
  char* target = nullptr;
  api.EasyGetinfo(handle, CURLINFO_REDIRECT_URL, &target);
  // A 3xx answer without a Location leaves target null; it then counts as the final answer. The
  // text is copied because libcurl owns it.
  return target != nullptr ? target : std::string();
}

// One request's state across its redirects.
struct TTransfer {
  TBody Body;
  int TimeoutMs;
  int ResponseCode = 0;
  char Error[CURL_ERROR_SIZE] = {};
};

void Perform(const TCurlFunctions& api, CURL* handle, TTransfer& transfer) {
  CURLcode result = api.EasyPerform(handle);
  long status = 0;
  api.EasyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  transfer.ResponseCode = static_cast<int>(status);
  // The specific causes are tested before the general one: cancelling and an oversized body also
  // make result an error, and libcurl's own text would hide the reason.
  if (result == CURLE_ABORTED_BY_CALLBACK) throw EHttpError(u"HTTP request cancelled", 0);
  if (transfer.Body.TooLarge)
    throw EHttpError(u"HTTP answer larger than " + IntText(transfer.Body.Limit) + u" bytes", transfer.ResponseCode);
  if (result != CURLE_OK) {
    // The handle's error buffer is more detailed but may be empty; the fixed text for the code
    // then stands in.
    String detail = Utf8ToString(transfer.Error[0] ? transfer.Error : api.EasyStrerror(result));
    throw EHttpError(u"HTTP request failed: " + detail, transfer.ResponseCode);
  }
  // To libcurl an error status is still a completed transfer, so it has to be turned into a
  // failure here.
  if (status >= 400) throw EHttpError(u"HTTP/1.1 " + IntText(status), transfer.ResponseCode);
}

// Redirects are followed here rather than by libcurl, which cannot tell that a chain begun
// over plain HTTP has since reached TLS: once on https, every later step must be https too.
void FollowRedirects(const TCurlFunctions& api, CURL* handle, std::string address, TTransfer& transfer) {
  // One deadline covers the whole chain: with a time-out of 30000 ms and 12000 ms spent on the
  // first step, the second gets 18000.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(transfer.TimeoutMs);
  bool overTls = StartsOverTls(address);
  for (int redirects = 0;; ++redirects) {
    // Drops the body of the redirect answer before, so the result holds the last answer alone and
    // the size limit applies to each step separately.
    transfer.Body.Bytes.clear();
    api.EasySetopt(handle, CURLOPT_URL, address.c_str());
    const long remaining = RemainingMs(deadline);
    api.EasySetopt(handle, CURLOPT_TIMEOUT_MS, remaining);
    api.EasySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, remaining);
    Perform(api, handle, transfer);
    const std::string target = RedirectTarget(api, handle, transfer.ResponseCode);
    if (target.empty()) return;
    // Five redirects are followed, making at most six requests; a sixth redirect fails.
    if (redirects == kMaxRedirects) throw EHttpError(u"HTTP request failed: too many redirects", transfer.ResponseCode);
    if (overTls && !StartsOverTls(target))
      throw EHttpError(u"HTTP request failed: redirect from https to " + Utf8ToString(target), transfer.ResponseCode);
    // Stays true once set: in a chain http, https, http, the second redirect is refused although
    // the request began without TLS.
    overTls = overTls || StartsOverTls(target);
    address = target;
  }
}

}  // namespace

void THttpClient::SetAddress(const String& host, int port, const String& address) {
  FHost = host;
  FPort = port;
  FAddress = address;
}

TBytes THttpClient::GetBytes(const String& url) {
  // Reset first, so that a request failing before any answer does not show the status of an
  // earlier one.
  FResponseCode = 0;
  if (!FInHelper) return GetBytesInProcess(url);
  const THttpHelperRequest request{
      StringToUtf8(url),      FTimeout, FMaxBodySize, StringToUtf8(FCaFile), StringToUtf8(FHost),
      StringToUtf8(FAddress), FPort};
  return GetBytesThroughHelper(request, FCancelled, FResponseCode);
}

TBytes THttpClient::GetBytesInProcess(const String& url) {
  // Must be declared before the handle and the list: locals are destroyed in reverse order, and
  // both are freed by functions inside the library that this hold keeps loaded.
  const std::unique_ptr<TCurlHold> hold = HoldCurl();
  const TCurlFunctions& api = hold->Functions();
  const std::unique_ptr<CURL, decltype(api.EasyCleanup)> curl(api.EasyInit(), api.EasyCleanup);
  if (!curl) throw EHttpError(u"HTTP client could not start", 0);
  CURL* handle = curl.get();
  const std::string address = StringToUtf8(url);
  const std::string caFile = StringToUtf8(FCaFile);
  std::unique_ptr<curl_slist, decltype(api.SlistFreeAll)> resolve(nullptr, api.SlistFreeAll);
  if (!FHost.empty()) {
    // The host:port:address form of CURLOPT_RESOLVE. The URL keeps its host name, so the
    // certificate is still checked against that name and not the address.
    const String entry = FHost + u":" + IntText(FPort) + u":" + FAddress;
    resolve.reset(api.SlistAppend(nullptr, StringToUtf8(entry).c_str()));
  }
  TTransfer transfer{{{}, FMaxBodySize}, FTimeout};

  // Set on the handle, so it also binds each redirect step, which only replaces the URL.
  api.EasySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  api.EasySetopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  api.EasySetopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) api.EasySetopt(handle, CURLOPT_CAINFO, caFile.c_str());
  if (resolve) api.EasySetopt(handle, CURLOPT_RESOLVE, resolve.get());
  api.EasySetopt(handle, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM, safe in threads
  api.EasySetopt(handle, CURLOPT_WRITEFUNCTION, AppendBody);
  api.EasySetopt(handle, CURLOPT_WRITEDATA, &transfer.Body);
  api.EasySetopt(handle, CURLOPT_ERRORBUFFER, transfer.Error);
  if (FCancelled) {
    api.EasySetopt(handle, CURLOPT_XFERINFOFUNCTION, CheckCancelled);
    // libcurl gets a pointer to the member itself, so the client must outlive the request and its
    // cancel check must not be replaced meanwhile.
    api.EasySetopt(handle, CURLOPT_XFERINFODATA, &FCancelled);
    // Without this libcurl leaves the progress callback uncalled and the request could not be
    // cancelled.
    api.EasySetopt(handle, CURLOPT_NOPROGRESS, 0L);
  }
  try {
    FollowRedirects(api, handle, address, transfer);
  } catch (const EHttpError&) {
    FResponseCode = transfer.ResponseCode;
    throw;
  }
  FResponseCode = transfer.ResponseCode;
  // A member of a local is not moved by a plain return; std::move spares a copy of the body.
  return std::move(transfer.Body.Bytes);
}

String THttpClient::Get(const String& url) {
  TBytes bytes = GetBytes(url);
  return Utf8ToString(std::string(bytes.begin(), bytes.end()));
}
