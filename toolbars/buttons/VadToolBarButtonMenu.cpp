// The button's menus: the linked menu item of a menu-bar button, its press
// that drops the toolbar's menu, and the count of visible items.
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/menus/Menus.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/menus/VadMenus.h"

namespace vad_toolbar {

void TVadCustomToolBarButton::SetMenuItem(TMenuItem* item) {
  if (item) {
    if (item != FMenuItem) item->FreeNotification(this);
    SetAction(item->Action());
    SetCaption(item->Caption());
    SetDown(item->Checked());
    SetEnabled(item->Enabled());
    SetHint(item->Hint());
    SetImageIndex(item->ImageIndex());
    SetVisible(item->Visible());
  }
  FMenuItem = item;
}

int TVadCustomToolBarButton::VisibleMenuItemCount() const {
  const TMenuItem* items = FDropDownMenu ? FDropDownMenu->Items() : FMenuItem;
  if (!items) return 0;
  int count = 0;
  for (int i = 0; i < items->Count(); ++i) count += items->Items(i)->Visible();
  return count;
}

bool TVadCustomToolBarButton::CheckMenuDropdown() {
  if (Designing()) return false;
  const bool menu = (FDropDownMenu && FDropDownMenu->AutoPopup()) || FMenuItem;
  return menu && ToolBarHost() ? ToolBarHost()->DropButtonMenu(this) : false;
}

void TVadCustomToolBarButton::DoDropDown() {
  if (!IsMenuButton()) return;
  FState = absDropDown;
  Repaint();
  CheckMenuDropdown();
}

// A press on a menu-bar button drops its menu, unless the press only closed it.
void TVadCustomToolBarButton::MenuPress() {
  Invalidate();
  const bool dropped = ToolBarHost() && ToolBarHost()->MenuDropped();
  if ((!dropped && !FMenuBeingClosed) || FInternalClick) {
    DoDropDown();
    FInternalClick = false;
  } else {
    FMenuBeingClosed = false;
  }
}

}  // namespace vad_toolbar
