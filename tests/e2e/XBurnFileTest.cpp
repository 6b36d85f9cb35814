// The file being written, as the job window shows it on a virtual X server during a burn of
// many small files. The test starts the server and runs this program again as the program's
// process (XBurnFile.TheProgramOnTheServer), which starts the burn and reports what the window
// shows from a timer served by the program's own loop.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "JobFixture.h"
#include "TwoWriters.h"
#include "WriterChooser.h"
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
// Enough one-sector files that a repaint for each would hold the burn back for minutes.
constexpr int kFiles = 30000;
constexpr int kFilesPerFolder = 1000;
// Fast enough that the writer alone needs seconds for them.
const TWriterDrive kWriter{"Virtual Writer", "Medium=DVD+RW\nWriteRate=32768"};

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
  // The language and the number of writers chosen, as the parent process asks.
  std::string lang;
  int writers = 1;
  std::ifstream(dir / "setup.txt") >> lang >> writers;
  Start(lang, TwoWriters(kWriter, kWriter));
  ChooserShown = true;
  Main->SetChooseJob([] { return 1; });
  Main->btnNewClick(nullptr);
  ASSERT_TRUE(Main->Burner->AddDir(U16(many), u"\\", u"*", TFileAttributes{ftAll}, true, spParentDirOnly));
  Main->UpdateFileList();
  Main->Show();
  Pump(20);
  TWriterChoice both;
  both.Checks = {true, true};
  if (writers == 2) {
    AnswerWriterChooser(both);
    PickInDroppedList(*Main->cmbDrives, kBothWriters);
    Pump(20);
  }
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
    out << "burning " << Main->Burning() << "\n";
    out.close();
    fs::rename(file.string() + ".tmp", file);
  };
  while (!ended) Application->HandleMessage();  // the program's own loop, as Run turns it
  poll.SetEnabled(false);
  std::ofstream(dir / "ended.txt") << "ended\n";
}

struct TSetup {
  const char* Lang;
  int Writers;
  const char* FirstTitleEnd;  // the job window's title after its percentage, on the first writer
  const char* TitleEnd;       // on the last writer
};

// Names the case in the test's listed name.
void PrintTo(const TSetup& setup, std::ostream* out) { *out << setup.Lang << ", writers " << setup.Writers; }

// The titles of the server's windows, as the desktop reads them.
std::vector<std::string> WindowTitles(const std::string& display) {
  std::vector<std::string> titles;
  FILE* pipe = popen(("DISPLAY=" + display + " xdotool search --name . getwindowname %@ 2>/dev/null").c_str(), "r");
  if (!pipe) return titles;
  std::string title;
  for (int ch; (ch = std::fgetc(pipe)) != EOF;) {
    if (ch != '\n') title += static_cast<char>(ch);
    else titles.push_back(std::exchange(title, std::string()));
  }
  pclose(pipe);
  return titles;
}

class XBurnFileOnServer : public XBurnFile, public ::testing::WithParamInterface<TSetup> {
 protected:
  void SetUp() override {
    XBurnFile::SetUp();
    if (std::getenv(kDirVariable)) GTEST_SKIP() << "this is the program's process";
    if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
    Dir = Root / "xburnfile";
    fs::create_directories(Dir);
    std::ofstream(Dir / "setup.txt") << GetParam().Lang << " " << GetParam().Writers << "\n";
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
  // Whether a window's title is a percentage followed by this end.
  bool TitledWithProgress(const std::string& end, const std::string& percent = "") const {
    for (const std::string& title : WindowTitles(Server->Display()))
      if (title.ends_with("%" + end) && title.size() > end.size() + 1 && title.starts_with(percent)) return true;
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
// files back for minutes, where the writer needs seconds. The title names the drive being written.
TEST_P(XBurnFileOnServer, TheFileBeingWrittenIsShownWhileManyFilesBurnAtTheWritersPace) {
  bool namedWhileRunning = false, titledWhileRunning = false;
  TReport state = State();
  for (const auto limit = std::chrono::steady_clock::now() + 60s;
       Value(state, "burning") == 1 && std::chrono::steady_clock::now() < limit; state = State()) {
    if (Value(state, "percent") < 100 && Value(state, "names_a_file") == 1 && ScreenShowsLabelText(state))
      namedWhileRunning = true;
    if (Value(state, "percent") < 100 &&
        (TitledWithProgress(GetParam().FirstTitleEnd) || TitledWithProgress(GetParam().TitleEnd)))
      titledWhileRunning = true;
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_EQ(Value(state, "burning"), 0) << "the burn still ran at " << Value(state, "percent") << "%";
  EXPECT_TRUE(namedWhileRunning) << "a file was named on the screen while the burn ran";
  EXPECT_TRUE(titledWhileRunning) << "the title named the drive written while the burn ran: "
                                  << ::testing::PrintToString(WindowTitles(Server->Display()));
  std::this_thread::sleep_for(500ms);
  const TReport last = State();
  EXPECT_EQ(Value(last, "names_a_file"), 1) << "the last file stays named";
  EXPECT_TRUE(ScreenShowsLabelText(last)) << "and the screen shows it";
  EXPECT_TRUE(TitledWithProgress(GetParam().TitleEnd, "100.0%"))
      << ::testing::PrintToString(WindowTitles(Server->Display()));
}

INSTANTIATE_TEST_SUITE_P(OneWriterAndTwo, XBurnFileOnServer,
                         ::testing::Values(TSetup{"en", 1, " written to E: [Disc]", " written to E: [Disc]"},
                                           TSetup{"cz", 2, " vypáleno E: [Disk]", " vypáleno F: [Disk]"}),
                         [](const auto& info) { return std::string(info.param.Lang); });

}  // namespace
}  // namespace xburnfile
}  // namespace e2e
