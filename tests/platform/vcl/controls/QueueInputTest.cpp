// Input waits in the thread's message queue until a loop takes it: a loop that
// holds the capture and pumps messages itself sees the moves and the release,
// with their time and cursor position; a key typed ahead reaches the window
// focused when a loop takes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/InputQueue.h"
#include "platform/win/MessageLoop.h"
#include "tests/platform/vcl/support/QueuedInput.h"

namespace {

// Puts input into the queue, in places moves the focus before pumping, then pumps and checks which
// control got what. MouseAt aims at a point in a control's client area and turns it into screen
// coordinates, so the controls must be in place before it is called. One fixture pairs a control
// that runs its own loop on a press with a plain neighbour; the other has edits and a check box
// and starts with the focus in the first edit. The order of steps matters: pumping earlier would
// deliver the keys under the old focus.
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

  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TDragSource* Source = new TDragSource(Form.get());
  TCustomControl* Other = new TCustomControl(Form.get());
};

TEST_F(QueueInput, DragLoopUnderCaptureTakesMovesAndReleaseFromTheQueue) {
  int otherMoves = 0;
  Other->OnMouseMove = [&](TPersistent*, TShiftState, int, int) { ++otherMoves; };
  std::vector<INPUT> inputs = {
      MouseAt(*Source, Point(5, 5), MOUSEEVENTF_MOVE), MouseAt(*Source, Point(5, 5), MOUSEEVENTF_LEFTDOWN),
      MouseAt(*Source, Point(40, 20), MOUSEEVENTF_MOVE), MouseAt(*Other, Point(10, 10), MOUSEEVENTF_MOVE),
      MouseAt(*Other, Point(10, 10), MOUSEEVENTF_LEFTUP)};
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), 5u);
  EXPECT_TRUE(Source->Seen.empty()) << "input waits in the queue until a loop takes it";
  // Dispatching the press starts Source's own loop, which takes the three inputs behind it before
  // this call returns. The first move and the press itself are not among those seen.
  Application->ProcessMessages();

  ASSERT_EQ(Source->Seen.size(), 3u);
  // Works out to (150, 100), as Other lies 140 to the right of Source and 90 below it. That is
  // well outside Source's 80 by 40, so only the capture can bring these messages there.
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
    // The halves are read as signed, since a captured pointer can be left of or above the window:
    // -5 would read as 65531 in an unsigned word.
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
  ProcessMessages();
  POINT cursor;
  GetCursorPos(cursor);
  keybd_event(static_cast<BYTE>('A'), 0, 0, 0);
  keybd_event(static_cast<BYTE>('A'), 0, KEYEVENTF_KEYUP, 0);
  std::vector<UINT> seen;
  MSG msg;
  // Nothing in this loop calls TranslateMessage, yet a WM_CHAR is expected between press and
  // release, so the character has to come out of the queue by itself.
  while (PeekMessage(msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    seen.push_back(msg.message);
    EXPECT_EQ(msg.hwnd, Source->Handle());
    EXPECT_NE(msg.time, 0u);
    EXPECT_EQ(msg.pt.x, cursor.x);
    EXPECT_EQ(static_cast<LONG>(GetMessageTime()), static_cast<LONG>(msg.time));
  }
  EXPECT_EQ(seen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(QueueInput, SyntheticHelpersDeliverThroughTheQueue) {
  std::vector<UINT> dispatched;
  Other->OnMouseDown = [&](TPersistent*, TMouseButton, TShiftState, int, int) {
    // Records 1 for a message that has a time. Comparing the list with {1} also proves that the
    // handler ran exactly once; otherwise the checks inside it could be skipped unnoticed.
    dispatched.push_back(static_cast<UINT>(GetMessageTime() != 0));
    const DWORD pos = GetMessagePos();
    const TPoint screen = Other->ClientToScreen(Point(7, 8));
    EXPECT_EQ(static_cast<int16_t>(LOWORD(pos)), screen.X);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(pos)), screen.Y);
  };
  InputClick(*Other, Point(7, 8));
  EXPECT_EQ(dispatched, (std::vector<UINT>{1}));
}

// Two edits and a check box whose access key takes the focus from them.
class QueuedKeys : public testing::Test {
 protected:
  void SetUp() override {
    Form->SetBounds(40, 40, 300, 200);
    First->SetParent(Form.get());
    First->SetBounds(10, 10, 150, 23);
    Second->SetParent(Form.get());
    Second->SetBounds(10, 50, 150, 23);
    Verify->SetParent(Form.get());
    Verify->SetBounds(10, 90, 150, 23);
    Verify->SetCaption(u"&Verify");
    Form->Show();
    First->SetFocus();
    // Handles what showing and focusing left in the queue, so that a test's own input comes first.
    ProcessMessages();
  }

  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TEdit* First = new TEdit(Form.get());
  TEdit* Second = new TEdit(Form.get());
  TCheckBox* Verify = new TCheckBox(Form.get());
};

