// WM_NCHITTEST is asked before the mouse is routed and its answer steers the
// press: HTTRANSPARENT hands the mouse to the window beneath, HTCAPTION moves
// the form and the sizing codes size it. Input goes through the queue as a
// device gives it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/SystemClock.h"
#include "tests/platform/vcl/support/QueuedInput.h"

namespace {

// A control that answers WM_NCHITTEST with a fixed part.
TCustomControl* PartControl(TWinControl& parent, TRect bounds, LRESULT part) {
  auto* control = new TCustomControl(&parent);
  control->SetParent(&parent);
  control->SetBoundsRect(bounds);
  control->SetWindowProc([control, part](TMessage& message) {
    if (message.Msg == WM_NCHITTEST) message.Result = part;
    else control->TCustomControl::WndProc(message);
  });
  return control;
}

// A form that writes down its frame messages and may limit its size.
class TFrameForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<std::string> Log;
  int MaxTrackWidth = 0;
  TPoint MinTrack;     // zero: the desktop's
  int SizingStep = 0;  // WM_SIZING rounds the width down to a multiple of it
  int ForcedWidth = 0;
  TRect MaxPlace;  // empty: the work area

  void WndProc(TMessage& message) override {
    switch (message.Msg) {
      case WM_ENTERSIZEMOVE: Log.push_back("enter"); break;
      case WM_EXITSIZEMOVE: Log.push_back("exit"); break;
      case WM_MOVING: Log.push_back("moving"); break;
      case WM_SIZING: Sizing(message); break;
      case WM_GETMINMAXINFO:
        if (MaxTrackWidth) reinterpret_cast<MINMAXINFO*>(message.LParam)->ptMaxTrackSize.x = MaxTrackWidth;
        if (MinTrack.X) reinterpret_cast<MINMAXINFO*>(message.LParam)->ptMinTrackSize = POINT{MinTrack.X, MinTrack.Y};
        if (!MaxPlace.IsEmpty()) {
          auto& info = *reinterpret_cast<MINMAXINFO*>(message.LParam);
          info.ptMaxPosition = POINT{MaxPlace.Left, MaxPlace.Top};
          info.ptMaxSize = POINT{MaxPlace.Width(), MaxPlace.Height()};
        }
        break;
      case WM_WINDOWPOSCHANGING:
        if (ForcedWidth) reinterpret_cast<WINDOWPOS*>(message.LParam)->cx = ForcedWidth;
        break;
      default: break;
    }
    TForm::WndProc(message);
  }

 private:
  void Sizing(TMessage& message) {
    Log.push_back("sizing " + std::to_string(message.WParam));
    auto& rect = *reinterpret_cast<RECT*>(message.LParam);
    if (SizingStep) rect.right = rect.left + (rect.right - rect.left) / SizingStep * SizingStep;
  }
};

// A plain window that answers for its own frame, as a sizable window's does:
// the top 20 px are its caption, the 8 px square at the bottom-right corner sizes it.
class TBorderForm : public TFrameForm {
 public:
  using TFrameForm::TFrameForm;
  void WndProc(TMessage& message) override {
    TFrameForm::WndProc(message);
    if (message.Msg != WM_NCHITTEST) return;
    const TPoint at = ScreenToClient(
        Point(static_cast<int16_t>(LOWORD(message.LParam)), static_cast<int16_t>(HIWORD(message.LParam))));
    if (at.X >= Width() - 8 && at.Y >= Height() - 8) message.Result = HTBOTTOMRIGHT;
    else if (at.Y < 20) message.Result = HTCAPTION;
  }
};

class NonClient : public testing::Test {
 protected:
  NonClient() {
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(100, 80, 300, 200);
    Form.Show();
  }
  TPoint ScreenOf(TControl& control, TPoint point) { return control.ClientToScreen(point); }
  TFrameForm Form{nullptr};
};

