// Modal windows under real X input on a virtual X server (xdotool): a toolbar tile whose
// pointer left while the dialog it opened blocked the main window is no longer highlighted
// once the dialog closes. The test starts the server and runs this program again as the
// program's process (XModal.TheProgramOnTheServer), which does what the test asks in files
// and reports what it shows, from a timer, so also while a modal dialog runs its own loop.
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "JobFixture.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/XServer.h"

namespace e2e {
namespace xmodal {
namespace {

using namespace std::chrono_literals;
using TReport = std::map<std::string, std::vector<int>>;

const char* const kDirVariable = "KES_E2E_XMODAL_DIR";

std::string Step(const char* name, int step) { return name + std::to_string(step) + ".txt"; }

void WriteRect(std::ostream& out, const char* name, const TControl& control) {
  const TPoint origin = control.ClientToScreen(TPoint(0, 0));
  out << name << " " << origin.X << " " << origin.Y << " " << control.Width() << " " << control.Height() << "\n";
}

class XModal : public JobTest {};

TEST_F(XModal, TheProgramOnTheServer) {
  const char* dirText = std::getenv(kDirVariable);
  if (!dirText) GTEST_SKIP() << "run by the XModal tests";
  const fs::path dir(dirText);
  WriteRegistryString(u"path", U16(Root / "src"));
  StartShown();
  // Away from the screen's top left corner, which is then off every window.
  Main->SetBounds(100, 100, Main->Width(), Main->Height());
  // The chooser opens away from the New tile, so the pointer stays on the blocked main window.
  FrmNewProject->SetPosition(poDesigned);
  FrmNewProject->SetBounds(300, 250, FrmNewProject->Width(), FrmNewProject->Height());
  Pump(20);
  const auto writeState = [&](const fs::path& file) {
    std::ofstream out(file.string() + ".tmp");
    const TPoint tile = Main->btnNew->ClientToScreen(TPoint(Main->btnNew->Width() / 2, Main->btnNew->Height() / 2));
    out << "tile " << tile.X << " " << tile.Y << "\n";
    out << "hot " << Main->btnNew->MouseInControl() << "\n";
    out << "chooser " << (FrmNewProject && FrmNewProject->Visible()) << "\n";
    WriteRect(out, "main", *Main);
    if (FrmNewProject && FrmNewProject->Visible()) WriteRect(out, "dialog", *FrmNewProject);
    const String picture = U16(dir / "main.png");
    const TPoint inside = Main->btnNew->ClientToParent(TPoint(3, 3), Main);
    out << "own_colour "
        << (Main->RenderToPng(picture) &&
            PixelOfPicture(picture, inside.X, inside.Y) == Main->btnNew->Appearance()->Color())
        << "\n";
    out.close();
    fs::rename(file.string() + ".tmp", file);
  };
  int step = 0;
  bool busy = false;  // the timer fires again while the messages are let run
  TTimer poll(nullptr);
  poll.SetInterval(20);
  poll.OnTimer = [&](TPersistent*) {
    const fs::path ask = dir / Step("ask", step);
    if (busy || !fs::exists(ask)) return;
    busy = true;
    std::string command;
    std::ifstream(ask) >> command;
    if (command == "close_chooser" && FrmNewProject) PostMessage(FrmNewProject->Handle(), WM_CLOSE, 0, 0);
    Pump(20);
    writeState(dir / Step("state", step++));
    busy = false;
  };
  while (!fs::exists(dir / "end.txt")) {
    ProcessMessages();
    std::this_thread::sleep_for(10ms);
  }
  poll.SetEnabled(false);
  std::ofstream(dir / "ended.txt") << "ended\n";
}

int Value(const TReport& report, const std::string& name, size_t index = 0) {
  const auto found = report.find(name);
  return found == report.end() || found->second.size() <= index ? -1 : found->second[index];
}

std::string At(const TReport& report, const std::string& name) {
  return std::to_string(Value(report, name, 0)) + " " + std::to_string(Value(report, name, 1));
}

bool Inside(const TReport& report, const std::string& name, int x, int y) {
  const int left = Value(report, name, 0), top = Value(report, name, 1);
  return x >= left && y >= top && x < left + Value(report, name, 2) && y < top + Value(report, name, 3);
}

// What a window manager sends when a person closes a window: WM_DELETE_WINDOW to the top
// level window under the pointer (the server runs no window manager).

// The program's process on a fresh server, asked for its state with a command it does first.
class TProgramOnServer {
 public:
  explicit TProgramOnServer(const fs::path& dir) : FDir(dir), FServer(dir) {
    if (FServer.Display().empty()) return;
    // The program's process runs its one test whole, even when this run is split into shards.
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    FProgram = xserver::RunTestProcess("XModal.TheProgramOnTheServer", FServer.Display(), kDirVariable, dir);
  }
  ~TProgramOnServer() {
    std::ofstream(FDir / "end.txt") << "end\n";
    if (FProgram <= 0) return;
    xserver::WaitFor(FDir / "ended.txt", 30s);
    xserver::Stop(FProgram);
  }
  bool Running() const { return FProgram > 0; }
  TReport State(const std::string& command = "state") {
    std::ofstream(FDir / Step("ask", FStep)) << command << "\n";
    const fs::path answer = FDir / Step("state", FStep++);
    return xserver::WaitFor(answer, 120s) ? xserver::ReadReport(answer) : TReport{};
  }
  bool Xdo(const std::string& arguments) const { return xserver::XdoTool(FServer.Display(), arguments); }

