// The crash dialog of a program with windows, shown by the dialog helper on a virtual X server
// of a real size and driven with real key presses (xdotool), as a person in front of it would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/rtl/ScopeExit.h"
#include "tests/platform/XServer.h"
#include "tests/support/ChildWait.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using TReport = std::map<std::string, std::vector<int>>;

// The program that crashes (what it shows chosen by script), its helper on the display given,
// the helper's notes in dir.
pid_t StartCrashingProgram(const std::string& display, const fs::path& dir, const char* script) {
  fs::create_directories(dir / "runtime");
  fs::permissions(dir / "runtime", fs::perms::owner_all);
  return xserver::RunProgram(
      {KOV_DIALOG_CHILD, KOV_DIALOG_TEST_HOST, script},
      {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "XDG_DATA_HOME=" + (dir / "data").string(),
       "XDG_RUNTIME_DIR=" + (dir / "runtime").string(), "KOV_DIALOG_ACTIONS=" + (dir / "actions").string(),
       "KOV_DIALOG_RESULT=" + (dir / "shown").string(), "KOV_DIALOG_SCRIPT=xinput"});
}

// Waits until the helper's notes hold the wanted values of name.
TReport WaitForNote(const fs::path& dir, const std::string& name, size_t count = 1, std::chrono::seconds limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  TReport report = xserver::ReadReport(dir / "shown");
  while (report[name].size() < count && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(100ms);
    report = xserver::ReadReport(dir / "shown");
  }
  return report;
}

int LastFocus(TReport& report) { return report["focus"].empty() ? -1 : report["focus"].back(); }

// The box lies in the screen, centred (the screen has no panels: its work area is all of it).
void ExpectCentredInScreen(const std::vector<int>& rect, int width, int height) {
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_GE(rect[0], 0);
  EXPECT_GE(rect[1], 0);
  EXPECT_LE(rect[0] + rect[2], width);
  EXPECT_LE(rect[1] + rect[3], height);
  EXPECT_NEAR(rect[0], (width - rect[2]) / 2, 1);
  EXPECT_NEAR(rect[1], (height - rect[3]) / 2, 1);
}

struct TScreenCase {
  int width, height;
};

// bShowBugReport, and the actions eaShowBugReport and eaCloseApplication.
constexpr int kShowButton = 3;
constexpr const char* kShowThenClose = "9\n13\n";

TEST(ExceptDialogXInputTest, TheBoxSitsOnTheScreenAndAnswersRealKeys) {
  if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
  for (const TScreenCase screen : {TScreenCase{1280, 1024}, TScreenCase{1024, 768}}) {
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    SCOPED_TRACE(size);
    const fs::path dir = fs::path(testing::TempDir()) / ("kovxinput_" + size + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    xserver::TServer server(dir, size);
    ASSERT_FALSE(server.Display().empty());
    const std::string display = server.Display();
    const pid_t program = StartCrashingProgram(display, dir, "xinput");
    ASSERT_NE(program, 0);
    // A failed step must not leave the program and its helper running.
    const TScopeExit stopProgram([program] { xserver::Stop(program); });
    TReport report = WaitForNote(dir, "rect1", 4);
    ASSERT_EQ(report["rect1"].size(), 4u) << test_support::FileText(dir / "shown");
    ExpectCentredInScreen(report["rect1"], screen.width, screen.height);
    // A click on the message gives the box the keyboard; Tab moves the focus round to "show bug report".
    const std::vector<int>& box = report["rect1"];
    EXPECT_TRUE(xserver::XdoTool(
        display, "mousemove " + std::to_string(box[0] + 30) + " " + std::to_string(box[1] + box[3] / 3) + " click 1"));
    for (int presses = 0; presses < 8 && LastFocus(report) != kShowButton; ++presses) {
      const size_t before = report["focus"].size();
      EXPECT_TRUE(xserver::XdoTool(display, "key Tab"));
      report = WaitForNote(dir, "focus", before + 1, 10s);
    }
    EXPECT_EQ(LastFocus(report), kShowButton);
    EXPECT_TRUE(xserver::XdoTool(display, "key ctrl+c"));
    EXPECT_EQ(WaitForNote(dir, "copied")["copied"].size(), 1u) << "Ctrl+C put the message on the clipboard";
    // Enter presses the focused button: the box with the report opens, on the screen too.
    EXPECT_TRUE(xserver::XdoTool(display, "key Return"));
    report = WaitForNote(dir, "rect2", 4);
    ASSERT_EQ(report["rect2"].size(), 4u) << test_support::FileText(dir / "shown");
    ExpectCentredInScreen(report["rect2"], screen.width, screen.height);
    const std::vector<int>& full = report["rect2"];
    EXPECT_TRUE(xserver::XdoTool(
        display, "mousemove " + std::to_string(full[0] + 30) + " " + std::to_string(full[1] + 20) + " click 1"));
    EXPECT_TRUE(xserver::XdoTool(display, "key Escape"));
    const int exitCode = test_support::WaitWithLimit(program, 60s);
    EXPECT_NE(exitCode, -1) << "Escape closed the box and the program";
    EXPECT_EQ(test_support::FileText(dir / "actions"), kShowThenClose);
    server.Stop();
    fs::remove_all(dir);
  }
}

// The settings name an assistant: its form sits on the screen too, and takes what a person types.
TEST(ExceptDialogXInputTest, TheAssistantFormSitsOnTheScreenAndTakesRealKeys) {
  if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
  const fs::path dir = fs::path(testing::TempDir()) / ("kovxassistant_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  xserver::TServer server(dir, "1024x768");
  ASSERT_FALSE(server.Display().empty());
  const std::string display = server.Display();
  const pid_t program = StartCrashingProgram(display, dir, "assistant");
  ASSERT_NE(program, 0);
  const TScopeExit stopProgram([program] { xserver::Stop(program); });
  TReport report = WaitForNote(dir, "form", 4);
  ASSERT_EQ(report["form"].size(), 4u) << test_support::FileText(dir / "shown");
  ExpectCentredInScreen(report["form"], 1024, 768);
  const std::vector<int>& form = report["form"];
  EXPECT_TRUE(xserver::XdoTool(
      display, "mousemove " + std::to_string(form[0] + 8) + " " + std::to_string(form[1] + 8) + " click 1"));
  // Typed into the edit that has the focus; Enter leaves it for the next item, the continue button,
  // which the next Enter presses.
  EXPECT_TRUE(xserver::XdoTool(display, "type 'it froze'"));
  EXPECT_TRUE(xserver::XdoTool(display, "key Return"));
  EXPECT_TRUE(xserver::XdoTool(display, "key Return"));
  EXPECT_NE(test_support::WaitWithLimit(program, 60s), -1);
  EXPECT_NE(test_support::FileText(dir / "actions").find("said=it froze"), std::string::npos)
      << test_support::FileText(dir / "actions");
  server.Stop();
  fs::remove_all(dir);
}

}  // namespace
