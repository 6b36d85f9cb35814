// The window layer the toolbar family calls: screens, the window of a painting
// context, redrawing on request, mouse tracking, key names, and the
// application's own message hooks.
#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/WindowLayer.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"

namespace {

// Runs the window layer's calls against live forms and the primary screen. Small form classes
// override WndProc to note the messages they hear, and the tests compare these notes with what a
// call should have caused. The difference between work done inside a call and work left for the
// message queue matters throughout: where a test checks without first running ProcessMessages, the
// effect must come before the call returns.
TEST(Monitors, PointsRectsAndWindowsFindTheirScreen) {
  QScreen* primary = QGuiApplication::primaryScreen();
  ASSERT_TRUE(primary);
  const QRect bounds = primary->geometry();
  const POINT inside{bounds.left() + 5, bounds.top() + 5};
  const POINT far{bounds.right() + 100000, bounds.bottom() + 100000};
  // At the ends of the coordinate range, as a stored place of a toolbar can be.
  const POINT farthest{INT_MAX, INT_MAX};
  // From here to a screen starting at 0 the distance is 2147483648, one more than an int holds, so
  // the nearest screen cannot be found with plain int arithmetic.
  const POINT farthestBack{INT_MIN, INT_MIN};
  struct TCase {
    POINT point;
    DWORD flags;
    // Whether a monitor is expected at all; only MONITOR_DEFAULTTONULL may give none, for a point
    // off the screen.
    bool found;
  };
  const TCase cases[] = {
      {inside, MONITOR_DEFAULTTONULL, true},          {far, MONITOR_DEFAULTTONULL, false},
      {far, MONITOR_DEFAULTTOPRIMARY, true},          {far, MONITOR_DEFAULTTONEAREST, true},
      {farthest, MONITOR_DEFAULTTONULL, false},       {farthest, MONITOR_DEFAULTTONEAREST, true},
      {farthestBack, MONITOR_DEFAULTTONEAREST, true},
  };
  for (const TCase& c : cases) {
    HMONITOR monitor = MonitorFromPoint(c.point, c.flags);
    EXPECT_EQ(monitor != nullptr, c.found) << c.point.x << " " << c.flags;
    MONITORINFO info;
    if (!monitor) continue;
    ASSERT_TRUE(GetMonitorInfo(monitor, &info));
    // Each monitor found is compared with the primary screen, the far points' nearest one
    // included, so the table counts on a single screen.
    EXPECT_EQ(info.rcMonitor.right - info.rcMonitor.left, bounds.width());
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    // The work area may be lower than the screen, as desktop panels can take a part of it.
    EXPECT_LE(info.rcWork.bottom - info.rcWork.top, bounds.height());
  }
  // Only the first few columns lie on the screen; a small overlap is enough, even when nearly the
  // whole rectangle is outside.
  const RECT overlapping{bounds.right() - 10, bounds.top(), bounds.right() + 1000000, bounds.top() + 10};
  EXPECT_NE(MonitorFromRect(&overlapping, MONITOR_DEFAULTTONULL), nullptr);
  // The width from INT_MIN to INT_MAX is 4294967295, which overflows an int, yet the rectangle
  // covers the screen and must find it.
  const RECT whole{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_NE(MonitorFromRect(&whole, MONITOR_DEFAULTTONULL), nullptr);
  const RECT beyond{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX};
  // The flag 0 is MONITOR_DEFAULTTONULL; the inside point is on the screen, so it gives the handle
  // to compare with.
  EXPECT_EQ(MonitorFromRect(&beyond, MONITOR_DEFAULTTONEAREST), MonitorFromPoint(inside, 0));
  TForm form(nullptr);
  form.SetBounds(bounds.left() + 20, bounds.top() + 20, 100, 80);
  EXPECT_EQ(MonitorFromWindow(form.Handle(), MONITOR_DEFAULTTONULL), MonitorFromPoint(inside, 0));
  MONITORINFO info;
  EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
}

// Counts a window's paints.
class TPaintCounter : public TForm {
 public:
  using TForm::TForm;
  int Paints = 0;
  // Hover and leave messages in the order they came; other mouse messages are left out.
  std::vector<UINT> Seen;

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_PAINT) ++Paints;
    if (message.Msg == WM_MOUSEHOVER || message.Msg == WM_MOUSELEAVE) Seen.push_back(message.Msg);
    TForm::WndProc(message);
  }
};

