// The screen metrics callers centre and fit windows with: they are the desktop's
// screens, offscreen and on a virtual X server of a size of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vcl/controls/WindowLayer.h"
#include "platform/win/Environment.h"
#include "platform/win/SystemParameters.h"
#include "tests/platform/XServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Set, this variable marks a process as the one started on the X server, and its value is the
// directory where that process leaves its report. Unset, it makes ReportsTheMetrics skip in an
// ordinary run.
const char* const kScreenReportDirVariable = "KES_XSCREEN_DIR";

// The structure starts zeroed, so a lookup that fills in nothing leaves rcMonitor.right at 0,
// which the caller's ASSERT_GT stops on.
MONITORINFO PrimaryMonitor() {
  MONITORINFO info{};
  GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info;
}

TEST(ScreenMetrics, AreThoseOfThePrimaryMonitor) {
  ResetEnvironment();
  const MONITORINFO primary = PrimaryMonitor();
  ASSERT_GT(primary.rcMonitor.right, 0) << "no screen";
  struct TCase {
    int metric;
    long expected;
  };
  // The full-screen height is the work area less one caption: a work area 600 high with a 20 px
  // caption gives 580. The virtual screen equals the primary monitor's rectangle only because one
  // monitor is expected, as the last row checks.
  const TCase cases[] = {
      {SM_CXSCREEN, primary.rcMonitor.right - primary.rcMonitor.left},
      {SM_CYSCREEN, primary.rcMonitor.bottom - primary.rcMonitor.top},
      {SM_CXFULLSCREEN, primary.rcWork.right - primary.rcWork.left},
      {SM_CYFULLSCREEN, primary.rcWork.bottom - primary.rcWork.top - GetSystemMetrics(SM_CYCAPTION)},
      {SM_XVIRTUALSCREEN, primary.rcMonitor.left},
      {SM_YVIRTUALSCREEN, primary.rcMonitor.top},
      {SM_CXVIRTUALSCREEN, primary.rcMonitor.right - primary.rcMonitor.left},
      {SM_CYVIRTUALSCREEN, primary.rcMonitor.bottom - primary.rcMonitor.top},
      {SM_CMONITORS, 1},
  };
  for (const TCase& c : cases) EXPECT_EQ(GetSystemMetrics(c.metric), c.expected) << "metric " << c.metric;
  RECT work{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(std::vector<LONG>({work.left, work.top, work.right, work.bottom}),
            std::vector<LONG>({primary.rcWork.left, primary.rcWork.top, primary.rcWork.right, primary.rcWork.bottom}));
}

// The server is started with an 800x600 screen: the program sees that size,
// neither a fixed one nor the offscreen platform's.
TEST(XScreen, MetricsAreTheServersScreen) {
  // The process on the X server has the variable set and must not start a server of its own.
  if (std::getenv(kScreenReportDirVariable)) GTEST_SKIP() << "this is the windows' process";
  if (!xserver::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh adds them)";
  // The process id keeps the directories of test runs going on at the same time apart.
  const fs::path dir = fs::temp_directory_path() / ("kes-xscreen-" + std::to_string(getpid()));
  fs::create_directories(dir);
  xserver::TServer server(dir);
  ASSERT_FALSE(server.Display().empty()) << "the X server did not start";
  const pid_t program =
      xserver::RunTestProcess("XScreen.ReportsTheMetrics", server.Display(), kScreenReportDirVariable, dir);
  ASSERT_GT(program, 0);
  // The result is kept, not asserted here, so that a timeout still stops the program and the
  // server and removes the directory before the test fails.
  const bool reported = xserver::WaitFor(dir / "metrics.txt", 60s);
  xserver::Stop(program);
  server.Stop();
  // The report has to be read before remove_all deletes it.
  auto report = xserver::ReadReport(dir / "metrics.txt");
  fs::remove_all(dir);
  ASSERT_TRUE(reported) << "the program gave no metrics";
  EXPECT_EQ(report["screen"], (std::vector<int>{800, 600}));
  EXPECT_EQ(report["virtual"], (std::vector<int>{0, 0, 800, 600}));
  EXPECT_EQ(report["monitors"], std::vector<int>{1});
  EXPECT_EQ(report["work"], (std::vector<int>{0, 0, 800, 600})) << "no panel on the server";
}

TEST(XScreen, ReportsTheMetrics) {
  const char* dirName = std::getenv(kScreenReportDirVariable);
  if (!dirName) GTEST_SKIP() << "runs only as the program of the X screen test";
  const fs::path dir(dirName);
  {
    // The inner block closes the stream, and so flushes it, before the rename below.
    std::ofstream report(dir / "metrics.tmp");
    // Each line is a key and its numbers, looked up by that key in the waiting test: "virtual 0 0
    // 800 600" is compared with {0, 0, 800, 600}.
    report << "screen " << GetSystemMetrics(SM_CXSCREEN) << ' ' << GetSystemMetrics(SM_CYSCREEN) << '\n'
           << "virtual " << GetSystemMetrics(SM_XVIRTUALSCREEN) << ' ' << GetSystemMetrics(SM_YVIRTUALSCREEN) << ' '
           << GetSystemMetrics(SM_CXVIRTUALSCREEN) << ' ' << GetSystemMetrics(SM_CYVIRTUALSCREEN) << '\n'
           << "monitors " << GetSystemMetrics(SM_CMONITORS) << '\n';
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    report << "work " << work.left << ' ' << work.top << ' ' << work.right << ' ' << work.bottom << '\n';
  }
  // The waiting test looks for metrics.txt, so the name appears only once the contents are
  // complete; a rename within one directory never shows a half-written file.
  fs::rename(dir / "metrics.tmp", dir / "metrics.txt");
}

}  // namespace
