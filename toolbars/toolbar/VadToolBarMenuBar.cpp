// Menu-bar mode: what the menu buttons a toolbar makes for its main menu ask
// of it, answered from the toolbar's menu state.
#include "toolbars/toolbar/VadToolBarMenuBar.h"

#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

void TMenuBarButtonHost::HotChanged(TControl* button, bool hot) {
  TToolBarAsButtonHost::HotChanged(button, hot);
  FBar->HotChanged(static_cast<TVadCustomToolBarButton*>(button));
}

bool TMenuBarButtonHost::MenuLoopFocused() const { return FBar->MenuFocused(); }

bool TMenuBarButtonHost::HasMenu() const { return FBar->Menu() != nullptr; }

bool TMenuBarButtonHost::MenuDropped() const { return FBar->MenuDropped(); }

bool TMenuBarButtonHost::DropDownButtonMenu(TControl* button) {
  return FBar->DropDownButtonMenu(dynamic_cast<TVadCustomToolBarButton*>(button));
}

}  // namespace vad_toolbar