TEST(WindowLayer, ContextsKnowTheirWindowAndRedrawPaintsNow) {
  TPaintCounter form(nullptr);
  form.SetBounds(60, 60, 120, 90);
  form.Show();
  ProcessMessages();
  HDC dc = GetDC(form.Handle());
  EXPECT_EQ(WindowFromDC(dc), form.Handle());
  ReleaseDC(form.Handle(), dc);
  // The handle is only compared here, no longer drawn with: a released context must have lost its
  // window.
  EXPECT_EQ(WindowFromDC(dc), nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(WindowFromDC(memory), nullptr);
  DeleteDC(memory);

  // Drawing through a context clipped to a region stays inside it.
  HRGN region = CreateRectRgn(0, 0, 10, 10);
  HDC clipped = GetDCEx(form.Handle(), region, DCX_INTERSECTRGN | DCX_CACHE);
  EXPECT_EQ(WindowFromDC(clipped), form.Handle());
  RECT box;
  EXPECT_EQ(GetClipBox(clipped, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  ReleaseDC(form.Handle(), clipped);
  DeleteObject(AsObject(region));

  // Showing the form may paint it more than once, so the checks count from here and not from zero.
  const int before = form.Paints;
  EXPECT_TRUE(RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));
  // RDW_UPDATENOW paints inside the call, so the count is up before the queue is run.
  EXPECT_EQ(form.Paints, before + 1);
  EXPECT_TRUE(RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE));
  // Invalidating alone only marks the area; the paint waits for ProcessMessages below.
  EXPECT_EQ(form.Paints, before + 1);
  ProcessMessages();
  EXPECT_EQ(form.Paints, before + 2);
  EXPECT_FALSE(RedrawWindow(reinterpret_cast<HWND>(intptr_t{12345}), nullptr, nullptr, RDW_INVALIDATE));
}

// A form that paints its own frame answers WM_NCCALCSIZE by keeping the whole window.
class TOwnFrame : public TForm {
 public:
  using TForm::TForm;
  // Copies of the structures, since the one behind LParam is only good while its message is
  // handled.
  std::vector<NCCALCSIZE_PARAMS> Asked;

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg != WM_NCCALCSIZE) return TForm::WndProc(message);
    // With TRUE in WParam, LParam points to NCCALCSIZE_PARAMS; with FALSE it would be a plain RECT
    // and the cast below would be wrong.
    EXPECT_EQ(message.WParam, static_cast<WPARAM>(TRUE));
    Asked.push_back(*reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam));
    // Zero with rgrc[0] left untouched makes the proposed window rectangle the client area. The
    // inherited handler is not called, as it could change the rectangle.
    message.Result = 0;
  }
};

