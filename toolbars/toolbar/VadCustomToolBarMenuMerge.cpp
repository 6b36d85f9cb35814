// Menu merging: a second main menu's top-level items shown on a menu bar's
// buttons, placed by group; and the menu's change notification at design time.
#include "platform/vcl/menus/Menus.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

bool IsOwnMenuButton(const TToolBarFields& f, TVadCustomToolBarButton* button) {
  return std::find(f.FMenuBarButtons.begin(), f.FMenuBarButtons.end(), button) != f.FMenuBarButtons.end() ||
         std::find(f.FMergedButtons.begin(), f.FMergedButtons.end(), button) != f.FMergedButtons.end();
}

namespace {

int ItemsBelow(const TMenuItem* item) {
  int n = 0;
  for (int i = 0; i < item->Count(); ++i) n += 1 + ItemsBelow(item->Items(i));
  return n;
}

// From each place on, the button of the smallest group up to the next button of group 0 moves there.
void OrderMenuButtonsByGroup(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  for (int i = 0; i < f.FVTBControls->Count(); ++i) {
    auto* here = dynamic_cast<TVadCustomToolBarButton*>(At(*f.FVTBControls, i));
    if (!here || !here->IsMenuButton()) continue;
    int best = -1;
    int bestGroup = 0;
    for (int j = i; j < f.FVTBControls->Count(); ++j) {
      auto* b = dynamic_cast<TVadCustomToolBarButton*>(At(*f.FVTBControls, j));
      if (!b || !b->IsMenuButton() || !IsOwnMenuButton(f, b) || !b->MenuItem()) continue;
      const int group = b->MenuItem()->GroupIndex();
      if (group == 0) break;
      if (best < 0 || group < bestGroup) {
        best = j;
        bestGroup = group;
      }
    }
    if (best > i) f.FVTBControls->Move(best, i);
  }
  toolBar.PositionControls(true);
  toolBar.FitControls();
}

// Each item takes a button the toolbar made for an item of its own group, else a new one.
void AddMergedButtons(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  TMenuItem* root = f.FMergedMenu->Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    auto same = std::find_if(f.FMenuBarButtons.begin(), f.FMenuBarButtons.end(), [&](TVadCustomToolBarButton* b) {
      return item->GroupIndex() != 0 && b->MenuItem() && b->MenuItem()->GroupIndex() == item->GroupIndex() &&
             std::find(f.FMergedButtons.begin(), f.FMergedButtons.end(), b) == f.FMergedButtons.end();
    });
    if (same != f.FMenuBarButtons.end()) {
      (*same)->SetMenuItem(item);
      f.FMergedButtons.push_back(*same);
      continue;
    }
    MakeMenuButton(toolBar, f, item);
    // A button of the merged menu only: it goes when the merged menu goes.
    f.FMergedButtons.push_back(f.FMenuBarButtons.back());
    f.FMenuBarButtons.pop_back();
  }
  OrderMenuButtonsByGroup(toolBar, f);
}

void RemoveMergedButtons(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  while (!f.FMergedButtons.empty()) {
    TVadCustomToolBarButton* b = f.FMergedButtons.back();
    f.FMergedButtons.pop_back();
    delete b;
  }
  toolBar.UpdateMenu();
}

// The menu's change notification; acts only at design time.
void MenuChanged(TVadCustomToolBar& toolBar, TToolBarFields& f, TMenuItem* source) {
  if (!toolBar.ComponentState().Contains(csDesigning) || !f.FMenu) return;
  if (f.FTempMenuItemCount > 0) {
    --f.FTempMenuItemCount;
    return;
  }
  // Items coming or going are told by the menu's root: no single item changed.
  bool rebuild = !source || source == f.FMenu->Items();
  if (source && source->Parent() == f.FMenu->Items()) {
    auto found = std::find_if(f.FMenuBarButtons.begin(), f.FMenuBarButtons.end(),
                              [source](TVadCustomToolBarButton* b) { return b->MenuItem() == source; });
    if (found != f.FMenuBarButtons.end()) (*found)->SetMenuItem(source);
    else rebuild = true;
  }
  // A new image list is told to every item: those notifications change nothing more.
  if (f.FMenu->Images() != f.FMenuImages) {
    f.FTempMenuItemCount = ItemsBelow(f.FMenu->Items()) - 1;
    f.FMenuImages = f.FMenu->Images();
  }
  if (!rebuild) return;
  TMainMenu* same = f.FMenu;
  toolBar.SetMenu(nullptr);
  toolBar.SetMenu(same);
}

}  // namespace

void TVadCustomToolBar::MergeMenu(TMainMenu* value) {
  if (value && FData->FMenu) {
    if (value == FData->FMergedMenu || value == FData->FMenu) return;
    RemoveMergedButtons(*this, *FData);
    if (FData->FMergedMenu) FData->FMergedMenu->RemoveFreeNotification(this);
    FData->FMergedMenu = value;
    AddMergedButtons(*this, *FData);
    value->FreeNotification(this);
    return;
  }
  RemoveMergedButtons(*this, *FData);
  if (FData->FMergedMenu) FData->FMergedMenu->RemoveFreeNotification(this);
  FData->FMergedMenu = nullptr;
}

void TVadCustomToolBar::UnmergeMenu(TMainMenu* value) {
  if (value && value == FData->FMergedMenu) MergeMenu(nullptr);
}

void MergeNotification(TVadCustomToolBar& toolBar, TToolBarFields& f, TComponent* component) {
  std::erase(f.FMergedButtons, component);
  if (component == f.FMergedMenu) {
    // The menu is being freed: its items leave the buttons before they go.
    f.FMergedMenu = nullptr;
    if (!toolBar.ComponentState().Contains(csDestroying)) RemoveMergedButtons(toolBar, f);
  }
  if (component == f.FMenu) f.FMenuChangesHooked = false;
}

void HookMenuChanges(TVadCustomToolBar& toolBar, TToolBarFields& f, TMainMenu* value) {
  if (f.FMenuChangesHooked && f.FMenu) f.FMenu->OnChange = nullptr;
  f.FMenuChangesHooked = false;
  if (!value || !toolBar.ComponentState().Contains(csDesigning)) return;
  value->OnChange = [&toolBar, &f](TPersistent*, TMenuItem* source, bool) { MenuChanged(toolBar, f, source); };
  f.FMenuChangesHooked = true;
}

}  // namespace vad_toolbar
