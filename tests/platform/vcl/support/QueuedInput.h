#pragma once
// What the tests of queued input share: mouse input at a screen point as a
// device gives it, and a control whose press starts a loop of its own, as a
// toolbar's drag does: it holds the capture and takes the mouse from the
// queue until the release.
#include <vector>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"

inline INPUT MouseInputAt(TPoint screen, DWORD flags) {
  INPUT input;
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  input.mi.dx = (screen.X * 65536 + Screen->Width() - 1) / Screen->Width();
  input.mi.dy = (screen.Y * 65536 + Screen->Height() - 1) / Screen->Height();
  return input;
}

// Presses at a point, drags by an offset in two steps and releases, all queued at once.
inline void QueuedDrag(TPoint from, TPoint by) {
  std::vector<INPUT> inputs = {MouseInputAt(from, MOUSEEVENTF_MOVE), MouseInputAt(from, MOUSEEVENTF_LEFTDOWN),
                               MouseInputAt(Point(from.X + by.X / 2, from.Y + by.Y / 2), MOUSEEVENTF_MOVE),
                               MouseInputAt(Point(from.X + by.X, from.Y + by.Y), MOUSEEVENTF_MOVE),
                               MouseInputAt(Point(from.X + by.X, from.Y + by.Y), MOUSEEVENTF_LEFTUP)};
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Application->ProcessMessages();
}

class TDragSource : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::vector<MSG> Seen;

 protected:
  void MouseDown(TMouseButton, TShiftState, int, int) override {
    SetCapture(Handle());
    MSG msg;
    while (GetCapture() == Handle() && GetMessage(msg, nullptr, 0, 0)) {
      if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) Seen.push_back(msg);
      if (msg.message == WM_LBUTTONUP) ReleaseCapture();
      else DispatchMessage(msg);
    }
  }
};
