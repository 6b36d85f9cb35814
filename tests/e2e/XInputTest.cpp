// The PC side's file list under real X input on a virtual X server (xdotool): a real double
// click opens a folder within the desktop's double-click time, a click and Enter open one too,
// and a drag carries the rows selected at that moment. The test starts the server and
// runs this program again as the program's process (XInput.TheProgramOnTheServer); that
// process reports what it shows whenever the test asks.
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ProgramFixture.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/XServer.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using XInput = ProgramTest;
using TReport = std::map<std::string, std::vector<int>>;

const char* const kDirVariable = "KES_E2E_XINPUT_DIR";

std::string Step(const char* name, int step) { return name + std::to_string(step) + ".txt"; }

TEST_F(XInput, TheProgramOnTheServer) {
  const char* dirText = std::getenv(kDirVariable);
  if (!dirText) GTEST_SKIP() << "run by XInput.RealDoubleClicksAndDragsOnThePcList";
  const fs::path dir(dirText);
  for (const char* file :
       {"pc/a.bin", "pc/sub/inner.bin", "pc/sub/deeper/x.bin", "pc/sub/deeper/y.bin", "pc/sub/deeper/z.bin"})
    WriteSource(file);
  const fs::path pc = Root / "src" / "pc";
  WriteRegistryString(u"path", U16(pc));
  StartDataDisc("en");
  Main->Show();
  Pump(20);
  Main->SetBounds(0, 0, Main->Width(), Main->Height());  // the list inside the server's screen
  Pump(20);
  // "folder n" (0 the first folder, 1 sub, 2 sub/deeper), each PC row's middle on the screen
  // and whether it is selected, each disc row, and where the disc list takes a drop.
  const auto writeState = [&](const fs::path& file) {
    std::ofstream out(file.string() + ".tmp");
    const fs::path shown = Utf8(Main->ShellFolder());
    out << "folder " << (shown == pc ? 0 : shown == pc / "sub" ? 1 : shown == pc / "sub" / "deeper" ? 2 : -1) << "\n";
    for (int i = 0; i < Main->lbFiles->Items()->Count(); ++i) {
      const TListItem& row = *Main->lbFiles->Items()->Item(i);  // lives until the next row is asked for
      const std::string caption = Utf8(row.Caption());
      out << "selected_" << caption << " " << row.Selected() << "\n";
      const TPoint middle = Main->lbFiles->ClientToScreen(RowPoint(*Main->lbFiles, caption));
      out << "row_" << caption << " " << middle.X << " " << middle.Y << "\n";
    }
    for (int i = 0; i < Main->FileList->Items()->Count(); ++i)
      out << "disc_" << Utf8(Main->FileList->Items()->Item(i)->Caption()) << " 1\n";
    const TPoint drop = Main->FileList->ClientToScreen(TPoint(60, 120));
    out << "drop " << drop.X << " " << drop.Y << "\n";
    out.close();
    fs::rename(file.string() + ".tmp", file);
  };
  for (int step = 0; !fs::exists(dir / "end.txt");) {
    if (fs::exists(dir / Step("ask", step))) {
      Pump(20);
      writeState(dir / Step("state", step));
      ++step;
    }
    ProcessMessages();
    std::this_thread::sleep_for(10ms);
  }
  std::ofstream(dir / "ended.txt") << "ended\n";
}

std::string At(const TReport& report, const std::string& name) {
  const auto found = report.find(name);
  if (found == report.end() || found->second.size() < 2) return "0 0";
  return std::to_string(found->second[0]) + " " + std::to_string(found->second[1]);
}

int Value(const TReport& report, const std::string& name) {
  const auto found = report.find(name);
  return found == report.end() || found->second.empty() ? -1 : found->second[0];
}

