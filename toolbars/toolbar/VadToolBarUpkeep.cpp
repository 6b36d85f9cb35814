// Upkeep of the toolbar's controls beyond the control list: their sizes and
// shades after image changes, the length they need, docking by call, and the
// first showing on a ribbon page.
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

void TVadCustomToolBar::UpdateImagesShade() {
  if (!FData->FImages) return;
  for (int I = 0; I < ControlCount(); ++I) {
    if (auto* C = dynamic_cast<TVadCustomToolBarControl*>(Controls(I))) C->AdjustSize();
    if (auto* Button = dynamic_cast<TVadCustomToolBarButton*>(Controls(I))) Button->UpdateShade();
  }
}

void TVadCustomToolBar::AdjustButtonSizes(bool MenuButtonsOnly) {
  for (int I = 0; I < ControlCount(); ++I) {
    auto* Button = dynamic_cast<TVadCustomToolBarButton*>(Controls(I));
    if (Button && (!MenuButtonsOnly || Button->IsMenuButton())) Button->AdjustSize();
  }
}

int TVadCustomToolBar::GetContentLength() const {
  return FullLengthFor(IsHorizontalToolBar() || FData->FToolBarState == tsFloating);
}

void TVadCustomToolBar::Dock(TWinControl* NewDockSite) {
  if (NewDockSite) SetParent(NewDockSite);
}

void TVadCustomToolBar::ShowingChanged() {
  if (FData->FFirstShowing && OnRibbonPage()) PositionControls(true);
  FData->FFirstShowing = false;
}

}  // namespace vad_toolbar
