// Where programs are told the taskbar is.
#include <gtest/gtest.h>

#include "platform/shell/AppBar.h"
#include "platform/vcl/controls/WindowLayer.h"

namespace {

// The work area is compared with the whole screen, and the strip it lacks is the taskbar: a work
// area ending at 1040 on a screen 1080 high gives a bottom bar from 1040 to 1080. Equal rectangles
// mean no bar.
TEST(AppBar, TheTaskbarIsTheEdgeTheWorkAreaLeavesOut) {
  struct TCase {
    RECT Work;
    bool Found;
    UINT Edge;
    RECT Bar;
  };
  const RECT screen{0, 0, 1920, 1080};
  const TCase cases[] = {
      {{0, 0, 1920, 1040}, true, ABE_BOTTOM, {0, 1040, 1920, 1080}},
      {{0, 32, 1920, 1080}, true, ABE_TOP, {0, 0, 1920, 32}},
      {{48, 0, 1920, 1080}, true, ABE_LEFT, {0, 0, 48, 1080}},
      {{0, 0, 1872, 1080}, true, ABE_RIGHT, {1872, 0, 1920, 1080}},
      {{0, 0, 1920, 1080}, false, ABE_BOTTOM, {0, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    UINT edge = ABE_BOTTOM;
    RECT bar{};
    EXPECT_EQ(TaskbarOfScreen(screen, c.Work, edge, bar), c.Found);
    if (!c.Found) continue;
    EXPECT_EQ(edge, c.Edge);
    EXPECT_EQ((std::vector<LONG>{bar.left, bar.top, bar.right, bar.bottom}),
              (std::vector<LONG>{c.Bar.left, c.Bar.top, c.Bar.right, c.Bar.bottom}));
  }
}

// The screen differs between machines, so the expected answers are worked out with TaskbarOfScreen
// from the same monitor. With no bar to be found, the messages report a hidden one at the bottom,
// two pixels high: on a screen ending at 1080 it runs from 1078 to 1080.
TEST(AppBar, MessagesAnswerForThePrimaryScreen) {
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
  APPBARDATA data;
  ASSERT_TRUE(SHAppBarMessage(ABM_GETTASKBARPOS, &data));
  UINT edge = 0;
  RECT bar{};
  const bool shown = TaskbarOfScreen(info.rcMonitor, info.rcWork, edge, bar);
  EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, &data), ABS_ALWAYSONTOP | (shown ? 0 : ABS_AUTOHIDE));
  EXPECT_EQ(data.uEdge, shown ? edge : ABE_BOTTOM);
  EXPECT_EQ(data.rc.bottom, shown ? bar.bottom : info.rcMonitor.bottom);
  EXPECT_EQ(data.rc.top, shown ? bar.top : info.rcMonitor.bottom - 2);
  EXPECT_EQ(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &data), 0u);
  EXPECT_EQ(SHAppBarMessage(ABM_NEW, &data), 0u);  // no bars of one's own
  // Eight bytes cannot hold an APPBARDATA, so the message answers 0 instead of filling it in.
  data.cbSize = 8;
  EXPECT_EQ(SHAppBarMessage(ABM_GETTASKBARPOS, &data), 0u);
  EXPECT_EQ(SHAppBarMessage(ABM_GETSTATE, nullptr), 0u);
}

}  // namespace