TEST(WindowLayer, AChangedFrameAsksForTheClientArea) {
  TOwnFrame form(nullptr);
  form.SetBounds(40, 40, 120, 90);
  form.Show();
  ProcessMessages();
  EXPECT_TRUE(form.Asked.empty());
  SetWindowPos(form.Handle(), nullptr, 50, 60, 130, 100, SWP_NOZORDER | SWP_FRAMECHANGED);
  ASSERT_EQ(form.Asked.size(), 1u);
  const NCCALCSIZE_PARAMS& asked = form.Asked[0];
  // The first rectangle is the new window place as edges: 50 + 130 is 180 and 60 + 100 is 160.
  EXPECT_EQ((std::vector<LONG>{asked.rgrc[0].left, asked.rgrc[0].top, asked.rgrc[0].right, asked.rgrc[0].bottom}),
            (std::vector<LONG>{50, 60, 180, 160}));
  // The second rectangle is the window before the change, still 120 wide.
  EXPECT_EQ(asked.rgrc[1].right - asked.rgrc[1].left, 120);
  // Only tested for null: the structure it points to belonged to the call that has returned.
  ASSERT_NE(asked.lppos, nullptr);
  RECT client;
  GetClientRect(form.Handle(), &client);
  // The client area has the full window size, as the form gave no part to a frame.
  EXPECT_EQ(client.right, 130);
  EXPECT_EQ(client.bottom, 100);
  SetWindowPos(form.Handle(), nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(form.Asked.size(), 1u);  // only a changed frame asks
}

TEST(WindowLayer, SetRedrawHoldsPaintingUntilResumed) {
  TPaintCounter form(nullptr);
  form.SetBounds(70, 70, 120, 90);
  form.Show();
  ProcessMessages();
  const int before = form.Paints;
  SendMessage(form.Handle(), WM_SETREDRAW, FALSE, 0);
  InvalidateRect(form.Handle(), nullptr, TRUE);
  // Neither a direct request nor the queue may paint while redraw is off, so both are tried.
  UpdateWindow(form.Handle());
  ProcessMessages();
  EXPECT_EQ(form.Paints, before);
  SendMessage(form.Handle(), WM_SETREDRAW, TRUE, 0);
  // No second InvalidateRect is made, so a paint must be due from what went before.
  UpdateWindow(form.Handle());
  EXPECT_EQ(form.Paints, before + 1);
}

TEST(WindowLayer, TrackedMouseHearsHoverOnceAndQueriesAndCancels) {
  TPaintCounter form(nullptr);
  form.SetBounds(80, 80, 120, 90);
  form.Show();
  // The pointer must be inside the window before tracking starts; otherwise a leave message would
  // be due at once.
  InputMouseMove(form, Point(30, 30));
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_HOVER | TME_LEAVE;
  track.hwndTrack = form.Handle();
  track.dwHoverTime = 20;
  ASSERT_TRUE(TrackMouseEvent(&track));
  TRACKMOUSEEVENT query;
  query.dwFlags = TME_QUERY;
  query.hwndTrack = form.Handle();
  ASSERT_TRUE(TrackMouseEvent(&query));
  EXPECT_EQ(query.dwFlags, TME_HOVER | TME_LEAVE);
  EXPECT_EQ(query.dwHoverTime, 20u);
  // The wait ends after two seconds if no hover comes. The unsigned difference stays right when
  // the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32.
  const DWORD start = GetTickCount();
  while (form.Seen.empty() && GetTickCount() - start < 2000) ProcessMessages();
  EXPECT_EQ(form.Seen, std::vector<UINT>{WM_MOUSEHOVER});
  // A query fills the structure in, so each query sets TME_QUERY again.
  query.dwFlags = TME_QUERY;
  ASSERT_TRUE(TrackMouseEvent(&query));
  // Hover tracking ends with its one message, while leave tracking goes on until the pointer
  // leaves or it is cancelled.
  EXPECT_EQ(query.dwFlags, TME_LEAVE);
  track.dwFlags = TME_LEAVE | TME_CANCEL;
  ASSERT_TRUE(TrackMouseEvent(&track));
  query.dwFlags = TME_QUERY;
  ASSERT_TRUE(TrackMouseEvent(&query));
  EXPECT_EQ(query.dwFlags, 0u);
}

TEST(WindowLayer, KeysHaveScanCodesAndNames) {
  struct TCase {
    UINT key;
    bool extended;
    std::string name;
  };
  const TCase cases[] = {{'A', false, "A"},
                         {'7', false, "7"},
                         {VK_F5, false, "F5"},
                         {VK_F12, false, "F12"},
                         {VK_RETURN, false, "Enter"},
                         {VK_CONTROL, false, "Ctrl"},
                         {VK_CONTROL, true, "Right Ctrl"},
                         {VK_DELETE, true, "Delete"},
                         {VK_PRIOR, true, "Page Up"},
                         {VK_SPACE, false, "Space"}};
  for (const TCase& c : cases) {
    const UINT scan = MapVirtualKey(c.key, MAPVK_VK_TO_VSC);
    ASSERT_NE(scan, 0u) << c.name;
    // The bare scan code does not carry the extended bit, so the way back is only checked for keys
    // that do not need it.
    if (!c.extended) {
      EXPECT_EQ(MapVirtualKey(scan, MAPVK_VSC_TO_VK), c.key) << c.name;
    }
    char16_t buffer[32];
    // Laid out as in a key message: scan code from bit 16, extended flag in bit 24. Scan code 0x1D
    // with the flag gives 0x011D0000, the right Ctrl.
    const LPARAM keyData = static_cast<LPARAM>(scan) << 16 | (c.extended ? LPARAM{1} << 24 : 0);
    const int length = GetKeyNameText(keyData, buffer, 32);
    EXPECT_EQ(StringToUtf8(String(buffer)), c.name);
    // The length leaves out the closing zero; the names are plain ASCII, so UTF-8 bytes and UTF-16
    // units count the same.
    EXPECT_EQ(length, static_cast<int>(c.name.size()));
  }
  char16_t small[3];
  // Room for three units holds two letters and the closing zero, so "Enter" is cut to "En".
  EXPECT_EQ(GetKeyNameText(LPARAM{0x1C} << 16, small, 3), 2);
  EXPECT_EQ(String(small), u"En");
  EXPECT_EQ(MapVirtualKey('Q', MAPVK_VK_TO_CHAR), UINT{'Q'});
  // A function key gives no character, which is reported as 0.
  EXPECT_EQ(MapVirtualKey(VK_F5, MAPVK_VK_TO_CHAR), 0u);
}

// Records the broadcasts a top-level window hears.
class TBroadcastForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<std::pair<UINT, LPARAM>> Heard;

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_DISPLAYCHANGE || message.Msg == WM_THEMECHANGED)
      Heard.emplace_back(message.Msg, message.LParam);
    TForm::WndProc(message);
  }
};