INPUT KeyInput(WORD virtualKey, bool up) {
  INPUT input;
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

TEST_F(QueuedKeys, ADeviceKeyReachesTheFocusAsTakenAndAPostedKeyItsWindow) {
  struct Case {
    const char* Given;
    bool FromDevice;
    String First;
    String Second;
  };
  const Case cases[] = {
      {"typed on the keyboard", true, u"", u"a"},
      {"posted by the program", false, u"a", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Given);
    // The first case leaves text and focus in Second; both are reset so that the next case starts
    // alike.
    First->SetText(u"");
    Second->SetText(u"");
    First->SetFocus();
    ProcessMessages();
    if (c.FromDevice) {
      const INPUT keys[] = {KeyInput('A', false), KeyInput('A', true)};
      ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
    } else {
      PostMessage(First->Handle(), WM_KEYDOWN, 'A', 1);
      // The character is posted separately and a single a is expected, so the posted WM_KEYDOWN
      // must not bring a second one.
      PostMessage(First->Handle(), WM_CHAR, 'a', 1);
      PostMessage(First->Handle(), WM_KEYUP, 'A', static_cast<LPARAM>(0xC0000001u));
    }
    // The focus moves after the keys are queued but before they are taken. Device keys name no
    // window and follow it to Second; the posted ones carry First's handle and stay with First.
    Second->SetFocus();
    ProcessMessages();
    EXPECT_EQ(First->Text(), c.First);
    EXPECT_EQ(Second->Text(), c.Second);
  }
}

TEST_F(QueuedKeys, SpaceTypedRightAfterAnAccessKeyReachesTheControlItFocused) {
  const INPUT keys[] = {KeyInput(VK_MENU, false), KeyInput('V', false),      KeyInput('V', true),
                        KeyInput(VK_MENU, true),  KeyInput(VK_SPACE, false), KeyInput(VK_SPACE, true)};
  ASSERT_EQ(SendInput(6, keys, sizeof(INPUT)), 6u);
  ProcessMessages();
  EXPECT_EQ(First->Text(), u"") << "the space went to the edit focused when it was typed";
  EXPECT_FALSE(Verify->Checked()) << "Alt+V checks the box, Space unchecks it";
  // The box would also be unchecked if neither key had arrived; the focus shows that Alt+V did.
  EXPECT_EQ(GetFocus(), Verify->Handle());
}

TEST_F(QueuedKeys, TheCharacterOfAKeyGoesWhereItsKeyWentWhenTheKeyMovesTheFocus) {
  // Moves the focus in the middle of a keystroke, when First has the key-down but not yet its
  // character.
  First->OnKeyDown = [this](TPersistent*, WORD&, TShiftState) { Second->SetFocus(); };
  const INPUT keys[] = {KeyInput('A', false), KeyInput('A', true)};
  ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
  ProcessMessages();
  EXPECT_EQ(First->Text(), u"a");
  EXPECT_EQ(Second->Text(), u"");
  EXPECT_EQ(GetFocus(), Second->Handle());
}

TEST_F(QueuedKeys, TheWheelTurnedRightAfterATabReachesTheControlTheTabFocused) {
  std::vector<TWinControl*> turned;
  // The handlers take edit by value, because the loop variable is gone by the time they run.
  for (TEdit* edit : {First, Second})
    edit->OnMouseWheel = [&turned, edit](TPersistent*, TShiftState, int, TPoint, bool& handled) {
      turned.push_back(edit);
      handled = true;
    };
  // The point (200, 150) lies outside both edits, which end at x = 160 and y = 73 at the furthest,
  // so the wheel can reach Second only through the focus.
  INPUT wheel = MouseInputAt(Form->ClientToScreen(Point(200, 150)), MOUSEEVENTF_WHEEL);
  wheel.mi.mouseData = 120;
  const INPUT inputs[] = {KeyInput(VK_TAB, false), KeyInput(VK_TAB, true), wheel};
  ASSERT_EQ(SendInput(3, inputs, sizeof(INPUT)), 3u);
  ProcessMessages();
  EXPECT_EQ(GetFocus(), Second->Handle());
  EXPECT_EQ(turned, std::vector<TWinControl*>{Second});
}

}  // namespace
