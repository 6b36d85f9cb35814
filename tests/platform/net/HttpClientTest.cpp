// The HTTP client against servers the tests start on 127.0.0.1: plain HTTP, TLS with the
// test root's certificate, and a server that never answers.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/HttpClient.h"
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

TEST(HttpClient, GetsTheBodyAndReportsErrorStatus) {
  TFakeHttpServer server(VersionFileAnswer);
  ASSERT_GT(server.Port(), 0) << "the test server did not start";
  THttpClient client;
  EXPECT_EQ(client.Get(UrlOf(server.Port(), "127.0.0.1", "http", "/download/QuillaneVer.txt")), u"18");
  EXPECT_EQ(client.ResponseCode(), 200);
  EXPECT_EQ(StatusOf(client, UrlOf(server.Port(), "127.0.0.1", "http", "/nothing")), 404);
  EXPECT_EQ(client.ResponseCode(), 404);

  client.SetMaxBodySize(1000);
  EXPECT_THROW(client.GetBytes(UrlOf(server.Port(), "127.0.0.1", "http", "/big")), EHttpError);
  EXPECT_THROW(client.GetBytes(UrlOf(server.Port(), "127.0.0.1", "http", "/to-file")), EHttpError)
      << "a redirect to a local file is not followed";
  EXPECT_THROW(client.GetBytes(u"file:///etc/hostname"), EHttpError);
}

TEST(HttpClient, ASilentServerTimesOut) {
  TLoopbackListener server;  // takes connections and never answers
  ASSERT_GT(server.Port(), 0);
  THttpClient client;
  client.SetTimeout(300);
  try {
    client.GetBytes(UrlOf(server.Port(), "127.0.0.1", "http", "/"));
    FAIL() << "no time-out";
  } catch (const EHttpError& e) {
    EXPECT_EQ(e.ErrorCode(), 0);
    EXPECT_NE(e.Message().find(u"HTTP request failed"), String::npos);
  }
}

TEST(HttpClient, TlsVerifiesTheCertificateAndTheHostName) {
  const TTestPki& pki = TestPki();
  TFakeHttpServer server(VersionFileAnswer, pki.namedCertFile, pki.namedKeyFile);
  ASSERT_GT(server.Port(), 0);

  THttpClient untrusting;
  untrusting.SetTimeout(5000);
  EXPECT_EQ(StatusOf(untrusting, UrlOf(server.Port(), "localhost", "https", "/download/QuillaneVer.txt")), 0)
      << "an unknown issuer is refused";

  THttpClient client;
  client.SetTimeout(5000);
  client.SetCaFile(Utf8ToString(pki.caFile));
  EXPECT_EQ(client.Get(UrlOf(server.Port(), "localhost", "https", "/download/QuillaneVer.txt")), u"18");
  EXPECT_EQ(StatusOf(client, UrlOf(server.Port(), "127.0.0.1", "https", "/download/QuillaneVer.txt")), 0)
      << "the certificate does not name 127.0.0.1";

  client.SetAddress(u"kestrune.test", server.Port(), u"127.0.0.1");
  EXPECT_EQ(client.Get(UrlOf(server.Port(), "kestrune.test", "https", "/download/QuillaneVer.txt")), u"18")
      << "a set address keeps the host name for verification";
}

}  // namespace