TEST_F(NonClient, TransparentWindowsPassTheMouseToTheWindowBeneath) {
  auto* beneath = new TCustomControl(&Form);
  beneath->SetParent(&Form);
  beneath->SetBounds(10, 10, 100, 100);
  auto* glass = PartControl(Form, Rect(10, 10, 60, 60), HTTRANSPARENT);
  std::vector<std::string> clicks;
  beneath->OnClick = [&clicks](TPersistent*) { clicks.push_back("beneath"); };
  glass->OnClick = [&clicks](TPersistent*) { clicks.push_back("glass"); };
  const TPoint inside = ScreenOf(*glass, Point(20, 20));
  EXPECT_EQ(WindowFromPoint(POINT{inside.X, inside.Y}), beneath->Handle());
  InputClick(*glass, Point(20, 20));
  EXPECT_EQ(clicks, std::vector<std::string>{"beneath"});
}

TEST_F(NonClient, ACaptionAreaMovesTheForm) {
  auto* caption = PartControl(Form, Rect(0, 0, 300, 24), HTCAPTION);
  QueuedDrag(ScreenOf(*caption, Point(50, 10)), Point(30, 20));
  EXPECT_EQ(Form.BoundsRect(), Rect(130, 100, 430, 300));
  ASSERT_GE(Form.Log.size(), 3u);
  EXPECT_EQ(Form.Log.front(), "enter");
  EXPECT_EQ(Form.Log[1], "moving");
  EXPECT_EQ(Form.Log.back(), "exit");
  EXPECT_EQ(GetCapture(), nullptr);
}

// The class library's way to drag a window without a caption: the control
// gives up the capture and sends the form SC_MOVE + HTCAPTION.
TEST_F(NonClient, AControlSendingMoveCommandDragsTheForm) {
  auto* handle = new TCustomControl(&Form);
  handle->SetParent(&Form);
  handle->SetBounds(10, 40, 50, 50);
  handle->OnMouseDown = [this](TPersistent*, TMouseButton, TShiftState, int, int) {
    ReleaseCapture();
    SendMessage(Form.Handle(), WM_SYSCOMMAND, SC_MOVE + 2, 0);
  };
  QueuedDrag(ScreenOf(*handle, Point(5, 5)), Point(-40, 15));
  EXPECT_EQ(Form.BoundsRect(), Rect(60, 95, 360, 295));
}