 private:
  fs::path FDir;
  xserver::TServer FServer;
  pid_t FProgram = 0;
  int FStep = 0;
};

// The program's process started on its own server for each test.
class XModalOnServer : public XModal {
 protected:
  void SetUp() override {
    XModal::SetUp();
    if (std::getenv(kDirVariable)) GTEST_SKIP() << "this is the program's process";
    if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
    fs::create_directories(Root / "xmodal");
    Program = std::make_unique<TProgramOnServer>(Root / "xmodal");
    ASSERT_TRUE(Program->Running()) << "the X server or the program's process did not start";
  }
  void TearDown() override {
    Program.reset();
    XModal::TearDown();
  }
  std::unique_ptr<TProgramOnServer> Program;
};

TEST_F(XModalOnServer, TheNewTileIsNoLongerHighlightedAfterThePointerLeftDuringTheChooser) {
  const TReport first = Program->State();
  ASSERT_EQ(Value(first, "chooser"), 0) << "the program did not show its main window";

  const int tileX = Value(first, "tile"), tileY = Value(first, "tile", 1);
  EXPECT_TRUE(Program->Xdo("mousemove " + At(first, "tile")));
  EXPECT_EQ(Value(Program->State(), "hot"), 1) << "the pointer on the tile highlights it";
  EXPECT_TRUE(Program->Xdo("click 1"));
  const TReport open = Program->State();
  ASSERT_EQ(Value(open, "chooser"), 1) << "a click on the New tile opens the chooser";
  ASSERT_FALSE(Inside(open, "main", 2, 2) || Inside(open, "dialog", 2, 2) || !Inside(open, "main", tileX, tileY) ||
               Inside(open, "dialog", tileX, tileY)) << "the corner is off every window, the tile on the main window only";
  EXPECT_EQ(Value(open, "hot"), 1) << "the pointer is still on the tile";
  EXPECT_TRUE(Program->Xdo("mousemove 2 2"));
  Program->State();

  Program->State("close_chooser");  // the chooser's loop ends once the report is written
  const TReport after = Program->State();
  EXPECT_EQ(Value(after, "chooser"), 0);
  EXPECT_EQ(Value(after, "hot"), 0) << "the pointer left the tile while the chooser was open";
  EXPECT_EQ(Value(after, "own_colour"), 1) << "the tile shows its own colour, not the highlight";
}

}  // namespace
}  // namespace xmodal
}  // namespace e2e
