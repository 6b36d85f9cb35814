// Menu-bar mode: the menu buttons made from the toolbar's main menu, the hot
// button of the keyboard menu, access keys, short cuts and the list of child
// forms shown in the window menu.
#include "toolbars/toolbar/VadToolBarMenuBar.h"

#include "platform/rtl/StrUtils.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/ShortCuts.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

void TMenuBarButtonHost::HotChanged(TControl* Button, bool Hot) {
  TToolBarAsButtonHost::HotChanged(Button, Hot);
  FBar->HotChanged(static_cast<TVadCustomToolBarButton*>(Button));
}

bool TMenuBarButtonHost::MenuLoopFocused() const { return FBar->MenuFocused(); }

bool TMenuBarButtonHost::HasMenu() const { return FBar->Menu() != nullptr; }

bool TMenuBarButtonHost::MenuDropped() const { return FBar->MenuDropped(); }

bool TMenuBarButtonHost::DropDownButtonMenu(TControl* Button) {
  return FBar->DropDownButtonMenu(dynamic_cast<TVadCustomToolBarButton*>(Button));
}

void TVadCustomToolBar::SetMenu(TMainMenu* Value) {
  if (Value == FData->FMenu) return;
  if (ControlStyle().Contains(csAcceptsControls)) {
    SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csMenuEvents});
    if (HandleAllocated()) RecreateWnd();
  }
  FreeMenuButtons();
  HookMenuChanges(Value);
  if (FData->FMenu) FData->FMenu->RemoveFreeNotification(this);
  FData->FMenu = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  Value->Handle();
  const bool Loading = ComponentState().Contains(csLoading);
  if (!Loading || Value->Images()) SetImages(Value->Images());
  if (ComponentState().Contains(csDesigning)) FData->FMenuImages = Value->Images();
  if (!FData->FMenuBarHost) FData->FMenuBarHost = std::make_unique<TMenuBarButtonHost>(this);
  for (int I = 0; I < Value->Items()->Count(); ++I) MakeMenuButton(Value->Items()->Items(I));
  // The buttons' order on the toolbar decides which item each one shows.
  int Item = 0;
  for (int I = 0; I < FData->FVTBControls->Count() && Item < Value->Items()->Count(); ++I) {
    auto* B = static_cast<TControl*>(FData->FVTBControls->Get(I));
    if (std::find(FData->FMenuBarButtons.begin(), FData->FMenuBarButtons.end(), B) == FData->FMenuBarButtons.end())
      continue;
    static_cast<TVadCustomToolBarButton*>(B)->SetMenuItem(Value->Items()->Items(Item++));
  }
}

void TVadCustomToolBar::MakeMenuButton(TMenuItem* Item) {
  auto* B = new TVadToolBarMenuButton(this);
  try {
    B->SetToolBarHost(FData->FMenuBarHost.get());
    B->SetParent(this);
    B->SetShowCaption(true);
    B->SetMenuItem(Item);
    B->SetAutoSize(true);
  } catch (...) {
    delete B;
    throw;
  }
  FData->FMenuBarButtons.push_back(B);
}

void TVadCustomToolBar::FreeMenuButtons() {
  EndMenuMode();
  while (!FData->FMenuBarButtons.empty()) {
    TVadCustomToolBarButton* B = FData->FMenuBarButtons.back();
    FData->FMenuBarButtons.pop_back();
    delete B;
  }
}

void TVadCustomToolBar::UpdateMenu() {
  if (!FData->FMenu) return;
  FData->FMenu->Handle();
  for (int I = 0; I < FData->FMenu->Items()->Count(); ++I) {
    TMenuItem* Item = FData->FMenu->Items()->Items(I);
    auto Found = std::find_if(FData->FMenuBarButtons.begin(), FData->FMenuBarButtons.end(),
                              [Item](TVadCustomToolBarButton* B) { return B->MenuItem() == Item; });
    if (Found == FData->FMenuBarButtons.end()) {
      TMainMenu* Same = FData->FMenu;
      SetMenu(nullptr);
      SetMenu(Same);
      return;
    }
    (*Found)->SetMenuItem(Item);
  }
}

TVadCustomToolBarButton* TVadCustomToolBar::FindAccelButton(WORD Key) const {
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    auto* B = dynamic_cast<TVadCustomToolBarButton*>(static_cast<TControl*>(FData->FVTBControls->Get(I)));
    if (B && B->Visible() && B->Enabled() && IsAccel(Key, B->Caption())) return B;
  }
  return nullptr;
}

bool TVadCustomToolBar::SetHotButton(TVadCustomToolBarButton* Button) {
  if (Button) {
    Button->SetHot(true);
    return true;
  }
  if (!FData->FHotButton) return false;
  FData->FHotButton->SetHot(false);
  return true;
}

