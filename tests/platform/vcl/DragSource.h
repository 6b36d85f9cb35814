#pragma once
// A control whose press starts a loop of its own, as a toolbar's drag does: it
// holds the capture and takes the mouse from the queue until the release.
#include <vector>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"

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
