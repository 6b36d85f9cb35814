// Input waits in the thread's message queue until a loop takes it: a loop that
// holds the capture and pumps messages itself sees the moves and the release,
// with their time and cursor position.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/vcl/QueuedInput.h"

namespace {

// Converts to screen coordinates, so that one batch of input can cross from one control to
// another.
INPUT MouseAt(TControl& control, TPoint point, DWORD flags) {
  return MouseInputAt(control.ClientToScreen(point), flags);
}

class QueueInput : public testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(40, 40, 300, 200);
    Source->SetParent(Form.get());
    Source->SetBounds(10, 10, 80, 40);
    Other->SetParent(Form.get());
    Other->SetBounds(150, 100, 80, 40);
    Form->Show();
  }

  // Must stay the first member: the two initialisers below call Form.get(), and members are
  // initialised in the order they are declared. The form owns both controls, so the test holds
  // plain pointers and deletes neither.
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TDragSource* Source = new TDragSource(Form.get());
  TCustomControl* Other = new TCustomControl(Form.get());
};

TEST_F(QueueInput, DragLoopUnderCaptureTakesMovesAndReleaseFromTheQueue) {
  int otherMoves = 0;
  Other->OnMouseMove = [&](TPersistent*, TShiftState, int, int) { ++otherMoves; };
  // The first move and the press reach Source before its own loop collects messages. The other
  // three are what that loop should take: a move inside Source, a move over Other and the release
  // there.
  std::vector<INPUT> inputs = {
      MouseAt(*Source, Point(5, 5), MOUSEEVENTF_MOVE), MouseAt(*Source, Point(5, 5), MOUSEEVENTF_LEFTDOWN),
      MouseAt(*Source, Point(40, 20), MOUSEEVENTF_MOVE), MouseAt(*Other, Point(10, 10), MOUSEEVENTF_MOVE),
      MouseAt(*Other, Point(10, 10), MOUSEEVENTF_LEFTUP)};
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), 5u);
  EXPECT_TRUE(Source->Seen.empty()) << "input waits in the queue until a loop takes it";
  // One call is enough: dispatching the press enters Source's loop, which empties the rest of the
  // batch before returning.
  Application->ProcessMessages();

  ASSERT_EQ(Source->Seen.size(), 3u);
  // Other's point seen from Source: with the bounds from SetUp it is (150 + 10 - 10, 100 + 10 -
  // 10), so (150, 100), well outside Source's 80 by 40.
  const TPoint otherInSource = Source->ScreenToClient(Other->ClientToScreen(Point(10, 10)));
  struct Expected {
    UINT Message;
    TPoint Client;
  };
  const Expected expected[] = {
      {WM_MOUSEMOVE, Point(40, 20)}, {WM_MOUSEMOVE, otherInSource}, {WM_LBUTTONUP, otherInSource}};
  for (size_t i = 0; i < 3; ++i) {
    const MSG& msg = Source->Seen[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(msg.message, expected[i].Message);
    EXPECT_EQ(msg.hwnd, Source->Handle()) << "the capture takes the mouse wherever it is";
    // Coordinates are packed as signed 16-bit words; without the cast a position of -1 would read
    // as 65535.
    EXPECT_EQ(static_cast<int16_t>(LOWORD(msg.lParam)), expected[i].Client.X);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(msg.lParam)), expected[i].Client.Y);
    const TPoint screen = Source->ClientToScreen(expected[i].Client);
    EXPECT_EQ(msg.pt.x, screen.X);
    EXPECT_EQ(msg.pt.y, screen.Y);
    EXPECT_NE(msg.time, 0u);
  }
  EXPECT_EQ(otherMoves, 0);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(QueueInput, KeysWaitInTheQueueWithTimeAndCursor) {
  Source->SetFocus();
  // Serves what the focus change queued, so that the loop below starts from the keys sent here.
  ProcessMessages();
  POINT cursor;
  GetCursorPos(cursor);
  keybd_event(static_cast<BYTE>('A'), 0, 0, 0);
  keybd_event(static_cast<BYTE>('A'), 0, KEYEVENTF_KEYUP, 0);
  std::vector<UINT> seen;
  MSG msg;
  // The filter takes key messages alone and leaves others in the queue. Nothing is dispatched, so
  // each message is checked as it was stored.
  while (PeekMessage(msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    seen.push_back(msg.message);
    EXPECT_EQ(msg.hwnd, Source->Handle());
    EXPECT_NE(msg.time, 0u);
    EXPECT_EQ(msg.pt.x, cursor.x);
    EXPECT_EQ(static_cast<LONG>(GetMessageTime()), static_cast<LONG>(msg.time));
  }
  // Two key events give three messages, with the character between press and release.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(QueueInput, SyntheticHelpersDeliverThroughTheQueue) {
  std::vector<UINT> dispatched;
  Other->OnMouseDown = [&](TPersistent*, TMouseButton, TShiftState, int, int) {
    // Stores 1 for a message with a time and 0 for one without. The final comparison with {1} thus
    // also proves that the handler ran, and ran once; the expectations in here could not fail if
    // it never did.
    dispatched.push_back(static_cast<UINT>(GetMessageTime() != 0));
    const DWORD pos = GetMessagePos();
    const TPoint screen = Other->ClientToScreen(Point(7, 8));
    EXPECT_EQ(static_cast<int16_t>(LOWORD(pos)), screen.X);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(pos)), screen.Y);
  };
  InputClick(*Other, Point(7, 8));
  EXPECT_EQ(dispatched, (std::vector<UINT>{1}));
}

}  // namespace