TEST_F(XInput, RealDoubleClicksAndDragsOnThePcList) {
  if (std::getenv(kDirVariable)) GTEST_SKIP() << "this is the program's process";
  if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
  const fs::path dir = Root / "xinput";
  fs::create_directories(dir);
  xserver::TServer server(dir);
  ASSERT_FALSE(server.Display().empty()) << "the X server did not start";
  const std::string display = server.Display();
  // The program's process runs its one test whole, even when this run is split into shards.
  unsetenv("GTEST_TOTAL_SHARDS");
  unsetenv("GTEST_SHARD_INDEX");
  const pid_t program = xserver::RunTestProcess("XInput.TheProgramOnTheServer", display, kDirVariable, dir);
  ASSERT_GT(program, 0);
  int step = 0;
  const auto state = [&]() {
    std::ofstream(dir / Step("ask", step)) << "ask\n";
    const fs::path answer = dir / Step("state", step++);
    return xserver::WaitFor(answer, 120s) ? xserver::ReadReport(answer) : TReport{};
  };
  const auto xdo = [&](const std::string& arguments) {
    EXPECT_TRUE(xserver::XdoTool(display, arguments)) << arguments;
  };

  const TReport first = state();
  if (first.empty()) xserver::Stop(program);
  ASSERT_EQ(Value(first, "folder"), 0) << "the program did not show its first folder";
  xdo("mousemove " + At(first, "row_sub") + " click --repeat 2 --delay 80 1");
  const TReport sub = state();
  EXPECT_EQ(Value(sub, "folder"), 1) << "a real double click opens the folder";

  xdo("mousemove " + At(sub, "row_deeper") + " click 1");
  state();
  xdo("key Return");
  const TReport deeper = state();
  EXPECT_EQ(Value(deeper, "folder"), 2) << "Enter opens the selected folder";
  // The next click lands where the last one did: past the double-click time it is a click of its own.
  std::this_thread::sleep_for(1s);

  xdo("mousemove " + At(deeper, "row_x.bin") + " click 1");
  xdo("mousemove " + At(deeper, "row_z.bin") + " keydown ctrl click 1 keyup ctrl");
  const TReport selected = state();
  EXPECT_EQ(Value(selected, "selected_x.bin"), 1);
  EXPECT_EQ(Value(selected, "selected_y.bin"), 0);
  EXPECT_EQ(Value(selected, "selected_z.bin"), 1);
  // The drag starts on z.bin, where the last click was: past the double-click time.
  std::this_thread::sleep_for(1s);
  xdo("mousemove " + At(deeper, "row_z.bin") + " mousedown 1");
  xdo("mousemove_relative 20 5");
  state();  // the program has seen the drag begin before the pointer moves on
  xdo("mousemove " + At(deeper, "drop"));
  state();
  xdo("mouseup 1");
  const TReport dropped = state();
  EXPECT_EQ(Value(dropped, "disc_x.bin"), 1);
  EXPECT_EQ(Value(dropped, "disc_y.bin"), -1) << "a row not selected when the drag began";
  EXPECT_EQ(Value(dropped, "disc_z.bin"), 1);

  // A press on a row not selected selects it alone before the drag it starts at once.
  EXPECT_EQ(Value(dropped, "selected_x.bin") + Value(dropped, "selected_z.bin"), 2) << "rows selected before";
  xdo("mousemove " + At(deeper, "row_y.bin") + " mousedown 1 mousemove_relative 20 5");
  const TReport dragging = state();
  EXPECT_EQ(Value(dragging, "selected_x.bin"), 0);
  EXPECT_EQ(Value(dragging, "selected_y.bin"), 1);
  EXPECT_EQ(Value(dragging, "selected_z.bin"), 0);
  xdo("mousemove " + At(deeper, "drop"));
  state();
  xdo("mouseup 1");
  EXPECT_EQ(Value(state(), "disc_y.bin"), 1);

  std::ofstream(dir / "end.txt") << "end\n";
  xserver::WaitFor(dir / "ended.txt", 30s);
  xserver::Stop(program);
}

}  // namespace
}  // namespace e2e
