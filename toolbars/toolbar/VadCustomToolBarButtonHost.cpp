// The toolbar as the host of its buttons: what it keeps (styler, image lists,
// sizes, state) it gives; a single hot button is kept among its controls;
// after a click its controls are placed again.
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

// Read to float, the toolbar stands until it floats as tall as its window was, caption and all:
// its buttons take the thickness it has docked.
int TVadCustomToolBar::HostHeight() const { return FloatsOnceLoaded() ? FData->FSizeAtDock : Height(); }

int TVadCustomToolBar::ShownCaptionHeight() const { return ShowCaption() ? CaptionHeight() : 0; }

bool TVadCustomToolBar::Floating() const { return ToolBarState() == tsFloating; }

bool TVadCustomToolBar::HasMenu() const { return Menu() != nullptr; }

void TVadCustomToolBar::ButtonHotChanged(TControl* button, bool hot) {
  if (hot) {
    for (int i = 0; i < ToolBarControlCount(); ++i) {
      auto* other = dynamic_cast<TVadCustomToolBarButton*>(GetToolBarControls(i));
      if (other && other != button && other->Hot()) other->SetHot(false);
    }
  }
  auto* changed = dynamic_cast<TVadCustomToolBarButton*>(button);
  if (changed && IsOwnMenuButton(*FData, changed)) HotChanged(changed);
}

bool TVadCustomToolBar::DropButtonMenu(TControl* button) {
  auto* pressed = dynamic_cast<TVadCustomToolBarButton*>(button);
  return pressed && IsOwnMenuButton(*FData, pressed) && DropDownButtonMenu(pressed);
}

void TVadCustomToolBar::BeforeButtonClick() { HideOptionWindow(); }

void TVadCustomToolBar::AfterButtonClick(TControl* button) {
  MarkControlUsed(button);
  PositionControls(false);
  FitControls();
}

}  // namespace vad_toolbar
