// The first paint's update check against servers started here on 127.0.0.1: only a whole
// body naming a newer build asks; every failure is silent and ends within the time-out. The
// request runs in the web helper, waited for on a thread of its own; the question comes on
// the interface thread.
#include <dlfcn.h>
#include <unistd.h>

#include "ProgramFixture.h"
#include "app/UpdateCheck.h"
#include "platform/classes/VersionInfo.h"
#include "platform/shell/ShellExecute.h"
#include "platform/win/Libraries.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Threads.h"
#include "tests/support/FakeHttpServer.h"

namespace e2e {
namespace {

class UpdateCheckTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    FPreviousOpener = SetUrlOpener([this](const String& url) {
      Opened.push_back(Utf8(url));
      return true;
    });
  }
  void TearDown() override {
    SetUrlOpener(FPreviousOpener);
    ProgramTest::TearDown();
  }
  // Points the check at kestrune.test:port on 127.0.0.1, trusting the test root.
  void UseServer(int port, const char* path, bool trusted = true) const {
    UpdateSource.Url = Utf8ToString("https://kestrune.test:" + std::to_string(port) + path);
    UpdateSource.Host = u"kestrune.test";
    UpdateSource.Port = port;
    UpdateSource.Address = u"127.0.0.1";
    UpdateSource.CaFile = trusted ? Utf8ToString(TestPki().caFile) : String();
    UpdateSource.TimeoutMs = 1500;
  }
  // Starts the check and lets the interface thread run until its answer is in.
  void CheckAndAwaitAnswer() {
    Main->CheckForNewVersion();
    EXPECT_TRUE(Main->VersionCheckRunning()) << "the answer is handed over from the message loop";
    while (Main->VersionCheckRunning()) {
      ProcessMessages();
      Sleep(5);
    }
  }

  std::vector<std::string> Opened;

 private:
  TUrlOpener FPreviousOpener;
};

const std::string kQuestion = "New version available, open www pages for download new version?";

TEST_F(UpdateCheckTest, ANewerBuildAsksAndAnythingElseStaysSilent) {
  TFakeHttpServer server(VersionFileAnswer, TestPki().namedCertFile, TestPki().namedKeyFile);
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
    CheckAndAwaitAnswer();
    EXPECT_EQ(Boxes, each.asks ? std::vector<std::string>{kQuestion} : std::vector<std::string>{});
  }
  EXPECT_TRUE(Opened.empty()) << "answering No opens nothing";
  EXPECT_EQ(dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr) << "the web helper made the requests";
}

TEST_F(UpdateCheckTest, AnUntrustedCertificateARefusedOrSilentServerAreIgnored) {
  TFakeHttpServer tls(VersionFileAnswer, TestPki().namedCertFile, TestPki().namedKeyFile);
  TLoopbackListener silent;  // takes connections and never answers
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
    CheckAndAwaitAnswer();
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(Main->VersionText().empty());
  }
}

// Closing the program while the server keeps the request waiting cancels the request: the
// window goes without waiting for the time-out, asks nothing, and the web library is unloaded.
TEST_F(UpdateCheckTest, ARequestStillRunningWhenTheProgramClosesIsCancelled) {
  TLoopbackListener silent;  // takes connections and never answers
  ASSERT_GT(silent.Port(), 0);
  Start("en");
  UseServer(silent.Port(), "/download/QuillaneVer.txt");
  UpdateSource.TimeoutMs = 600000;  // a close that waited for it would stop the whole test run
  Main->CheckForNewVersion();
  const int connection = silent.AcceptOne();  // the request has connected and waits for the answer
  ASSERT_GE(connection, 0);
  EXPECT_TRUE(Main->VersionCheckRunning());
  delete Main;
  Main = nullptr;
  close(connection);
  Pump();
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr) << "libcurl is still loaded";
}

}  // namespace
// The program's version information (what the desktop shows as its version) names the build the
// update check compares against.
TEST(ProgramVersion, VersionInformationNamesTheRunningBuild) {
  const String program = GetModuleFileName(nullptr);
  DWORD handle = 0;
  std::vector<uint8_t> block(GetFileVersionInfoSizeW(program, &handle));
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(GetFileVersionInfoW(program, handle, DWORD(block.size()), block.data()));
  const void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, value, sizeof fixed);
  EXPECT_EQ(fixed.dwFileVersionMS, (1u << 16) | 6u) << "the About window says version 1.6";
  EXPECT_EQ(int(fixed.dwFileVersionLS & 0xFFFF), kRunningBuild);
}

}  // namespace e2e
