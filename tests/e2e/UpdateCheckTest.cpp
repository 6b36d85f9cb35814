// The first paint's update check against servers started here on 127.0.0.1: only a whole
// body naming a newer build asks; every failure is silent and returns within the time-out.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ProgramFixture.h"
#include "app/UpdateCheck.h"
#include "platform/shell/ShellExecute.h"

extern char** environ;

namespace e2e {
namespace {

const std::string kServerScript = KES_NET_TEST_DIR "/answer_server.py";

// An answer server process of the test's own, ended with it.
class TServer {
 public:
  explicit TServer(std::vector<std::string> args) {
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
  ~TServer() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  TServer(const TServer&) = delete;
  TServer& operator=(const TServer&) = delete;
  int Port() const { return FPort; }

 private:
  pid_t FPid = 0;
  int FPort = 0;
};

class UpdateCheckTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    FCertDir = Root / "cert";
    fs::create_directories(FCertDir);
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=kestrune.test"
                                " -addext subjectAltName=DNS:kestrune.test -keyout " +
                                Key() + " -out " + Cert() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make the test certificate";
    FPreviousOpener = SetUrlOpener([this](const String& url) {
      Opened.push_back(Utf8(url));
      return true;
    });
  }
  void TearDown() override {
    SetUrlOpener(FPreviousOpener);
    ProgramTest::TearDown();
  }
  std::string Cert() const { return (FCertDir / "cert.pem").string(); }
  std::string Key() const { return (FCertDir / "key.pem").string(); }

  // Points the check at kestrune.test:port on 127.0.0.1, trusting the test's certificate.
  void UseServer(int port, const char* path, bool trusted = true) const {
    UpdateSource.Url = Utf8ToString("https://kestrune.test:" + std::to_string(port) + path);
    UpdateSource.Host = u"kestrune.test";
    UpdateSource.Port = port;
    UpdateSource.Address = u"127.0.0.1";
    UpdateSource.CaFile = trusted ? U16(Cert()) : String();
    UpdateSource.TimeoutMs = 1500;
  }

  std::vector<std::string> Opened;

 private:
  fs::path FCertDir;
  TUrlOpener FPreviousOpener;
};

const std::string kQuestion = "New version available, open www pages for download new version?";

TEST_F(UpdateCheckTest, ANewerBuildAsksAndAnythingElseStaysSilent) {
  TServer server({"https", Cert(), Key()});
  ASSERT_GT(server.Port(), 0) << "the test server did not start";
  Start("en");
  struct TCase {
    const char* path;
    bool asks;
  };
  for (const TCase& each : {TCase{"/download/QuillaneVer.txt", true}, TCase{"/ver17", false},
                            TCase{"/ver18crlf", false}, TCase{"/nothing", false}}) {
    SCOPED_TRACE(each.path);
    Boxes.clear();
    UseServer(server.Port(), each.path);
    Main->CheckForNewVersion();
    EXPECT_EQ(Boxes, each.asks ? std::vector<std::string>{kQuestion} : std::vector<std::string>{});
  }
  EXPECT_TRUE(Opened.empty()) << "answering No opens nothing";
}

TEST_F(UpdateCheckTest, AnUntrustedCertificateARefusedOrSilentServerAreIgnored) {
  TServer tls({"https", Cert(), Key()});
  TServer silent({"silent"});
  ASSERT_GT(tls.Port(), 0);
  ASSERT_GT(silent.Port(), 0);
  Start("en");
  struct TCase {
    const char* what;
    int port;
    bool trusted;
  };
  // Port 1 on the loopback has no listener, so the connection is refused.
  for (const TCase& each : {TCase{"untrusted certificate", tls.Port(), false}, TCase{"refused", 1, true},
                            TCase{"never answers", silent.Port(), true}}) {
    SCOPED_TRACE(each.what);
    UseServer(each.port, "/download/QuillaneVer.txt", each.trusted);
    Main->CheckForNewVersion();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(Main->VersionText.empty());
  }
}

}  // namespace
}  // namespace e2e