TEST(Broadcasts, ScreenAndThemeChangesReachTheForms) {
  TBroadcastForm form(nullptr);
  form.SetBounds(10, 10, 100, 80);
  form.Show();
  QScreen* primary = QGuiApplication::primaryScreen();
  const QRect size = primary->geometry();
  // The signal is emitted by hand with the unchanged size: the broadcast must follow the signal,
  // not a comparison of sizes.
  Q_EMIT primary->geometryChanged(size);
  QEvent theme(QEvent::ThemeChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &theme);
  // Exactly one of each, in this order. LParam packs the width low and the height high: 800 by 600
  // would be 600 * 65536 + 800, or 39322400.
  EXPECT_EQ(form.Heard, (std::vector<std::pair<UINT, LPARAM>>{
                            {WM_DISPLAYCHANGE, MAKELPARAM(size.width(), size.height())}, {WM_THEMECHANGED, 0}}));
}

TEST(ApplicationHooks, OnMessageAndMainWindowHooksSeeMessagesFirst) {
  TForm form(nullptr);
  std::vector<UINT> seen;
  Application->OnMessage = [&seen, &form](MSG& msg, bool& handled) {
    // The loop may also bring messages for other windows or the system's own; only the test's
    // messages are recorded.
    if (msg.hwnd != form.Handle() || msg.message < WM_USER) return;
    seen.push_back(msg.message);
    // The second message is marked as handled, but it is recorded first, so both appear in seen.
    handled = msg.message == WM_USER + 2;
  };
  std::vector<UINT> hooked;
  // The returned number is needed to take the hook out again. Returning true ends the handling,
  // and Result becomes the sender's answer.
  const int hook = Application->HookMainWindow([&hooked](TMessage& message) {
    if (message.Msg < WM_USER) return false;
    hooked.push_back(message.Msg);
    message.Result = 42;
    return true;
  });
  PostMessage(form.Handle(), WM_USER + 1, 0, 0);
  PostMessage(form.Handle(), WM_USER + 2, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  EXPECT_EQ(SendMessage(Application->Handle(), WM_USER + 5, 0, 0), 42);
  Application->UnhookMainWindow(hook);
  // Without the hook the same kind of message gets 0, and hooked keeps its single entry.
  EXPECT_EQ(SendMessage(Application->Handle(), WM_USER + 6, 0, 0), 0);
  EXPECT_EQ(hooked, std::vector<UINT>{WM_USER + 5});
  // The handler holds references to locals of this test, while Application lives on; left in place
  // it would use them after they are gone.
  Application->OnMessage = nullptr;
}

}  // namespace
