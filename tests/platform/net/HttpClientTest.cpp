// The HTTP client against servers the tests start on 127.0.0.1: plain HTTP, TLS with a
// certificate made here, and a server that never answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/AnswerServer.h"
#include "platform/net/HttpClient.h"
#include "platform/rtl/Unicode.h"

namespace {

using kes_test::TAnswerServer;

// A self-signed certificate for "kestrune.test" and "localhost", made for the test run.
struct TCertificate {
  std::filesystem::path Dir =
      std::filesystem::temp_directory_path() / ("kes-net-" + std::to_string(getpid()));
  std::string Cert = (Dir / "cert.pem").string();
  std::string Key = (Dir / "key.pem").string();
  bool Made = kes_test::MakeTestCertificate(Dir, {"kestrune.test", "localhost"});

  ~TCertificate() { std::filesystem::remove_all(Dir); }
};

String UrlOf(const TAnswerServer& server, const char* host, const char* scheme, const char* path) {
  return Utf8ToString(server.Url(scheme, host, path));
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
  TAnswerServer server({"http"});
  ASSERT_GT(server.Port(), 0) << "the test server did not start";
  THttpClient client;
  EXPECT_EQ(client.Get(UrlOf(server, "127.0.0.1", "http", "/download/QuillaneVer.txt")), u"18");
  EXPECT_EQ(client.ResponseCode(), 200);
  EXPECT_EQ(StatusOf(client, UrlOf(server, "127.0.0.1", "http", "/nothing")), 404);
  EXPECT_EQ(client.ResponseCode(), 404);

  client.SetMaxBodySize(1000);
  EXPECT_THROW(client.GetBytes(UrlOf(server, "127.0.0.1", "http", "/big")), EHttpError);
  EXPECT_THROW(client.GetBytes(UrlOf(server, "127.0.0.1", "http", "/to-file")), EHttpError)
      << "a redirect to a local file is not followed";
  EXPECT_THROW(client.GetBytes(u"file:///etc/hostname"), EHttpError);
}

TEST(HttpClient, ASilentServerTimesOut) {
  TAnswerServer server({"silent"});
  ASSERT_GT(server.Port(), 0);
  THttpClient client;
  client.SetTimeout(300);
  try {
    client.GetBytes(UrlOf(server, "127.0.0.1", "http", "/"));
    FAIL() << "no time-out";
  } catch (const EHttpError& e) {
    EXPECT_EQ(e.ErrorCode(), 0);
    EXPECT_NE(e.Message().find(u"HTTP request failed"), String::npos);
  }
}

TEST(HttpClient, TlsVerifiesTheCertificateAndTheHostName) {
  TCertificate certificate;
  if (!certificate.Made) GTEST_SKIP() << "openssl could not make a certificate";
  TAnswerServer server({"https", certificate.Cert, certificate.Key});
  ASSERT_GT(server.Port(), 0);

  THttpClient untrusting;
  untrusting.SetTimeout(5000);
  EXPECT_EQ(StatusOf(untrusting, UrlOf(server, "localhost", "https", "/download/QuillaneVer.txt")), 0)
      << "an unknown issuer is refused";

  THttpClient client;
  client.SetTimeout(5000);
  client.SetCaFile(Utf8ToString(certificate.Cert));
  EXPECT_EQ(client.Get(UrlOf(server, "localhost", "https", "/download/QuillaneVer.txt")), u"18");
  EXPECT_EQ(StatusOf(client, UrlOf(server, "127.0.0.1", "https", "/download/QuillaneVer.txt")), 0)
      << "the certificate does not name 127.0.0.1";

  client.SetAddress(u"kestrune.test", server.Port(), u"127.0.0.1");
  EXPECT_EQ(client.Get(UrlOf(server, "kestrune.test", "https", "/download/QuillaneVer.txt")), u"18")
      << "a set address keeps the host name for verification";
}

}  // namespace