TEST_F(NonClient, SizingCodesSizeTheFormWithinItsLimits) {
  struct Case {
    LRESULT Part;
    TPoint At;
    TPoint By;
    int MaxTrackWidth;
    TRect Expected;
    std::string Sizing;
  };
  const Case cases[] = {
      {HTBOTTOMRIGHT, Point(295, 195), Point(40, 30), 0, Rect(100, 80, 440, 310), "sizing 8"},
      {HTBOTTOMRIGHT, Point(295, 195), Point(40, 30), 320, Rect(100, 80, 420, 310), "sizing 8"},
      {HTLEFT, Point(2, 100), Point(-20, 50), 0, Rect(80, 80, 400, 280), "sizing 1"},
      {HTTOP, Point(150, 2), Point(10, 25), 0, Rect(100, 105, 400, 280), "sizing 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sizing + " max " + std::to_string(c.MaxTrackWidth));
    Form.SetBounds(100, 80, 300, 200);
    Form.MaxTrackWidth = c.MaxTrackWidth;
    Form.Log.clear();
    auto* grip = PartControl(Form, Rect(c.At.X - 2, c.At.Y - 2, c.At.X + 3, c.At.Y + 3), c.Part);
    QueuedDrag(ScreenOf(Form, c.At), c.By);
    EXPECT_EQ(Form.BoundsRect(), c.Expected);
    ASSERT_GE(Form.Log.size(), 2u);
    EXPECT_EQ(Form.Log[1], c.Sizing);
    delete grip;
  }
}

TEST_F(NonClient, WindowPosChangingIsHonoured) {
  Form.ForcedWidth = 222;
  Form.SetBounds(100, 80, 320, 210);
  EXPECT_EQ(Form.Width(), 222);
  EXPECT_EQ(Form.Height(), 210);
}

// Maximising takes the place and size WM_GETMINMAXINFO gives, within the largest tracking
// size, and keeps them once the desktop has had its say (the messages of a while handled).
TEST_F(NonClient, MaximisingHonoursTheWindowsLimits) {
  struct Case {
    TRect Place;
    int MaxTrackWidth;
    TRect Expected;
  };
  const Case cases[] = {
      {Rect(10, 20, 410, 320), 0, Rect(10, 20, 410, 320)},
      {Rect(10, 20, 410, 320), 250, Rect(10, 20, 260, 320)},
  };
  const auto handleMessagesAWhile = [] {
    for (DWORD start = GetTickCount(); GetTickCount() - start < 300;) ProcessMessages();
  };
  for (const Case& c : cases) {
    Form.MaxPlace = c.Place;
    Form.MaxTrackWidth = c.MaxTrackWidth;
    Form.SetWindowState(wsMaximized);
    EXPECT_EQ(Form.BoundsRect(), c.Expected);
    handleMessagesAWhile();
    EXPECT_EQ(Form.BoundsRect(), c.Expected) << "after the messages";
    EXPECT_TRUE(IsZoomed(Form.Handle()));
    Form.SetWindowState(wsNormal);
  }
}

// A region shapes a top-level window for hit testing on every desktop.
TEST_F(NonClient, ARegionShapesATopLevelWindow) {
  TForm round(nullptr);
  round.SetBorderStyle(bsNone);
  round.SetBounds(120, 100, 100, 100);
  round.Show();
  SetWindowRgn(round.Handle(), CreateEllipticRgn(0, 0, 100, 100), TRUE);
  EXPECT_EQ(WindowFromPoint(POINT{170, 150}), round.Handle());
  EXPECT_EQ(WindowFromPoint(POINT{122, 102}), Form.Handle()) << "the corner is outside the ellipse";
}

// Each change of state is done when the call returns: the bounds, the client size and the state
// a form reads back, with no message handled in between.
TEST_F(NonClient, AChangeOfWindowStateIsCompleteWhenTheCallReturns) {
  const TRect normal = Form.BoundsRect();
  const TRect workArea = Screen->WorkAreaRect();
  struct Step {
    const char* Name;
    TWindowState State;
    TRect Bounds;  // empty: hidden
  };
  const Step steps[] = {{"maximised", wsMaximized, workArea},       {"restored", wsNormal, normal},
                        {"minimised", wsMinimized, TRect()},        {"restored from minimised", wsNormal, normal},
                        {"maximised again", wsMaximized, workArea}, {"restored again", wsNormal, normal}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    Form.SetWindowState(step.State);
    EXPECT_EQ(Form.WindowState(), step.State);
    EXPECT_EQ(IsZoomed(Form.Handle()) != FALSE, step.State == wsMaximized);
    EXPECT_EQ(IsIconic(Form.Handle()) != FALSE, step.State == wsMinimized);
    if (step.Bounds.IsEmpty()) continue;
    EXPECT_EQ(Form.BoundsRect(), step.Bounds);
    EXPECT_EQ(Form.ClientWidth(), step.Bounds.Width());
    Application->ProcessMessages();
    EXPECT_EQ(Form.WindowState(), step.State) << "after the queued messages";
    EXPECT_EQ(Form.BoundsRect(), step.Bounds) << "after the queued messages";
  }
}

// The loop a press on the window's own frame starts takes the queued mouse
// until the release, also off the window, and sizes within the window's limits
// and as WM_SIZING leaves the rectangle.
class OwnFrame : public testing::Test {
 protected:
  OwnFrame() {
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(100, 80, 300, 200);
    Form.Show();
    Application->ProcessMessages();
  }
  TPoint Corner() { return Form.ClientToScreen(Point(296, 196)); }
  TBorderForm Form{nullptr};
};

TEST_F(OwnFrame, TheBorderAndTheCaptionSizeAndMoveTheWindow) {
  struct Case {
    const char* Name;
    TPoint At;  // client
    TPoint By;
    TPoint MinTrack;
    TPoint MinConstraints;
    int SizingStep;
    TRect Expected;
    std::string Tracking;
  };
  const Case cases[] = {
      {"corner outwards", Point(296, 196), Point(40, 30), Point(0, 0), Point(0, 0), 0, Rect(100, 80, 440, 310),
       "sizing 8"},
      {"corner inwards", Point(296, 196), Point(-60, -50), Point(0, 0), Point(0, 0), 0, Rect(100, 80, 340, 230),
       "sizing 8"},
      {"below the smallest size", Point(296, 196), Point(-250, -150), Point(200, 120), Point(0, 0), 0,
       Rect(100, 80, 300, 200), "sizing 8"},
      {"below the form's constraints", Point(296, 196), Point(-250, -150), Point(0, 0), Point(180, 110), 0,
       Rect(100, 80, 280, 190), "sizing 8"},
      {"WM_SIZING rounds the width", Point(296, 196), Point(47, 10), Point(0, 0), Point(0, 0), 40,
       Rect(100, 80, 420, 290), "sizing 8"},
      {"caption", Point(150, 10), Point(-30, 25), Point(0, 0), Point(0, 0), 0, Rect(70, 105, 370, 305), "moving"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form.SetBounds(100, 80, 300, 200);
    Form.MinTrack = c.MinTrack;
    Form.Constraints()->SetMinWidth(c.MinConstraints.X);
    Form.Constraints()->SetMinHeight(c.MinConstraints.Y);
    Form.SizingStep = c.SizingStep;
    Form.Log.clear();
    QueuedDrag(Form.ClientToScreen(c.At), c.By);
    EXPECT_EQ(Form.BoundsRect(), c.Expected);
    ASSERT_GE(Form.Log.size(), 3u);
    EXPECT_EQ(Form.Log.front(), "enter");
    EXPECT_EQ(Form.Log[1], c.Tracking);
    EXPECT_EQ(Form.Log.back(), "exit");
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(OwnFrame, EscapeCancelsBackToTheStartingRectangle) {
  const TPoint from = Corner();
  INPUT escape;
  escape.type = INPUT_KEYBOARD;
  escape.ki.wVk = VK_ESCAPE;
  INPUT escapeUp = escape;
  escapeUp.ki.dwFlags = KEYEVENTF_KEYUP;
  const std::vector<INPUT> inputs = {MouseInputAt(from, MOUSEEVENTF_MOVE),
                                     MouseInputAt(from, MOUSEEVENTF_LEFTDOWN),
                                     MouseInputAt(Point(from.X + 50, from.Y + 40), MOUSEEVENTF_MOVE),
                                     escape,
                                     escapeUp,
                                     MouseInputAt(Point(from.X + 80, from.Y + 60), MOUSEEVENTF_MOVE),
                                     MouseInputAt(Point(from.X + 80, from.Y + 60), MOUSEEVENTF_LEFTUP)};
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Application->ProcessMessages();
  EXPECT_EQ(Form.BoundsRect(), Rect(100, 80, 400, 280));
  EXPECT_EQ(Form.Log, (std::vector<std::string>{"enter", "sizing 8", "exit"})) << "the moves after Escape size nothing";
  EXPECT_EQ(GetCapture(), nullptr);
}

// Without a frame loop the device grab holds too: the form takes the capture
// on a press in its client area, so the release off the window reaches it.
TEST_F(OwnFrame, AClientPressReleasedOffTheWindowReachesTheFormThroughItsCapture) {
  std::vector<TPoint> ups;
  Form.OnMouseUp = [&ups](TPersistent*, TMouseButton, TShiftState, int x, int y) { ups.push_back(Point(x, y)); };
  QueuedDrag(Form.ClientToScreen(Point(150, 100)), Point(300, 250));
  EXPECT_EQ(ups, std::vector<TPoint>{Point(450, 350)});
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
