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

int ItemsBelow(const TMenuItem* Item) {
  int N = 0;
  for (int I = 0; I < Item->Count(); ++I) N += 1 + ItemsBelow(Item->Items(I));
  return N;
}

}  // namespace

void TVadCustomToolBar::MergeMenu(TMainMenu* Value) {
  if (Value && FData->FMenu) {
    if (Value == FData->FMergedMenu || Value == FData->FMenu) return;
    RemoveMergedButtons();
    if (FData->FMergedMenu) FData->FMergedMenu->RemoveFreeNotification(this);
    FData->FMergedMenu = Value;
    AddMergedButtons();
    Value->FreeNotification(this);
    return;
  }
  RemoveMergedButtons();
  if (FData->FMergedMenu) FData->FMergedMenu->RemoveFreeNotification(this);
  FData->FMergedMenu = nullptr;
}

void TVadCustomToolBar::UnmergeMenu(TMainMenu* Value) {
  if (Value && Value == FData->FMergedMenu) MergeMenu(nullptr);
}

bool TVadCustomToolBar::IsOwnMenuButton(TVadCustomToolBarButton* Button) const {
  return std::find(FData->FMenuBarButtons.begin(), FData->FMenuBarButtons.end(), Button) !=
             FData->FMenuBarButtons.end() ||
         std::find(FData->FMergedButtons.begin(), FData->FMergedButtons.end(), Button) != FData->FMergedButtons.end();
}

// Each item takes a button the toolbar made for an item of its own group, else a new one.
void TVadCustomToolBar::AddMergedButtons() {
  TMenuItem* Root = FData->FMergedMenu->Items();
  for (int I = 0; I < Root->Count(); ++I) {
    TMenuItem* Item = Root->Items(I);
    auto Same =
        std::find_if(FData->FMenuBarButtons.begin(), FData->FMenuBarButtons.end(), [&](TVadCustomToolBarButton* B) {
          return Item->GroupIndex() != 0 && B->MenuItem() && B->MenuItem()->GroupIndex() == Item->GroupIndex() &&
                 std::find(FData->FMergedButtons.begin(), FData->FMergedButtons.end(), B) ==
                     FData->FMergedButtons.end();
        });
    if (Same != FData->FMenuBarButtons.end()) {
      (*Same)->SetMenuItem(Item);
      FData->FMergedButtons.push_back(*Same);
      continue;
    }
    MakeMenuButton(Item);
    // A button of the merged menu only: it goes when the merged menu goes.
    FData->FMergedButtons.push_back(FData->FMenuBarButtons.back());
    FData->FMenuBarButtons.pop_back();
  }
  OrderMenuButtonsByGroup();
}

// From each place on, the button of the smallest group up to the next button of group 0 moves there.
void TVadCustomToolBar::OrderMenuButtonsByGroup() {
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    auto* Here = dynamic_cast<TVadCustomToolBarButton*>(At(*FData->FVTBControls, I));
    if (!Here || !Here->IsMenuButton()) continue;
    int Best = -1;
    int BestGroup = 0;
    for (int J = I; J < FData->FVTBControls->Count(); ++J) {
      auto* B = dynamic_cast<TVadCustomToolBarButton*>(At(*FData->FVTBControls, J));
      if (!B || !B->IsMenuButton() || !IsOwnMenuButton(B) || !B->MenuItem()) continue;
      const int Group = B->MenuItem()->GroupIndex();
      if (Group == 0) break;
      if (Best < 0 || Group < BestGroup) {
        Best = J;
        BestGroup = Group;
      }
    }
    if (Best > I) FData->FVTBControls->Move(Best, I);
  }
  PositionControls(true);
  FitControls();
}

void TVadCustomToolBar::RemoveMergedButtons() {
  while (!FData->FMergedButtons.empty()) {
    TVadCustomToolBarButton* B = FData->FMergedButtons.back();
    FData->FMergedButtons.pop_back();
    delete B;
  }
  UpdateMenu();
}

void TVadCustomToolBar::MergeNotification(TComponent* AComponent) {
  std::erase(FData->FMergedButtons, AComponent);
  if (AComponent == FData->FMergedMenu) {
    // The menu is being freed: its items leave the buttons before they go.
    FData->FMergedMenu = nullptr;
    if (!ComponentState().Contains(csDestroying)) RemoveMergedButtons();
  }
  if (AComponent == FData->FMenu) FData->FMenuChangesHooked = false;
}

void TVadCustomToolBar::HookMenuChanges(TMainMenu* Value) {
  if (FData->FMenuChangesHooked && FData->FMenu) FData->FMenu->OnChange = nullptr;
  FData->FMenuChangesHooked = false;
  if (!Value || !ComponentState().Contains(csDesigning)) return;
  Value->OnChange = [this](TPersistent*, TMenuItem* Source, bool) { MenuChanged(Source); };
  FData->FMenuChangesHooked = true;
}

void TVadCustomToolBar::MenuChanged(TMenuItem* Source) {
  if (!ComponentState().Contains(csDesigning) || !FData->FMenu) return;
  if (FData->FTempMenuItemCount > 0) {
    --FData->FTempMenuItemCount;
    return;
  }
  // Items coming or going are told by the menu's root: no single item changed.
  bool Rebuild = !Source || Source == FData->FMenu->Items();
  if (Source && Source->Parent() == FData->FMenu->Items()) {
    auto Found = std::find_if(FData->FMenuBarButtons.begin(), FData->FMenuBarButtons.end(),
                              [Source](TVadCustomToolBarButton* B) { return B->MenuItem() == Source; });
    if (Found != FData->FMenuBarButtons.end()) (*Found)->SetMenuItem(Source);
    else Rebuild = true;
  }
  // A new image list is told to every item: those notifications change nothing more.
  if (FData->FMenu->Images() != FData->FMenuImages) {
    FData->FTempMenuItemCount = ItemsBelow(FData->FMenu->Items()) - 1;
    FData->FMenuImages = FData->FMenu->Images();
  }
  if (!Rebuild) return;
  TMainMenu* Same = FData->FMenu;
  SetMenu(nullptr);
  SetMenu(Same);
}

}  // namespace vad_toolbar
