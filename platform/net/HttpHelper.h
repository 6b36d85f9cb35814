#pragma once
// A GET run by the helper program "kes_http_get" beside the executable, so that the web and
// TLS libraries load into that short-lived process and never into the caller's: once loaded,
// the TLS library stays in a process until it ends.
//
// The helper takes the request as its arguments (HelperArguments) and writes one line with
// the answer's status, then the body (exit status 0) or the failure's text (exit status 1).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/RtlTypes.h"

struct THttpHelperRequest {
  std::string Url;
  int TimeoutMs = 30000;
  int64_t MaxBodySize = 0;
  std::string CaFile;
  // When Host is set, Host:Port is reached at Address (THttpClient::SetAddress).
  std::string Host, Address;
  int Port = 0;
};

// The helper's arguments after its own name, and back; false when they are not a request.
std::vector<std::string> HelperArguments(const THttpHelperRequest& request);
bool RequestFromArguments(const std::vector<std::string>& arguments, THttpHelperRequest& request);

// The helper's path: beside the running executable.
std::string HttpHelperPath();

// The body of the request, run by the helper; raises EHttpError as THttpClient does, also
// when the helper is missing or ends without an answer. cancelled (when set) is asked about
// four times a second; true kills the helper and raises "HTTP request cancelled".
TBytes GetBytesThroughHelper(const THttpHelperRequest& request, const std::function<bool()>& cancelled,
                             int& responseCode);
