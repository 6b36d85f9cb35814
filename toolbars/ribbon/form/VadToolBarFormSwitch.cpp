// Switching a ribbon-style window between a docked toolbar layout and the
// ribbon: the one leaving goes back to its owner, the window stops or starts
// behaving as a ribbon window, and is re-created where its frame changes.
#include "graphics/VadStyleIF.h"
#include "platform/vcl/forms/Application.h"
#include "toolbars/ribbon/form/VadToolBarForm.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

void ParentToOwner(TWinControl* control) {
  if (control) control->SetParent(dynamic_cast<TWinControl*>(control->Owner()));
}

}  // namespace

void TVadToolBarForm::SwitchFromDockPanelToRibbon(TWinControl* dockPanel, TWinControl* ribbon) {
  ParentToOwner(dockPanel);
  FDoNotSizeWindow = false;
  if (ribbon) ribbon->SetParent(this);
  SetSubclassAsRibbon(true);
  if (FSwitchingOnXP) RecreateWnd();
  if (ribbon) ribbon->Update();
}

void TVadToolBarForm::SwitchFromRibbonToDockPanel(TWinControl* ribbon, TWinControl* dockPanel) {
  ParentToOwner(ribbon);
  FDoNotSizeWindow = true;
  SetSubclassAsRibbon(false);
  if (FSwitchingOnXP) RecreateWnd();
  if (dockPanel) dockPanel->SetParent(this);
}

void TVadToolBarForm::InitRibbonAndDockPanel(TWinControl* ribbon, TWinControl* dockPanel) {
  FSwitchingOnXP = (IsWinXPOrLater() && !IsVistaOrLater() && !FIsWin7) || !FIsAeroVista;
  SwitchFromDockPanelToRibbon(dockPanel, ribbon);
  Serve([] { Application->ProcessMessages(); }, this);
}

void TVadToolBarForm::InitDockPanelAndRibbon(TWinControl* dockPanel, TWinControl* ribbon) {
  FSwitchingOnXP = (IsWinXPOrLater() && !IsVistaOrLater() && !FIsWin7) || !FIsAeroVista;
  SwitchFromRibbonToDockPanel(ribbon, dockPanel);
  Serve([] { Application->ProcessMessages(); }, this);
}

}  // namespace vad_toolbar
