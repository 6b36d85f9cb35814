// The HTTP client against servers the tests start on 127.0.0.1: plain HTTP, TLS with a
// certificate made here, and a server that never answers.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/rtl/Unicode.h"

extern char** environ;

namespace {

const std::string kServerScript = KES_NET_TEST_DIR "/answer_server.py";

// A server process started by the test and ended by it.
class TAnswerServer {
 public:
  explicit TAnswerServer(std::vector<std::string> args) {
    args.insert(args.begin(), {"python3", kServerScript});
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&FPid, "python3", &actions, nullptr, argv.data(), environ) != 0) FPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    FILE* output = fdopen(pipeEnds[0], "r");
    if (output && std::fscanf(output, "%d", &FPort) != 1) FPort = 0;
    if (output) std::fclose(output);
  }
  ~TAnswerServer() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  TAnswerServer(const TAnswerServer&) = delete;
  TAnswerServer& operator=(const TAnswerServer&) = delete;

  int Port() const { return FPort; }
  String Url(const char* host, const char* scheme, const char* path) const {
    return Utf8ToString(std::string(scheme) + "://" + host + ":" + std::to_string(FPort) + path);
  }

 private:
  pid_t FPid = 0;
  int FPort = 0;
};

// A self-signed certificate for "kestrune.test" and "localhost", made for the test run.
struct TCertificate {
  std::filesystem::path Dir;
  std::string Cert, Key;
  bool Made = false;

  TCertificate() {
    Dir = std::filesystem::temp_directory_path() / ("kes-net-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
    Cert = (Dir / "cert.pem").string();
    Key = (Dir / "key.pem").string();
    std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=kestrune.test"
                          " -addext subjectAltName=DNS:kestrune.test,DNS:localhost -keyout " +
                          Key + " -out " + Cert + " >/dev/null 2>&1";
    Made = std::system(command.c_str()) == 0;
  }
  ~TCertificate() { std::filesystem::remove_all(Dir); }
};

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
  EXPECT_EQ(client.Get(server.Url("127.0.0.1", "http", "/download/QuillaneVer.txt")), u"18");
  EXPECT_EQ(client.ResponseCode(), 200);
  EXPECT_EQ(StatusOf(client, server.Url("127.0.0.1", "http", "/nothing")), 404);
  EXPECT_EQ(client.ResponseCode(), 404);

  client.SetMaxBodySize(1000);
  EXPECT_THROW(client.GetBytes(server.Url("127.0.0.1", "http", "/big")), EHttpError);
  EXPECT_THROW(client.GetBytes(server.Url("127.0.0.1", "http", "/to-file")), EHttpError)
      << "a redirect to a local file is not followed";
  EXPECT_THROW(client.GetBytes(u"file:///etc/hostname"), EHttpError);
}

TEST(HttpClient, ASilentServerTimesOut) {
  TAnswerServer server({"silent"});
  ASSERT_GT(server.Port(), 0);
  THttpClient client;
  client.SetTimeout(300);
  try {
    client.GetBytes(server.Url("127.0.0.1", "http", "/"));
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
  EXPECT_EQ(StatusOf(untrusting, server.Url("localhost", "https", "/download/QuillaneVer.txt")), 0)
      << "an unknown issuer is refused";

  THttpClient client;
  client.SetTimeout(5000);
  client.SetCaFile(Utf8ToString(certificate.Cert));
  EXPECT_EQ(client.Get(server.Url("localhost", "https", "/download/QuillaneVer.txt")), u"18");
  EXPECT_EQ(StatusOf(client, server.Url("127.0.0.1", "https", "/download/QuillaneVer.txt")), 0)
      << "the certificate does not name 127.0.0.1";

  client.SetAddress(u"kestrune.test", server.Port(), u"127.0.0.1");
  EXPECT_EQ(client.Get(server.Url("kestrune.test", "https", "/download/QuillaneVer.txt")), u"18")
      << "a set address keeps the host name for verification";
}

}  // namespace
