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
  if (Value == FMenu) return;
  if (ControlStyle().Contains(csAcceptsControls)) {
    SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csMenuEvents});
    if (HandleAllocated()) RecreateWnd();
  }
  FreeMenuButtons();
  HookMenuChanges(Value);
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  Value->Handle();
  const bool Loading = ComponentState().Contains(csLoading);
  if (!Loading || Value->Images()) SetImages(Value->Images());
  if (ComponentState().Contains(csDesigning)) FMenuImages = Value->Images();
  if (!FMenuBarHost) FMenuBarHost = std::make_unique<TMenuBarButtonHost>(this);
  for (int I = 0; I < Value->Items()->Count(); ++I) MakeMenuButton(Value->Items()->Items(I));
  // The buttons' order on the toolbar decides which item each one shows.
  int Item = 0;
  for (int I = 0; I < FVTBControls->Count() && Item < Value->Items()->Count(); ++I) {
    auto* B = static_cast<TControl*>(FVTBControls->Get(I));
    if (std::find(FMenuBarButtons.begin(), FMenuBarButtons.end(), B) == FMenuBarButtons.end()) continue;
    static_cast<TVadCustomToolBarButton*>(B)->SetMenuItem(Value->Items()->Items(Item++));
  }
}

void TVadCustomToolBar::MakeMenuButton(TMenuItem* Item) {
  auto* B = new TVadToolBarMenuButton(this);
  try {
    B->SetToolBarHost(FMenuBarHost.get());
    B->SetParent(this);
    B->SetShowCaption(true);
    B->SetMenuItem(Item);
    B->SetAutoSize(true);
  } catch (...) {
    delete B;
    throw;
  }
  FMenuBarButtons.push_back(B);
}

void TVadCustomToolBar::FreeMenuButtons() {
  EndMenuMode();
  while (!FMenuBarButtons.empty()) {
    TVadCustomToolBarButton* B = FMenuBarButtons.back();
    FMenuBarButtons.pop_back();
    delete B;
  }
}

void TVadCustomToolBar::UpdateMenu() {
  if (!FMenu) return;
  FMenu->Handle();
  for (int I = 0; I < FMenu->Items()->Count(); ++I) {
    TMenuItem* Item = FMenu->Items()->Items(I);
    auto Found = std::find_if(FMenuBarButtons.begin(), FMenuBarButtons.end(),
                              [Item](TVadCustomToolBarButton* B) { return B->MenuItem() == Item; });
    if (Found == FMenuBarButtons.end()) {
      TMainMenu* Same = FMenu;
      SetMenu(nullptr);
      SetMenu(Same);
      return;
    }
    (*Found)->SetMenuItem(Item);
  }
}

TVadCustomToolBarButton* TVadCustomToolBar::FindAccelButton(WORD Key) const {
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    auto* B = dynamic_cast<TVadCustomToolBarButton*>(static_cast<TControl*>(FVTBControls->Get(I)));
    if (B && B->Visible() && B->Enabled() && IsAccel(Key, B->Caption())) return B;
  }
  return nullptr;
}

bool TVadCustomToolBar::SetHotButton(TVadCustomToolBarButton* Button) {
  if (Button) {
    Button->SetHot(true);
    return true;
  }
  if (!FHotButton) return false;
  FHotButton->SetHot(false);
  return true;
}

// Menu buttons hidden for lack of room count only on a floating or fixed toolbar.
int TVadCustomToolBar::MenuButtonIndex(const TVadCustomToolBarButton* Button) const {
  int N = 0;
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    auto* B = dynamic_cast<TVadToolBarMenuButton*>(static_cast<TControl*>(FVTBControls->Get(I)));
    if (!B || !B->Visible() || !B->Enabled()) continue;
    if (FToolBarState == tsDocked && FCurrentDock && FLUHidedControls->IndexOf(B) >= 0) continue;
    if (B == Button) return N;
    ++N;
  }
  return Button ? -1 : N;
}

bool TVadCustomToolBar::SetHotIndex(int N) {
  if (N < 0) return SetHotButton(nullptr);
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    auto* B = dynamic_cast<TVadToolBarMenuButton*>(static_cast<TControl*>(FVTBControls->Get(I)));
    if (B && MenuButtonIndex(B) == N) return SetHotButton(B);
  }
  return false;
}

void TVadCustomToolBar::HotChanged(TVadCustomToolBarButton* Button) {
  if (Button->Hot()) {
    if (FHotButton && FHotButton != Button) FHotButton->SetHot(false);
    FHotButton = Button;
  } else if (Button == FHotButton) {
    FHotButton = nullptr;
  }
}

void TVadCustomToolBar::AddMDIChildMenu(TCustomForm* ChildForm, const String& Caption) {
  TCustomForm* Form = GetToolBarForm();
  if (!Form || !Form->WindowMenu() || !FMenu || !ChildForm) return;
  FMDIChildMenuSL.emplace_back(Caption.empty() ? ChildForm->Caption() : Caption, ChildForm);
}

void TVadCustomToolBar::RemoveMDIChildMenu(TCustomForm* ChildForm, const String& Caption) {
  if (!ChildForm) return;
  const String Text = Caption.empty() ? ChildForm->Caption() : Caption;
  auto Found = std::find_if(FMDIChildMenuSL.begin(), FMDIChildMenuSL.end(), [&](const auto& E) {
    return E.second == ChildForm && SameText(E.first, Text);
  });
  if (Found != FMDIChildMenuSL.end()) FMDIChildMenuSL.erase(Found);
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
  if (FMenu && FMenu->IsShortCut(Key, Shift)) return true;
  if (!ConsiderButtons) return false;
  const TShortCut Wanted = ShortCut(Key, Shift);
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    TControl* C = ControlOfShortCut(static_cast<TControl*>(FVTBControls->Get(I)), Wanted);
    if (!C) continue;
    auto* A = static_cast<TCustomAction*>(C->Action());
    if (A->OnExecute) A->OnExecute(A);
    else C->Click();
    return true;
  }
  return false;
}

void TVadCustomToolBar::MenuBarNotification(TComponent* AComponent) {
  if (AComponent == FMenu) {
    EndMenuMode();
    FMenu = nullptr;
  }
  std::erase(FMenuBarButtons, AComponent);
  for (auto** P : {&FMenuButton, &FLastMenuButton, &FHotButton, &FNextMenuHotButton})
    if (*P == AComponent) *P = nullptr;
  if (FTempMenu && AComponent == static_cast<TComponent*>(FTempMenu)) FTempMenu = nullptr;
  if (AComponent == FMDIChildForm) FMDIChildForm = nullptr;
  std::erase_if(FMDIChildMenuSL, [AComponent](const auto& E) { return E.second == AComponent; });
  std::erase(FMDIChildMenuList, AComponent);
}

}  // namespace vad_toolbar
