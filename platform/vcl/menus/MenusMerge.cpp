// A main menu showing another's top-level items (a child form's), by group.
#include <algorithm>

#include "platform/rtl/Guard.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/vcl/menus/Menus.h"
#include "platform/vcl/menus/MenusInternal.h"

TMainMenu::~TMainMenu() {
  if (FMergedInto) FMergedInto->Unmerge(this);
  if (FMerged) Unmerge(FMerged);
}

void TMainMenu::Merge(TMainMenu* menu) {
  if (menu == FMerged || menu == this) return;
  if (FMerged) Unmerge(FMerged);
  FMerged = menu;
  if (menu) {
    if (menu->FMergedInto) menu->FMergedInto->Unmerge(menu);
    menu->FMergedInto = this;
    menu->FreeNotification(this);
  }
  MenuChanged(this, nullptr, true);
}

void TMainMenu::Unmerge(TMainMenu* menu) {
  if (!menu || menu != FMerged) return;
  menu->FMergedInto = nullptr;
  menu->RemoveFreeNotification(this);
  FMerged = nullptr;
  MenuChanged(this, nullptr, true);
}

void TMainMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == FMerged) Unmerge(FMerged);
}

// The class library's order: items sorted by GroupIndex (stable), a group the
// merged menu has replacing this menu's items of that group.
std::vector<TMenuItem*> TMainMenu::StripItems() const {
  std::vector<TMenuItem*> items;
  auto groupMerged = [this](uint8_t group) {
    for (int i = 0; FMerged && i < FMerged->Items()->Count(); ++i)
      if (FMerged->Items()->Items(i)->GroupIndex() == group) return true;
    return false;
  };
  for (int i = 0; i < Items()->Count(); ++i)
    if (!groupMerged(Items()->Items(i)->GroupIndex())) items.push_back(Items()->Items(i));
  for (int i = 0; FMerged && i < FMerged->Items()->Count(); ++i) items.push_back(FMerged->Items()->Items(i));
  std::stable_sort(items.begin(), items.end(),
                   [](const TMenuItem* a, const TMenuItem* b) { return a->GroupIndex() < b->GroupIndex(); });
  return items;
}

TMenuItem* TMainMenu::FindItem(WORD command) const {
  if (TMenuItem* item = TMenu::FindItem(command)) return item;
  TMenuItem* item = FMerged ? FMerged->FindItem(command) : nullptr;
  return FMerged && item == FMerged->Items() ? nullptr : item;
}

bool TMainMenu::IsShortCut(WORD key, TShiftState shift) {
  return (FMerged && FMerged->IsShortCut(key, shift)) || TMenu::IsShortCut(key, shift);
}

// The menu this one is merged into hears first: its OnChange may free this menu.
void TMainMenu::MenuChanged(TPersistent* sender, TMenuItem* source, bool rebuild) {
  const TGuard<TMainMenu> self(this);
  if (FMergedInto) FMergedInto->MenuChanged(sender, source, rebuild);
  if (!self) return;
  RepaintMenuBars(*this);
  TMenu::MenuChanged(sender, source, rebuild);
}
