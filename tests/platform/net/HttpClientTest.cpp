// The HTTP client against servers the tests start on 127.0.0.1: plain HTTP, TLS with the
// test root's certificate, and a server that never answers; each request made in this
// process and through the web helper.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpHelper.h"
#include "platform/rtl/Unicode.h"
#include "tests/support/FakeHttpServer.h"

namespace {

String UrlOf(int port, const char* host, const char* scheme, const char* path) {
  return Utf8ToString(std::string(scheme) + "://" + host + ":" + std::to_string(port) + path);
}

int StatusOf(THttpClient& client, const String& url) {
  try {
    client.GetBytes(url);
    return 200;
  } catch (const EHttpError& e) {
    return e.ErrorCode();
  }
}

// Whether libcurl is in the process now.
bool CurlLoaded() {
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

// Run with false: the request in this process; with true: through the helper.
class HttpClient : public testing::TestWithParam<bool> {
 protected:
  THttpClient NewClient() const {
    THttpClient client;
    client.SetInHelper(GetParam());
    return client;
  }
};

INSTANTIATE_TEST_SUITE_P(Place, HttpClient, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return info.param ? "InHelper" : "InProcess";
});

TEST_P(HttpClient, GetsTheBodyAndReportsErrorStatus) {
  TFakeHttpServer server(VersionFileAnswer);
  ASSERT_GT(server.Port(), 0) << "the test server did not start";
  THttpClient client = NewClient();
  EXPECT_EQ(client.Get(UrlOf(server.Port(), "127.0.0.1", "http", "/download/QuillaneVer.txt")), u"18");
  EXPECT_EQ(client.ResponseCode(), 200);
  EXPECT_EQ(StatusOf(client, UrlOf(server.Port(), "127.0.0.1", "http", "/nothing")), 404);
  EXPECT_EQ(client.ResponseCode(), 404);

  client.SetMaxBodySize(1000);
  EXPECT_THROW(client.GetBytes(UrlOf(server.Port(), "127.0.0.1", "http", "/big")), EHttpError);
  EXPECT_THROW(client.GetBytes(UrlOf(server.Port(), "127.0.0.1", "http", "/to-file")), EHttpError)
      << "a redirect to a local file is not followed";
  EXPECT_THROW(client.GetBytes(u"file:///etc/hostname"), EHttpError);
  EXPECT_FALSE(CurlLoaded()) << "libcurl stays loaded with no request running";
}

TEST_P(HttpClient, ASilentServerTimesOut) {
  TLoopbackListener server;  // takes connections and never answers
  ASSERT_GT(server.Port(), 0);
  THttpClient client = NewClient();
  client.SetTimeout(300);
  try {
    client.GetBytes(UrlOf(server.Port(), "127.0.0.1", "http", "/"));
    FAIL() << "no time-out";
  } catch (const EHttpError& e) {
    EXPECT_EQ(e.ErrorCode(), 0);
    EXPECT_NE(e.Message().find(u"HTTP request failed"), String::npos);
  }
}

// A request that waits for a silent server, for its answer or in the TLS handshake, ends when
// another thread cancels it, long before its time-out; libcurl is loaded while it runs and
// unloaded after it, and never loaded here when the helper makes the request.
TEST_P(HttpClient, AnotherThreadCancelsARunningRequest) {
  for (const char* scheme : {"http", "https"}) {
    SCOPED_TRACE(scheme);
    TLoopbackListener server;
    ASSERT_GT(server.Port(), 0);
    std::atomic<bool> cancel = false;
    std::atomic<bool> loadedMeanwhile = false;
    THttpClient client = NewClient();
    client.SetTimeout(600000);  // a request that waited for it would stop the whole test run
    client.SetCancelCheck([&] {
      loadedMeanwhile = CurlLoaded();
      return cancel.load();
    });
    String error = u"no error";
    std::thread request([&] {
      try {
        client.GetBytes(UrlOf(server.Port(), "127.0.0.1", scheme, "/"));
      } catch (const EHttpError& e) {
        error = e.Message();
      }
    });
    const int connection = server.AcceptOne();
    cancel = true;
    request.join();
    if (connection >= 0) close(connection);
    EXPECT_GE(connection, 0) << "the request never connected";
    EXPECT_EQ(StringToUtf8(error), "HTTP request cancelled");
    EXPECT_EQ(loadedMeanwhile, !GetParam());
    EXPECT_FALSE(CurlLoaded());
  }
}

TEST_P(HttpClient, TlsVerifiesTheCertificateAndTheHostName) {
  const TTestPki& pki = TestPki();
  TFakeHttpServer server(VersionFileAnswer, pki.namedCertFile, pki.namedKeyFile);
  ASSERT_GT(server.Port(), 0);

  THttpClient untrusting = NewClient();
  untrusting.SetTimeout(5000);
  EXPECT_EQ(StatusOf(untrusting, UrlOf(server.Port(), "localhost", "https", "/download/QuillaneVer.txt")), 0)
      << "an unknown issuer is refused";

  THttpClient client = NewClient();
  client.SetTimeout(5000);
  client.SetCaFile(Utf8ToString(pki.caFile));
  EXPECT_EQ(client.Get(UrlOf(server.Port(), "localhost", "https", "/download/QuillaneVer.txt")), u"18");
  EXPECT_EQ(StatusOf(client, UrlOf(server.Port(), "127.0.0.1", "https", "/download/QuillaneVer.txt")), 0)
      << "the certificate does not name 127.0.0.1";

  client.SetAddress(u"kestrune.test", server.Port(), u"127.0.0.1");
  EXPECT_EQ(client.Get(UrlOf(server.Port(), "kestrune.test", "https", "/download/QuillaneVer.txt")), u"18")
      << "a set address keeps the host name for verification";
}

// Each server sends "/to-other" on to the other server's version file, and "/hop" on to the
// other server's "/to-other": a chain that changes scheme at every step.
TEST_P(HttpClient, ARedirectFromTlsToPlainHttpIsRefused) {
  const TTestPki& pki = TestPki();
  std::atomic<int> plainPort = 0;
  std::atomic<int> securePort = 0;
  const auto redirecting = [](const std::atomic<int>& otherPort, const char* otherScheme) {
    return [&otherPort, otherScheme](const THttpExchange& request) {
      const std::string path = PathOf(request.head);
      const std::string next = path == "/hop" ? "/to-other" : "/download/QuillaneVer.txt";
      const std::string location =
          std::string("Location: ") + otherScheme + "://localhost:" + std::to_string(otherPort.load()) + next + "\r\n";
      if (path == "/hop" || path == "/to-other") return THttpAnswer{"302 Found", location, ""};
      return VersionFileAnswer(request);
    };
  };
  TFakeHttpServer plain(redirecting(securePort, "https"));
  TFakeHttpServer secure(redirecting(plainPort, "http"), pki.namedCertFile, pki.namedKeyFile);
  ASSERT_GT(plain.Port(), 0);
  ASSERT_GT(secure.Port(), 0);
  plainPort = plain.Port();
  securePort = secure.Port();
  THttpClient client = NewClient();
  client.SetTimeout(5000);
  client.SetCaFile(Utf8ToString(pki.caFile));

  const struct {
    const char* scheme;
    const char* path;
    bool followed;
  } chains[] = {
      {"http", "/to-other", true},    // http -> https
      {"https", "/to-other", false},  // https -> http
      {"http", "/hop", false},        // http -> https -> http
  };
  for (const auto& chain : chains) {
    const int port = std::string(chain.scheme) == "https" ? securePort.load() : plainPort.load();
    const String url = UrlOf(port, "localhost", chain.scheme, chain.path);
    EXPECT_EQ(StatusOf(client, url) == 200, chain.followed) << StringToUtf8(url);
  }
}

// The helper takes only a whole request: seven arguments, numbers where numbers belong.
TEST(HttpHelper, ArgumentsCarryTheWholeRequestAndRefuseBrokenOnes) {
  const THttpHelperRequest request{
      "https://kestrune.test:8443/v", 1500, 1000, "/tmp/ca 1.pem", "kestrune.test", "127.0.0.1", 8443};
  THttpHelperRequest back;
  ASSERT_TRUE(RequestFromArguments(HelperArguments(request), back));
  EXPECT_EQ(HelperArguments(back), HelperArguments(request));
  for (const auto& [index, value] : {std::pair{1, "0"}, {1, "15x"}, {2, "-1"}, {5, ""}, {5, "port"}}) {
    std::vector<std::string> arguments = HelperArguments(request);
    arguments[index] = value;
    EXPECT_FALSE(RequestFromArguments(arguments, back)) << index << " = " << value;
  }
  EXPECT_FALSE(RequestFromArguments({"https://kestrune.test/v"}, back));
}

}  // namespace
