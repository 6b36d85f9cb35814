// A folder of many files dropped on the disc tree with a real drag on a virtual X server
// (xdotool): clicks given while its files go in are served at once, as during an Open, and the
// size shown afterwards reaches the size a burn lays out. The test starts the server and runs
// this program again as the program's process (XDrop.TheProgramOnTheServer), which reports what
// it shows from a timer, so also while the add runs its own loop.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ProgramFixture.h"
#include "app/SizeTexts.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/XServer.h"

namespace e2e {
namespace xdrop {
namespace {

using namespace std::chrono_literals;
using xserver::TReport;

const char* const kDirVariable = "KES_E2E_XDROP_DIR";
// Enough files that the engine measures the grown tree on a thread of its own.
constexpr int kFiles = 20000;
constexpr int kFilesPerFolder = 1000;

std::string Step(const char* name, int step) { return name + std::to_string(step) + ".txt"; }

class XDrop : public ProgramTest {
 protected:
  void WriteMany(const fs::path& folder) const {
    for (int i = 0; i < kFiles; ++i) {
      const fs::path file = folder / ("d" + std::to_string(i / kFilesPerFolder)) / ("f" + std::to_string(i) + ".txt");
      if (i % kFilesPerFolder == 0) fs::create_directories(file.parent_path());
      std::ofstream(file) << "x";
    }
  }
  void WriteRow(std::ostream& out, const std::string& caption) const {
    for (int i = 0; i < Main->lbFiles->Items()->Count(); ++i) {
      const TListItem& row = *Main->lbFiles->Items()->Item(i);
      if (Utf8(row.Caption()) != caption) continue;
      out << "selected_" << caption << " " << row.Selected() << "\n";
      const TPoint middle = Main->lbFiles->ClientToScreen(RowPoint(*Main->lbFiles, caption));
      out << "row_" << caption << " " << middle.X << " " << middle.Y << "\n";
    }
  }
  // Whether the status bar shows what a burn of the project lays out.
  bool ShowsLaidOutSize() const {
    const String shown = Main->StatusBar->Panels()->Items(0)->Text();
    if (!Main->Burner->Prepare()) return false;
    return shown == ProjectSizeText(Main->Text(u"IDS_28"), static_cast<int64_t>(Main->Burner->ImageSize()), false);
  }
  std::string ShownSize() const {
    std::string digits;
    for (char ch : Utf8(Main->StatusBar->Panels()->Items(0)->Text()))
      if (ch >= '0' && ch <= '9') digits += ch;
    return digits.empty() ? "-1" : digits;
  }
};

TEST_F(XDrop, TheProgramOnTheServer) {
  const char* dirText = std::getenv(kDirVariable);
  if (!dirText) GTEST_SKIP() << "run by the XDrop tests";
  const fs::path dir(dirText);
  const fs::path pc = Root / "src" / "pc";
  WriteMany(pc / "many");
  WriteSource("pc/other/one.txt");
  WriteRegistryString(u"path", U16(pc));
  StartDataDisc("en");
  Main->Show();
  Pump(20);
  Main->SetBounds(0, 0, Main->Width(), Main->Height());  // the lists inside the server's screen
  Pump(20);
  // Presses on the PC list while the add runs: the drag's own press comes before it.
  int pressesWhileAdding = 0;
  Main->lbFiles->OnMouseDown = [&](TPersistent*, TMouseButton, TShiftState, int, int) {
    if (Main->Adding()) ++pressesWhileAdding;
  };
  const auto writeState = [&](const fs::path& file, const std::string& command) {
    std::ofstream out(file.string() + ".tmp");
    out << "adding " << Main->Adding() << "\n";
    out << "presses_while_adding " << pressesWhileAdding << "\n";
    out << "shown " << ShownSize() << "\n";
    WriteRow(out, "many");
    WriteRow(out, "other");
    const TPoint drop = Main->FileList->ClientToScreen(TPoint(60, 120));
    out << "drop " << drop.X << " " << drop.Y << "\n";
    if (command == "laid_out") out << "shows_laid_out " << ShowsLaidOutSize() << "\n";
    out.close();
    fs::rename(file.string() + ".tmp", file);
  };
  int step = 0;
  bool busy = false;
  TTimer poll(nullptr);
  poll.SetInterval(20);
  poll.OnTimer = [&](TPersistent*) {
    const fs::path ask = dir / Step("ask", step);
    if (busy || !fs::exists(ask)) return;
    busy = true;
    std::string command;
    std::ifstream(ask) >> command;
    writeState(dir / Step("state", step++), command);
    busy = false;
  };
  while (!fs::exists(dir / "end.txt")) {
    ProcessMessages();
    std::this_thread::sleep_for(10ms);
  }
  poll.SetEnabled(false);
  std::ofstream(dir / "ended.txt") << "ended\n";
}

using xserver::At;
using xserver::Value;

class XDropOnServer : public XDrop {
 protected:
  void SetUp() override {
    XDrop::SetUp();
    if (std::getenv(kDirVariable)) GTEST_SKIP() << "this is the program's process";
    if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
    Dir = Root / "xdrop";
    fs::create_directories(Dir);
    Server = std::make_unique<xserver::TServer>(Dir);
    ASSERT_FALSE(Server->Display().empty()) << "the X server did not start";
    // The program's process runs its one test whole, even when this run is split into shards.
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    Program = xserver::RunTestProcess("XDrop.TheProgramOnTheServer", Server->Display(), kDirVariable, Dir);
    ASSERT_GT(Program, 0);
  }
  void TearDown() override {
    if (Program > 0) {
      std::ofstream(Dir / "end.txt") << "end\n";
      xserver::WaitFor(Dir / "ended.txt", 30s);
      xserver::Stop(Program);
    }
    Server.reset();
    XDrop::TearDown();
  }
  TReport State(const std::string& command = "state") {
    std::ofstream(Dir / Step("ask", FStep)) << command << "\n";
    const fs::path answer = Dir / Step("state", FStep++);
    return xserver::WaitFor(answer, 120s) ? xserver::ReadReport(answer) : TReport{};
  }
  void Xdo(const std::string& arguments) const {
    EXPECT_TRUE(xserver::XdoTool(Server->Display(), arguments)) << arguments;
  }
  fs::path Dir;
  std::unique_ptr<xserver::TServer> Server;
  pid_t Program = 0;

