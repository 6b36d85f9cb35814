// Upkeep of the toolbar's controls beyond the control list: their sizes and
// shades after image changes, the length they need, docking by call, and the
// first showing on a ribbon page.
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

void TVadCustomToolBar::UpdateImagesShade() {
  if (!FData->FImages) return;
  for (int i = 0; i < ControlCount(); ++i) {
    if (auto* c = dynamic_cast<TVadCustomToolBarControl*>(Controls(i))) c->AdjustSize();
    if (auto* button = dynamic_cast<TVadCustomToolBarButton*>(Controls(i))) button->UpdateShade();
  }
}

void TVadCustomToolBar::AdjustButtonSizes(bool menuButtonsOnly) {
  for (int i = 0; i < ControlCount(); ++i) {
    auto* button = dynamic_cast<TVadCustomToolBarButton*>(Controls(i));
    if (button && (!menuButtonsOnly || button->IsMenuButton())) button->AdjustSize();
  }
}

int TVadCustomToolBar::GetContentLength() const {
  return FullLengthFor(*this, *FData, IsHorizontalToolBar() || FData->FToolBarState == tsFloating);
}

void TVadCustomToolBar::Dock(TWinControl* newDockSite) {
  if (newDockSite) SetParent(newDockSite);
}

void ShowingChanged(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  if (f.FFirstShowing && toolBar.OnRibbonPage()) toolBar.PositionControls(true);
  f.FFirstShowing = false;
}

}  // namespace vad_toolbar
