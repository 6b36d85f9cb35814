#pragma once
// A shown form with a dock panel along its top and one along its bottom, a
// toolbar of plain blocks docked in the top one, and mouse input given as a
// device gives it, so that a drag loop under the capture takes it from the queue.
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/platform/vcl/support/QueuedInput.h"
#include "tests/toolbars/support/ToolBarHosts.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/floating/VadFloatingWindow.h"

namespace toolbar_tests {

struct TDragScene {
  explicit TDragScene(int blocks = 3, int blockWidth = 23) {
    Form.SetBounds(100, 100, 400, 300);
    Top.SetName(u"TopPanel");
    Top.SetParent(&Form);
    Bottom.SetName(u"BottomPanel");
    Bottom.SetAlign(vad_toolbar::daBottom);
    Bottom.SetParent(&Form);
    Form.Show();
    ToolBar = AddToolBar(Top, u"ToolBar1", blocks, blockWidth);
    Application->ProcessMessages();
  }
  vad_toolbar::TVadToolBar* AddToolBar(vad_toolbar::TVadDockPanel& panel, const char16_t* name, int blocks,
                                       int blockWidth) {
    auto* t = new vad_toolbar::TVadToolBar(&Form);
    t->SetName(name);
    t->SetParent(&panel);
    for (int i = 0; i < blocks; ++i) t->AddToolBarControl(new TTestBlock(&Form, blockWidth, 22));
    return t;
  }

  TForm Form{nullptr};
  vad_toolbar::TVadDockPanel& Top = *new vad_toolbar::TVadDockPanel(&Form);
  vad_toolbar::TVadDockPanel& Bottom = *new vad_toolbar::TVadDockPanel(&Form);
  vad_toolbar::TVadToolBar* ToolBar = nullptr;
};

// Presses at From (client point of Control), moves through each screen point
// in turn, releases at the last one and lets the loops take it all.
inline void DragThrough(TControl& control, TPoint from, const std::vector<TPoint>& screenPoints) {
  const TPoint start = control.ClientToScreen(from);
  std::vector<INPUT> inputs{MouseInputAt(start, MOUSEEVENTF_MOVE), MouseInputAt(start, MOUSEEVENTF_LEFTDOWN)};
  for (const TPoint p : screenPoints) inputs.push_back(MouseInputAt(p, MOUSEEVENTF_MOVE));
  inputs.push_back(MouseInputAt(screenPoints.empty() ? start : screenPoints.back(), MOUSEEVENTF_LEFTUP));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Application->ProcessMessages();
}

}  // namespace toolbar_tests
