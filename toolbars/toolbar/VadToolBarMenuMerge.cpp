// Menu merging: a second main menu's top-level items shown on a menu bar's
// buttons, placed by group; and the menu's change notification at design time.
#include "platform/vcl/menus/Menus.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarInternal.h"

namespace vad_toolbar {

using namespace toolbar_internal;

namespace {

int ItemsBelow(const TMenuItem* Item) {
  int N = 0;
  for (int I = 0; I < Item->Count(); ++I) N += 1 + ItemsBelow(Item->Items(I));
  return N;
}

}  // namespace

void TVadCustomToolBar::MergeMenu(TMainMenu* Value) {
  if (Value && FMenu) {
    if (Value == FMergedMenu || Value == FMenu) return;
    RemoveMergedButtons();
    if (FMergedMenu) FMergedMenu->RemoveFreeNotification(this);
    FMergedMenu = Value;
    AddMergedButtons();
    Value->FreeNotification(this);
    return;
  }
  RemoveMergedButtons();
  if (FMergedMenu) FMergedMenu->RemoveFreeNotification(this);
  FMergedMenu = nullptr;
}

void TVadCustomToolBar::UnmergeMenu(TMainMenu* Value) {
  if (Value && Value == FMergedMenu) MergeMenu(nullptr);
}

bool TVadCustomToolBar::IsOwnMenuButton(TVadCustomToolBarButton* Button) const {
  return std::find(FMenuBarButtons.begin(), FMenuBarButtons.end(), Button) != FMenuBarButtons.end() ||
         std::find(FMergedButtons.begin(), FMergedButtons.end(), Button) != FMergedButtons.end();
}

// Each item takes a button the toolbar made for an item of its own group, else a new one.
void TVadCustomToolBar::AddMergedButtons() {
  TMenuItem* Root = FMergedMenu->Items();
  for (int I = 0; I < Root->Count(); ++I) {
    TMenuItem* Item = Root->Items(I);
    auto Same = std::find_if(FMenuBarButtons.begin(), FMenuBarButtons.end(), [&](TVadCustomToolBarButton* B) {
      return Item->GroupIndex() != 0 && B->MenuItem() && B->MenuItem()->GroupIndex() == Item->GroupIndex() &&
             std::find(FMergedButtons.begin(), FMergedButtons.end(), B) == FMergedButtons.end();
    });
    if (Same != FMenuBarButtons.end()) {
      (*Same)->SetMenuItem(Item);
      FMergedButtons.push_back(*Same);
      continue;
    }
    MakeMenuButton(Item);
    // A button of the merged menu only: it goes when the merged menu goes.
    FMergedButtons.push_back(FMenuBarButtons.back());
    FMenuBarButtons.pop_back();
  }
  OrderMenuButtonsByGroup();
}

// From each place on, the button of the smallest group up to the next button of group 0 moves there.
void TVadCustomToolBar::OrderMenuButtonsByGroup() {
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    auto* Here = dynamic_cast<TVadCustomToolBarButton*>(At(*FVTBControls, I));
    if (!Here || !Here->IsMenuButton()) continue;
    int Best = -1;
    int BestGroup = 0;
    for (int J = I; J < FVTBControls->Count(); ++J) {
      auto* B = dynamic_cast<TVadCustomToolBarButton*>(At(*FVTBControls, J));
      if (!B || !B->IsMenuButton() || !IsOwnMenuButton(B) || !B->MenuItem()) continue;
      const int Group = B->MenuItem()->GroupIndex();
      if (Group == 0) break;
      if (Best < 0 || Group < BestGroup) {
        Best = J;
        BestGroup = Group;
      }
    }
    if (Best > I) FVTBControls->Move(Best, I);
  }
  PositionControls(true);
  FitControls();
}

void TVadCustomToolBar::RemoveMergedButtons() {
  while (!FMergedButtons.empty()) {
    TVadCustomToolBarButton* B = FMergedButtons.back();
    FMergedButtons.pop_back();
    delete B;
  }
  UpdateMenu();
}

void TVadCustomToolBar::MergeNotification(TComponent* AComponent) {
  std::erase(FMergedButtons, AComponent);
  if (AComponent == FMergedMenu) {
    // The menu is being freed: its items leave the buttons before they go.
    FMergedMenu = nullptr;
    if (!ComponentState().Contains(csDestroying)) RemoveMergedButtons();
  }
  if (AComponent == FMenu) FMenuChangesHooked = false;
}

void TVadCustomToolBar::HookMenuChanges(TMainMenu* Value) {
  if (FMenuChangesHooked && FMenu) FMenu->OnChange = nullptr;
  FMenuChangesHooked = false;
  if (!Value || !ComponentState().Contains(csDesigning)) return;
  Value->OnChange = [this](TPersistent*, TMenuItem* Source, bool) { MenuChanged(Source); };
  FMenuChangesHooked = true;
}

void TVadCustomToolBar::MenuChanged(TMenuItem* Source) {
  if (!ComponentState().Contains(csDesigning) || !FMenu) return;
  if (FTempMenuItemCount > 0) {
    --FTempMenuItemCount;
    return;
  }
  // Items coming or going are told by the menu's root: no single item changed.
  bool Rebuild = !Source || Source == FMenu->Items();
  if (Source && Source->Parent() == FMenu->Items()) {
    auto Found = std::find_if(FMenuBarButtons.begin(), FMenuBarButtons.end(),
                              [Source](TVadCustomToolBarButton* B) { return B->MenuItem() == Source; });
    if (Found != FMenuBarButtons.end()) (*Found)->SetMenuItem(Source);
    else Rebuild = true;
  }
  // A new image list is told to every item: those notifications change nothing more.
  if (FMenu->Images() != FMenuImages) {
    FTempMenuItemCount = ItemsBelow(FMenu->Items()) - 1;
    FMenuImages = FMenu->Images();
  }
  if (!Rebuild) return;
  TMainMenu* Same = FMenu;
  SetMenu(nullptr);
  SetMenu(Same);
}

}  // namespace vad_toolbar
