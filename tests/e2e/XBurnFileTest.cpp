// The file being written, as the job window shows it on a virtual X server during a burn of
// many small files. The test starts the server and runs this program again as the program's
// process (XBurnFile.TheProgramOnTheServer), which starts the burn and reports what the window
// shows from a timer served by the program's own loop.
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "JobFixture.h"
#include "controls/VadMetroTile.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "tests/platform/XServer.h"

namespace e2e {
namespace xburnfile {
namespace {

using namespace std::chrono_literals;
using xserver::TReport;
using xserver::Value;

const char* const kDirVariable = "KES_E2E_XBURNFILE_DIR";
constexpr int kFiles = 8000;
constexpr int kFilesPerFolder = 1000;
constexpr const char* kSlowWriter =
    "[Drive E]\nVendor=QELVARON\nProduct=Virtual Writer\nProfile=writer\nMedium=DVD+RW\nWriteRate=8192\n";

// The colour of the job window's progress page.
constexpr int32_t kPageColour = 11955518;

std::string Step(const char* name, int step) { return name + std::to_string(step) + ".txt"; }

class XBurnFile : public JobTest {
 protected:
  void WriteMany(const fs::path& folder) const {
    for (int i = 0; i < kFiles; ++i) {
      const fs::path file = folder / ("d" + std::to_string(i / kFilesPerFolder)) / ("f" + std::to_string(i) + ".txt");
      if (i % kFilesPerFolder == 0) fs::create_directories(file.parent_path());
      std::ofstream(file) << "x";
    }
  }
};

TEST_F(XBurnFile, TheProgramOnTheServer) {
  const char* dirText = std::getenv(kDirVariable);
  if (!dirText) GTEST_SKIP() << "run by the XBurnFile tests";
  const fs::path dir(dirText);
  const fs::path many = Root / "src" / "many";
  WriteMany(many);
  Start("en", kSlowWriter);
  ChooserShown = true;
  Main->SetChooseJob([] { return 1; });
  Main->btnNewClick(nullptr);
  ASSERT_TRUE(Main->Burner->AddDir(U16(many), u"\\", u"*", TFileAttributes{ftAll}, true, spParentDirOnly));
  Main->UpdateFileList();
  Main->Show();
  Pump(20);
  InputClick(*Main->btnBurn, TPoint(20, 20));
  Pump(20);
  ASSERT_NE(Job(), nullptr);
  Job()->SetBounds(0, 0, Job()->Width(), Job()->Height());
  Pump(20);
  InputClick(*Job()->btnBurn, TPoint(20, 20));
  int step = 0;
  bool ended = false;
  TTimer poll(nullptr);
  poll.SetInterval(20);
  poll.OnTimer = [&](TPersistent*) {
    if (fs::exists(dir / "end.txt")) ended = true;
    const fs::path ask = dir / Step("ask", step);
    if (!fs::exists(ask)) return;
    const fs::path file = dir / Step("state", step++);
    std::ofstream out(file.string() + ".tmp");
    out << "percent " << Job()->pbProgress->Position() << "\n";
    const std::string shown = Utf8(Job()->lblFile->Caption());
    out << "names_a_file " << (shown.starts_with("\\many\\d") && shown.ends_with(".txt")) << "\n";
    const TPoint at = Job()->lblFile->ClientToScreen(TPoint(0, 0));
    out << "label " << at.X << " " << at.Y << " " << Job()->lblFile->Width() << " " << Job()->lblFile->Height() << "\n";
    out << "ended " << JobsEnded() << "\n";
    out.close();
    fs::rename(file.string() + ".tmp", file);
  };
  while (!ended) Application->HandleMessage();  // the program's own loop, as Run turns it
  poll.SetEnabled(false);
  std::ofstream(dir / "ended.txt") << "ended\n";
}

class XBurnFileOnServer : public XBurnFile {
 protected:
  void SetUp() override {
    XBurnFile::SetUp();
    if (std::getenv(kDirVariable)) GTEST_SKIP() << "this is the program's process";
    if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
    Dir = Root / "xburnfile";
    fs::create_directories(Dir);
    Server = std::make_unique<xserver::TServer>(Dir, "1024x768");
    ASSERT_FALSE(Server->Display().empty()) << "the X server did not start";
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    Program = xserver::RunTestProcess("XBurnFile.TheProgramOnTheServer", Server->Display(), kDirVariable, Dir);
    ASSERT_GT(Program, 0);
  }
  void TearDown() override {
    if (Program > 0) {
      std::ofstream(Dir / "end.txt") << "end\n";
      xserver::WaitFor(Dir / "ended.txt", 30s);
      xserver::Stop(Program);
    }
    Server.reset();
    XBurnFile::TearDown();
  }
  // Whether the label's place on the server's screen shows more than the page it lies on.
  bool ScreenShowsLabelText(const TReport& state) const {
    const xserver::TXwdScreen screen(Dir / "Xvfb_screen0");
    if (!screen.Valid() || Value(state, "label", 3) <= 0) return false;
    for (int y = 0; y < Value(state, "label", 3); ++y)
      for (int x = 0; x < Value(state, "label", 2); ++x)
        if (screen.At(Value(state, "label", 0) + x, Value(state, "label", 1) + y) != kPageColour) return true;
    return false;
  }
  TReport State() {
    std::ofstream(Dir / Step("ask", FStep)) << "state\n";
    const fs::path answer = Dir / Step("state", FStep++);
    return xserver::WaitFor(answer, 120s) ? xserver::ReadReport(answer) : TReport{};
  }
  fs::path Dir;
  std::unique_ptr<xserver::TServer> Server;
  pid_t Program = 0;

 private:
  int FStep = 0;
};

// The engine waits for the window at every file; a repaint for each held a burn of this many small
// files back for minutes, where the writer needs seconds.
TEST_F(XBurnFileOnServer, TheFileBeingWrittenIsShownWhileManyFilesBurnAtTheWritersPace) {
  bool namedWhileRunning = false;
  TReport state = State();
  for (const auto limit = std::chrono::steady_clock::now() + 90s;
       Value(state, "ended") == 0 && std::chrono::steady_clock::now() < limit; state = State()) {
    if (Value(state, "percent") < 100 && Value(state, "names_a_file") == 1 && ScreenShowsLabelText(state))
      namedWhileRunning = true;
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_EQ(Value(state, "ended"), 1) << "the burn still ran at " << Value(state, "percent") << "%";
  EXPECT_TRUE(namedWhileRunning) << "a file was named on the screen while the burn ran";
  std::this_thread::sleep_for(500ms);
  const TReport last = State();
  EXPECT_EQ(Value(last, "names_a_file"), 1) << "the last file stays named";
  EXPECT_TRUE(ScreenShowsLabelText(last)) << "and the screen shows it";
}

}  // namespace
}  // namespace xburnfile
}  // namespace e2e
