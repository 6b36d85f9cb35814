// Switching a ribbon-style window between a docked toolbar layout and the
// ribbon: the one leaving goes back to its owner, the window stops or starts
// behaving as a ribbon window, and is re-created where its frame changes.
#include "graphics/VadStyleIF.h"
#include "platform/vcl/forms/Application.h"
#include "toolbarbase/VadToolBar.h"

namespace vad_toolbar {

namespace {

void ParentToOwner(TWinControl* Control) {
  if (Control) Control->SetParent(dynamic_cast<TWinControl*>(Control->Owner()));
}

}  // namespace

void TVadToolBarForm::SwitchFromDockPanelToRibbon(TWinControl* ADockPanel, TWinControl* ARibbon) {
  ParentToOwner(ADockPanel);
  FDoNotSizeWindow = false;
  if (ARibbon) ARibbon->SetParent(this);
  SetSubclassAsRibbon(true);
  if (FSwitchingOnXP) RecreateWnd();
  if (ARibbon) ARibbon->Update();
}

void TVadToolBarForm::SwitchFromRibbonToDockPanel(TWinControl* ARibbon, TWinControl* ADockPanel) {
  ParentToOwner(ARibbon);
  FDoNotSizeWindow = true;
  SetSubclassAsRibbon(false);
  if (FSwitchingOnXP) RecreateWnd();
  if (ADockPanel) ADockPanel->SetParent(this);
}

void TVadToolBarForm::InitRibbonAndDockPanel(TWinControl* ARibbon, TWinControl* ADockPanel) {
  FSwitchingOnXP = (IsWinXPOrLater() && !IsVistaOrLater() && !FIsWin7) || !FIsAeroVista;
  SwitchFromDockPanelToRibbon(ADockPanel, ARibbon);
  Application->ProcessMessages();
}

void TVadToolBarForm::InitDockPanelAndRibbon(TWinControl* ADockPanel, TWinControl* ARibbon) {
  FSwitchingOnXP = (IsWinXPOrLater() && !IsVistaOrLater() && !FIsWin7) || !FIsAeroVista;
  SwitchFromRibbonToDockPanel(ARibbon, ADockPanel);
  Application->ProcessMessages();
}

}  // namespace vad_toolbar
