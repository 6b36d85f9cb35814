// The drag loop and the keyboard menu as real windows on a virtual X server,
// driven with real X input (xdotool): the input reaches the windows through
// the thread's message queue as the offscreen tests give it. The test starts
// the server and runs this program again as the windows' process
// (XInput.ShowsTheWindows).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/Menus.h"
#include "tests/platform/XServer.h"
#include "tests/platform/vcl/support/QueuedInput.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sends real pointer and key input to a form in a second process and compares what the form heard
// with what was sent. The two processes meet only through files in a temporary folder: the
// windows' side writes ready.txt, the driving side sends its input and writes moved.txt, and the
// windows' side then answers with log.txt and result.txt. This environment variable carries the
// folder and decides which of the two tests does its work and which skips itself.
const char* const kReportDirVariable = "KES_XINPUT_DIR";

// Writes down the menu loop's messages, items by caption.
class TMenuForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<std::string> Log;
  // Ends the wait in the windows' process; set by any menu command, even one whose item is not
  // found.
  bool Commanded = false;

  void WndProc(TMessage& message) override {
    switch (message.Msg) {
      case WM_ENTERMENULOOP: Log.push_back("enter"); break;
      case WM_INITMENUPOPUP: Log.push_back("popup"); break;
      // A high word of 0xFFFF is how the menu loop says that the menu has closed and nothing is
      // selected.
      case WM_MENUSELECT: Log.push_back(HIWORD(message.WParam) == 0xFFFF ? "select none" : "select"); break;
      case WM_EXITMENULOOP: Log.push_back("exit"); break;
      case WM_COMMAND:
        // LParam holds a control's window when a control sent the command; only menu commands,
        // with 0 there, count.
        if (message.LParam != 0) break;
        if (TMenuItem* item = Menu()->FindItem(LOWORD(message.WParam)))
          Log.push_back("command " + StringToUtf8(StripHotkey(item->Caption())));
        Commanded = true;
        break;
      default: break;
    }
    TForm::WndProc(message);
  }
};

// Makes an item without an owner and hands it to the parent's list; returning it lets the caller
// hang a submenu below it.
TMenuItem* AddMenuItem(TMenuItem* parent, const String& caption) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(caption);
  parent->Add(item);
  return item;
}

TEST(XInput, RealInputReachesTheDragLoopAndTheKeyboardMenu) {
  if (std::getenv(kReportDirVariable)) GTEST_SKIP() << "this is the windows' process";
  if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
  // The process id keeps runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("kes-xinput-" + std::to_string(getpid()));
  fs::create_directories(dir);
  xserver::TServer server(dir);
  ASSERT_FALSE(server.Display().empty()) << "the X server did not start";
  const std::string display = server.Display();
  pid_t windows = xserver::RunTestProcess("XInput.ShowsTheWindows", display, kReportDirVariable, dir);
  ASSERT_GT(windows, 0);
  const bool ready = xserver::WaitFor(dir / "ready.txt", 60s);
  // Stopped before the assertion below, which would leave the test with the other process still
  // running.
  if (!ready) xserver::Stop(windows);
  ASSERT_TRUE(ready) << "the windows did not show";
  const std::vector<int> source = xserver::ReadReport(dir / "ready.txt").at("source");
  const int x = source.at(0) + 10, y = source.at(1) + 10;
  // The press is at 10, 10 in the source, which is 100 by 60. The first move stays inside, at 50,
  // 15; the second ends at 160, 70, outside it, where the button is let go. Only capture brings
  // that release to the source.
  for (const std::string& step :
       {"mousemove " + std::to_string(x) + " " + std::to_string(y), std::string("mousedown 1"),
        "mousemove " + std::to_string(x + 40) + " " + std::to_string(y + 5),
        "mousemove " + std::to_string(x + 150) + " " + std::to_string(y + 60), std::string("mouseup 1"),
        std::string("key alt"), std::string("key Right Down Down Return")})
    EXPECT_TRUE(xserver::XdoTool(display, step)) << step;
  // Off every window: none of them hears the pointer go, yet the program must know where it is.
  EXPECT_TRUE(xserver::XdoTool(display, "mousemove 700 550"));
  // Written only after the pointer has moved, so the other process cannot read its place too
  // early.
  std::ofstream(dir / "moved.txt") << "moved\n";
  const bool done = xserver::WaitFor(dir / "result.txt", 30s);
  xserver::Stop(windows);
  ASSERT_TRUE(done) << "the menu gave no command";
  auto result = xserver::ReadReport(dir / "result.txt");
  std::ifstream logFile(dir / "log.txt");
  std::vector<std::string> log;
  for (std::string line; std::getline(logFile, line);) log.push_back(line);
  // The server was given this folder, so it ends before the folder is removed.
  server.Stop();
  fs::remove_all(dir);
  // Vectors compare number by number, so three moves pass as well, while an empty list is less
  // than {2} and fails.
  EXPECT_GE(result["moves"], std::vector<int>{2}) << "the loop under capture took the moves";
  EXPECT_EQ(result["released"], std::vector<int>{1});
  EXPECT_EQ(result["outside"], std::vector<int>{1}) << "the last move was outside the control";
  EXPECT_EQ(result["cursor"], (std::vector<int>{700, 550})) << "the pointer as the window system has it";
  // Alt enters the loop and selects File, Right selects Edit, the first Down opens its popup on
  // Copy and the second goes to Paste. Return closes the menu, and the command comes only after
  // the loop's exit.
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "select", "select", "popup", "select", "select", "select none",
                                           "exit", "command Paste"}));
}