// Menu buttons hidden for lack of room count only on a floating or fixed toolbar.
int TVadCustomToolBar::MenuButtonIndex(const TVadCustomToolBarButton* Button) const {
  int N = 0;
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    auto* B = dynamic_cast<TVadToolBarMenuButton*>(static_cast<TControl*>(FData->FVTBControls->Get(I)));
    if (!B || !B->Visible() || !B->Enabled()) continue;
    if (FData->FToolBarState == tsDocked && FData->FCurrentDock && FData->FLUHidedControls->IndexOf(B) >= 0) continue;
    if (B == Button) return N;
    ++N;
  }
  return Button ? -1 : N;
}

bool TVadCustomToolBar::SetHotIndex(int N) {
  if (N < 0) return SetHotButton(nullptr);
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    auto* B = dynamic_cast<TVadToolBarMenuButton*>(static_cast<TControl*>(FData->FVTBControls->Get(I)));
    if (B && MenuButtonIndex(B) == N) return SetHotButton(B);
  }
  return false;
}

void TVadCustomToolBar::HotChanged(TVadCustomToolBarButton* Button) {
  if (Button->Hot()) {
    if (FData->FHotButton && FData->FHotButton != Button) FData->FHotButton->SetHot(false);
    FData->FHotButton = Button;
  } else if (Button == FData->FHotButton) {
    FData->FHotButton = nullptr;
  }
}

void TVadCustomToolBar::AddMDIChildMenu(TCustomForm* ChildForm, const String& Caption) {
  TCustomForm* Form = GetToolBarForm();
  if (!Form || !Form->WindowMenu() || !FData->FMenu || !ChildForm) return;
  FData->FMDIChildMenuSL.emplace_back(Caption.empty() ? ChildForm->Caption() : Caption, ChildForm);
}

void TVadCustomToolBar::RemoveMDIChildMenu(TCustomForm* ChildForm, const String& Caption) {
  if (!ChildForm) return;
  const String Text = Caption.empty() ? ChildForm->Caption() : Caption;
  auto Found = std::find_if(FData->FMDIChildMenuSL.begin(), FData->FMDIChildMenuSL.end(), [&](const auto& E) {
    return E.second == ChildForm && SameText(E.first, Text);
  });
  if (Found != FData->FMDIChildMenuSL.end()) FData->FMDIChildMenuSL.erase(Found);
}

namespace {

// The first control, depth first through windowed ones, whose action has the short cut.
TControl* ControlOfShortCut(TControl* C, TShortCut Key) {
  const bool Button = dynamic_cast<TVadCustomToolBarButton*>(C) || dynamic_cast<TVadCustomGlowButton*>(C);
  auto* A = dynamic_cast<TCustomAction*>(C->Action());
  if (Button && A && A->ShortCut() == Key) return C;
  if (auto* W = dynamic_cast<TWinControl*>(C))
    for (int I = 0; I < W->ControlCount(); ++I)
      if (TControl* Found = ControlOfShortCut(W->Controls(I), Key)) return Found;
  return nullptr;
}

}  // namespace

bool TVadCustomToolBar::IsShortCut(WORD Key, TShiftState Shift, bool ConsiderButtons) {
  if (FData->FMenu && FData->FMenu->IsShortCut(Key, Shift)) return true;
  if (!ConsiderButtons) return false;
  const TShortCut Wanted = ShortCut(Key, Shift);
  for (int I = 0; I < FData->FVTBControls->Count(); ++I) {
    TControl* C = ControlOfShortCut(static_cast<TControl*>(FData->FVTBControls->Get(I)), Wanted);
    if (!C) continue;
    auto* A = static_cast<TCustomAction*>(C->Action());
    if (A->OnExecute) A->OnExecute(A);
    else C->Click();
    return true;
  }
  return false;
}

void TVadCustomToolBar::MenuBarNotification(TComponent* AComponent) {
  if (AComponent == FData->FMenu) {
    EndMenuMode();
    FData->FMenu = nullptr;
  }
  std::erase(FData->FMenuBarButtons, AComponent);
  for (auto** P : {&FData->FMenuButton, &FData->FLastMenuButton, &FData->FHotButton, &FData->FNextMenuHotButton})
    if (*P == AComponent) *P = nullptr;
  if (FData->FTempMenu && AComponent == static_cast<TComponent*>(FData->FTempMenu)) FData->FTempMenu = nullptr;
  if (AComponent == FData->FMDIChildForm) FData->FMDIChildForm = nullptr;
  std::erase_if(FData->FMDIChildMenuSL, [AComponent](const auto& E) { return E.second == AComponent; });
  std::erase(FData->FMDIChildMenuList, AComponent);
}

}  // namespace vad_toolbar