 private:
  int FStep = 0;
};

TEST_F(XDropOnServer, ClicksDuringTheAddAreServedAndTheShownSizeReachesTheLaidOutSize) {
  const TReport first = State();
  ASSERT_EQ(Value(first, "adding"), 0) << "the program did not show its window";
  Xdo("mousemove " + At(first, "row_many") + " mousedown 1");
  Xdo("mousemove_relative 20 5");
  State();  // the program has seen the drag begin before the pointer moves on
  Xdo("mousemove " + At(first, "drop"));
  State();
  // The click comes straight after the drop, while the dropped folder goes in.
  Xdo("mouseup 1 mousemove " + At(first, "row_other") + " click 1");
  const auto deadline = std::chrono::steady_clock::now() + 300s;
  TReport added = State();
  while (Value(added, "adding") == 1 && std::chrono::steady_clock::now() < deadline) added = State();
  ASSERT_EQ(Value(added, "adding"), 0) << "the add ended";
  EXPECT_EQ(Value(added, "presses_while_adding"), 1) << "the click was served while the files went in";
  EXPECT_EQ(Value(added, "selected_other"), 1) << "the click selected its row";
  EXPECT_EQ(Value(added, "selected_many"), 0);
  // A loaded machine: the program stands still, its engine's measuring too, for longer than any
  // fixed wait for the measure would last; the size shown still reaches what a burn lays out.
  const int interim = Value(added, "shown");
  ASSERT_EQ(kill(Program, SIGSTOP), 0);
  std::this_thread::sleep_for(35s);
  ASSERT_EQ(kill(Program, SIGCONT), 0);
  TReport later = State();
  for (const auto shown = std::chrono::steady_clock::now() + 60s;
       Value(later, "shown") == interim && std::chrono::steady_clock::now() < shown;) {
    std::this_thread::sleep_for(1s);
    later = State();
  }
  EXPECT_EQ(Value(State("laid_out"), "shows_laid_out"), 1) << "the shown size stayed at " << Value(later, "shown");
}

}  // namespace
}  // namespace xdrop
}  // namespace e2e
