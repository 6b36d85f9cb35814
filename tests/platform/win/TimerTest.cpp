/*
 * Checks timers through a hidden window whose method counts WM_TIMER by timer id. Nothing arrives
 * unless messages are being dispatched, so the tests run a nested loop or Qt's own loop until the
 * expected count is reached.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <map>
#include <thread>

#include "platform/win/HiddenWindow.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"

namespace {

class TimerTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = AllocateHWnd([this](TMessage& msg) {
      if (msg.Msg == WM_TIMER) ++ticks_[msg.WParam];
    });
  }
  void TearDown() override {
    // A test may already have destroyed the window itself.
    if (IsWindow(window_)) DeallocateHWnd(window_);
  }

  HWND window_ = nullptr;
  std::map<WPARAM, int> ticks_;
};

TEST_F(TimerTest, FiresUntilKilledWithItsOwnId) {
  ASSERT_NE(SetTimer(window_, 7, 15, nullptr), 0u);
  RunNestedLoop([&] { return ticks_[7] == 3; });
  EXPECT_TRUE(KillTimer(window_, 7));
  // The second timer serves as a clock: its 60 ms span four periods of the killed one, whose count
  // must stay at 3.
  SetTimer(window_, 8, 60, nullptr);
  RunNestedLoop([&] { return ticks_[8] == 1; });
  EXPECT_EQ(ticks_[7], 3);
  EXPECT_FALSE(KillTimer(window_, 7));
}

TEST_F(TimerTest, TimerProcedureRunsInsteadOfTheWindow) {
  static int sProcTicks;
  sProcTicks = 0;
  // Without a window the call chooses the id, which is needed to kill the timer.
  UINT_PTR id = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++sProcTicks; });
  ASSERT_NE(id, 0u);
  RunNestedLoop([] { return sProcTicks == 2; });
  EXPECT_TRUE(KillTimer(nullptr, id));
  EXPECT_TRUE(ticks_.empty());
}

TEST_F(TimerTest, QtRunLoopDeliversTimers) {
  QEventLoop loop;
  HWND window = AllocateHWnd([&](TMessage& msg) {
    if (msg.Msg == WM_TIMER && ++ticks_[msg.WParam] == 2) loop.quit();
  });
  SetTimer(window, 1, 10, nullptr);
  loop.exec();
  EXPECT_EQ(ticks_[1], 2);
  DeallocateHWnd(window);
}

TEST_F(TimerTest, DestroyedWindowLosesItsTimers) {
  SetTimer(window_, 1, 10, nullptr);
  DeallocateHWnd(window_);
  EXPECT_FALSE(KillTimer(window_, 1));
  // The high word tells what is waiting in the queue now, so no tick may be left over.
  EXPECT_EQ(HIWORD(GetQueueStatus(QS_TIMER)), 0u);
}

TEST_F(TimerTest, OnlyTheOwningThreadSetsATimer) {
  // Starts non-zero so that the 0 must come from the refused call.
  UINT_PTR id = 1;
  std::thread([&] { id = SetTimer(window_, 1, 10, nullptr); }).join();
  EXPECT_EQ(id, 0u);
}

}  // namespace
