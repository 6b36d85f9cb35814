#pragma once
// A shown form with a dock panel along its top and one along its bottom, a
// toolbar of plain blocks docked in the top one, and mouse input given as a
// device gives it, so that a drag loop under the capture takes it from the queue.
#include <vector>

#include "platform/vcl/controls/SyntheticInput.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "tests/platform/vcl/QueuedInput.h"
#include "tests/toolbars/support/ToolBarHosts.h"
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/floating/VadFloatingWindow.h"

namespace toolbar_tests {

struct TDragScene {
  explicit TDragScene(int Blocks = 3, int BlockWidth = 23) {
    Form.SetBounds(100, 100, 400, 300);
    Top.SetName(u"TopPanel");
    Top.SetParent(&Form);
    Bottom.SetName(u"BottomPanel");
    Bottom.SetAlign(vad_toolbar::daBottom);
    Bottom.SetParent(&Form);
    Form.Show();
    ToolBar = AddToolBar(Top, u"ToolBar1", Blocks, BlockWidth);
    Application->ProcessMessages();
  }
  vad_toolbar::TVadToolBar* AddToolBar(vad_toolbar::TVadDockPanel& Panel, const char16_t* Name, int Blocks,
                                       int BlockWidth) {
    auto* T = new vad_toolbar::TVadToolBar(&Form);
    T->SetName(Name);
    T->SetParent(&Panel);
    for (int I = 0; I < Blocks; ++I) T->AddToolBarControl(new TTestBlock(&Form, BlockWidth, 22));
    return T;
  }

  TForm Form{nullptr};
  vad_toolbar::TVadDockPanel& Top = *new vad_toolbar::TVadDockPanel(&Form);
  vad_toolbar::TVadDockPanel& Bottom = *new vad_toolbar::TVadDockPanel(&Form);
  vad_toolbar::TVadToolBar* ToolBar = nullptr;
};

// Presses at From (client point of Control), moves through each screen point
// in turn, releases at the last one and lets the loops take it all.
inline void DragThrough(TControl& Control, TPoint From, const std::vector<TPoint>& ScreenPoints) {
  const TPoint Start = Control.ClientToScreen(From);
  std::vector<INPUT> Inputs{MouseInputAt(Start, MOUSEEVENTF_MOVE), MouseInputAt(Start, MOUSEEVENTF_LEFTDOWN)};
  for (const TPoint P : ScreenPoints) Inputs.push_back(MouseInputAt(P, MOUSEEVENTF_MOVE));
  Inputs.push_back(MouseInputAt(ScreenPoints.empty() ? Start : ScreenPoints.back(), MOUSEEVENTF_LEFTUP));
  SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
  Application->ProcessMessages();
}

}  // namespace toolbar_tests
