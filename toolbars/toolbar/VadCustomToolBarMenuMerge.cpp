// Menu merging: a second main menu's top-level items shown on a menu bar's
// buttons, placed by group; and the menu's change notification at design time.
#include "platform/vcl/menus/Menus.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

int ItemsBelow(const TMenuItem* item) {
  int n = 0;
  for (int i = 0; i < item->Count(); ++i) n += 1 + ItemsBelow(item->Items(i));
  return n;
}

}  // namespace

void TVadCustomToolBar::MergeMenu(TMainMenu* value) {
  if (value && FData->FMenu) {
    if (value == FData->FMergedMenu || value == FData->FMenu) return;
    RemoveMergedButtons();
    if (FData->FMergedMenu) FData->FMergedMenu->RemoveFreeNotification(this);
    FData->FMergedMenu = value;
    AddMergedButtons();
    value->FreeNotification(this);
    return;
  }
  RemoveMergedButtons();
  if (FData->FMergedMenu) FData->FMergedMenu->RemoveFreeNotification(this);
  FData->FMergedMenu = nullptr;
}

void TVadCustomToolBar::UnmergeMenu(TMainMenu* value) {
  if (value && value == FData->FMergedMenu) MergeMenu(nullptr);
}

bool TVadCustomToolBar::IsOwnMenuButton(TVadCustomToolBarButton* button) const {
  return std::find(FData->FMenuBarButtons.begin(), FData->FMenuBarButtons.end(), button) !=
             FData->FMenuBarButtons.end() ||
         std::find(FData->FMergedButtons.begin(), FData->FMergedButtons.end(), button) != FData->FMergedButtons.end();
}

// Each item takes a button the toolbar made for an item of its own group, else a new one.
void TVadCustomToolBar::AddMergedButtons() {
  TMenuItem* root = FData->FMergedMenu->Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    auto same =
        std::find_if(FData->FMenuBarButtons.begin(), FData->FMenuBarButtons.end(), [&](TVadCustomToolBarButton* b) {
          return item->GroupIndex() != 0 && b->MenuItem() && b->MenuItem()->GroupIndex() == item->GroupIndex() &&
                 std::find(FData->FMergedButtons.begin(), FData->FMergedButtons.end(), b) ==
                     FData->FMergedButtons.end();
        });
    if (same != FData->FMenuBarButtons.end()) {
      (*same)->SetMenuItem(item);
      FData->FMergedButtons.push_back(*same);
      continue;
    }
    MakeMenuButton(item);
    // A button of the merged menu only: it goes when the merged menu goes.
    FData->FMergedButtons.push_back(FData->FMenuBarButtons.back());
    FData->FMenuBarButtons.pop_back();
  }
  OrderMenuButtonsByGroup();
}

// From each place on, the button of the smallest group up to the next button of group 0 moves there.
void TVadCustomToolBar::OrderMenuButtonsByGroup() {
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    auto* here = dynamic_cast<TVadCustomToolBarButton*>(At(*FData->FVTBControls, i));
    if (!here || !here->IsMenuButton()) continue;
    int best = -1;
    int bestGroup = 0;
    for (int j = i; j < FData->FVTBControls->Count(); ++j) {
      auto* b = dynamic_cast<TVadCustomToolBarButton*>(At(*FData->FVTBControls, j));
      if (!b || !b->IsMenuButton() || !IsOwnMenuButton(b) || !b->MenuItem()) continue;
      const int group = b->MenuItem()->GroupIndex();
      if (group == 0) break;
      if (best < 0 || group < bestGroup) {
        best = j;
        bestGroup = group;
      }
    }
    if (best > i) FData->FVTBControls->Move(best, i);
  }
  PositionControls(true);
  FitControls();
}

void TVadCustomToolBar::RemoveMergedButtons() {
  while (!FData->FMergedButtons.empty()) {
    TVadCustomToolBarButton* b = FData->FMergedButtons.back();
    FData->FMergedButtons.pop_back();
    delete b;
  }
  UpdateMenu();
}

void TVadCustomToolBar::MergeNotification(TComponent* component) {
  std::erase(FData->FMergedButtons, component);
  if (component == FData->FMergedMenu) {
    // The menu is being freed: its items leave the buttons before they go.
    FData->FMergedMenu = nullptr;
    if (!ComponentState().Contains(csDestroying)) RemoveMergedButtons();
  }
  if (component == FData->FMenu) FData->FMenuChangesHooked = false;
}

void TVadCustomToolBar::HookMenuChanges(TMainMenu* value) {
  if (FData->FMenuChangesHooked && FData->FMenu) FData->FMenu->OnChange = nullptr;
  FData->FMenuChangesHooked = false;
  if (!value || !ComponentState().Contains(csDesigning)) return;
  value->OnChange = [this](TPersistent*, TMenuItem* source, bool) { MenuChanged(source); };
  FData->FMenuChangesHooked = true;
}

void TVadCustomToolBar::MenuChanged(TMenuItem* source) {
  if (!ComponentState().Contains(csDesigning) || !FData->FMenu) return;
  if (FData->FTempMenuItemCount > 0) {
    --FData->FTempMenuItemCount;
    return;
  }
  // Items coming or going are told by the menu's root: no single item changed.
  bool rebuild = !source || source == FData->FMenu->Items();
  if (source && source->Parent() == FData->FMenu->Items()) {
    auto found = std::find_if(FData->FMenuBarButtons.begin(), FData->FMenuBarButtons.end(),
                              [source](TVadCustomToolBarButton* b) { return b->MenuItem() == source; });
    if (found != FData->FMenuBarButtons.end()) (*found)->SetMenuItem(source);
    else rebuild = true;
  }
  // A new image list is told to every item: those notifications change nothing more.
  if (FData->FMenu->Images() != FData->FMenuImages) {
    FData->FTempMenuItemCount = ItemsBelow(FData->FMenu->Items()) - 1;
    FData->FMenuImages = FData->FMenu->Images();
  }
  if (!rebuild) return;
  TMainMenu* same = FData->FMenu;
  SetMenu(nullptr);
  SetMenu(same);
}

}  // namespace vad_toolbar
