// kes_http_get: runs one GET for a program that keeps the web libraries out of its own
// process (HttpHelper.h); the request comes as arguments, the answer goes to standard output.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpHelper.h"
#include "platform/rtl/Unicode.h"

namespace {

int Answer(int status, const std::string& text, int exitStatus) {
  std::printf("%d\n", status);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? exitStatus : 2;
}

}  // namespace

int main(int argc, char** argv) {
  THttpHelperRequest request;
  if (!RequestFromArguments(std::vector<std::string>(argv + 1, argv + argc), request)) {
    std::fputs("usage: kes_http_get URL TIMEOUT_MS MAX_BYTES CA_FILE HOST PORT ADDRESS\n", stderr);
    return 2;
  }
  THttpClient client;
  client.SetTimeout(request.TimeoutMs);
  client.SetMaxBodySize(request.MaxBodySize);
  client.SetCaFile(Utf8ToString(request.CaFile));
  if (!request.Host.empty()) client.SetAddress(Utf8ToString(request.Host), request.Port, Utf8ToString(request.Address));
  try {
    const TBytes body = client.GetBytes(Utf8ToString(request.Url));
    return Answer(client.ResponseCode(), std::string(body.begin(), body.end()), 0);
  } catch (const EHttpError& e) {
    return Answer(e.ErrorCode(), StringToUtf8(e.Message()), 1);
  }
}