// The windows' side: a form with a drag source and a menu; reports where the
// source is, and what the input did once the menu gave a command.
TEST(XInput, ShowsTheWindows) {
  const char* dirName = std::getenv(kReportDirVariable);
  if (!dirName) GTEST_SKIP() << "runs only as the windows' process of the X input test";
  const fs::path dir(dirName);
  // Declared before the form, so it is destroyed after the form that uses it.
  TMainMenu menu(nullptr);
  TMenuItem* file = AddMenuItem(menu.Items(), u"&File");
  AddMenuItem(file, u"&Open");
  TMenuItem* edit = AddMenuItem(menu.Items(), u"&Edit");
  AddMenuItem(edit, u"&Copy");
  AddMenuItem(edit, u"&Paste");
  TMenuForm form(nullptr);
  form.SetMenu(&menu);
  form.SetPosition(poDesigned);
  form.SetBounds(60, 60, 400, 300);
  auto* source = new TDragSource(&form);
  source->SetParent(&form);
  source->SetBounds(20, 20, 100, 60);
  form.Show();
  // At least two seconds of message handling, so that the window is on the server and in its final
  // place before that place is reported.
  for (int i = 0; i < 100; ++i) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(20ms);
  }
  {
    const TPoint at = source->ClientToScreen(Point(0, 0));
    std::ofstream(dir / "ready.tmp") << "source " << at.X << ' ' << at.Y << ' ' << source->Width() << ' '
                                     << source->Height() << '\n';
  }
  // The report is written under another name and then renamed, so the waiting process never reads
  // a half-written file.
  fs::rename(dir / "ready.tmp", dir / "ready.txt");
  const auto end = std::chrono::steady_clock::now() + 60s;
  // Ends by itself after 60 seconds, so the process does not hang when the input gives no command.
  while (!form.Commanded && std::chrono::steady_clock::now() < end) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(10ms);
  }
  // The menu command comes before the last pointer move, so the cursor must not be read until that
  // move is reported.
  xserver::WaitFor(dir / "moved.txt", 30s);
  POINT cursor{};
  GetCursorPos(cursor);
  {
    int moves = 0, released = 0, outside = 0;
    for (const MSG& msg : source->Seen) {
      if (msg.message == WM_MOUSEMOVE) ++moves;
      if (msg.message != WM_LBUTTONUP) continue;
      ++released;
      // The coordinate is signed, since under capture it can be negative. For the release at 160
      // in a source 100 wide this gives 1.
      outside = static_cast<int16_t>(LOWORD(msg.lParam)) > source->Width() ? 1 : 0;
    }
    std::ofstream(dir / "result.tmp") << "moves " << moves << "\nreleased " << released << "\noutside " << outside
                                      << "\ncursor " << cursor.x << ' ' << cursor.y << '\n';
    // Closed at the end of this block, before the rename: the other side reads the log as soon as
    // result.txt appears.
    std::ofstream log(dir / "log.txt");
    for (const std::string& line : form.Log) log << line << '\n';
  }
  fs::rename(dir / "result.tmp", dir / "result.txt");
}

}  // namespace
