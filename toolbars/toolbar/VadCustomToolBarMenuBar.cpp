// Menu-bar mode: the menu buttons made from the toolbar's main menu, the hot
// button of the keyboard menu, access keys, short cuts and the list of child
// forms shown in the window menu.
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/ShortCuts.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/glow/GlowButton.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarMenuBarHooks.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

// Turns a main menu into a row of toolbar buttons and keeps track of which one is hot. SetMenu
// drops the old buttons and makes one for each top-level item, held in FMenuBarButtons; UpdateMenu
// goes through it again when an item has no button. HotChanged is where FHotButton is recorded,
// while SetHotButton and SetHotIndex only ask a button to change. MenuBarNotification clears
// whatever still points to a component that is going away.
void TVadCustomToolBar::SetMenu(TMainMenu* value) {
  if (value == FData->FMenu) return;
  // Replacing the style set drops csAcceptsControls, so this happens once; a window that already
  // exists is recreated under the new style.
  if (ControlStyle().Contains(csAcceptsControls)) {
    SetControlStyle({csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csMenuEvents});
    if (HandleAllocated()) RecreateWnd();
  }
  // The old buttons go while FMenu still holds the old menu, and the hook is given the new menu
  // directly because FMenu changes only afterwards.
  FreeMenuButtons(*this, *FData);
  HookMenuChanges(*this, *FData, value);
  if (FData->FMenu) FData->FMenu->RemoveFreeNotification(this);
  FData->FMenu = value;
  if (!value) return;
  value->FreeNotification(this);
  value->Handle();
  const bool loading = ComponentState().Contains(csLoading);
  // While loading, a menu without images leaves the toolbar's list alone. At other times the
  // menu's list replaces it, even when null.
  if (!loading || value->Images()) SetImages(value->Images());
  if (ComponentState().Contains(csDesigning)) FData->FMenuImages = value->Images();
  for (int i = 0; i < value->Items()->Count(); ++i) MakeMenuButton(*this, *FData, value->Items()->Items(i));
  // The buttons' order on the toolbar decides which item each one shows.
  int item = 0;
  // With the menu buttons standing as C, A, B, C gets item 0, A item 1 and B item 2. Controls not
  // made from the menu are passed over without using up an item.
  for (int i = 0; i < FData->FVTBControls->Count() && item < value->Items()->Count(); ++i) {
    auto* b = static_cast<TControl*>(FData->FVTBControls->Get(i));
    if (std::find(FData->FMenuBarButtons.begin(), FData->FMenuBarButtons.end(), b) == FData->FMenuBarButtons.end())
      continue;
    static_cast<TVadCustomToolBarButton*>(b)->SetMenuItem(value->Items()->Items(item++));
  }
}

void MakeMenuButton(TVadCustomToolBar& toolBar, TToolBarFields& f, TMenuItem* item) {
  auto* b = new TVadToolBarMenuButton(&toolBar);
  // The button joins FMenuBarButtons only once fully set up; if a step throws, it is deleted and
  // the error passed on.
  try {
    b->SetParent(&toolBar);
    b->SetShowCaption(true);
    b->SetMenuItem(item);
    b->SetAutoSize(true);
  } catch (...) {
    delete b;
    throw;
  }
  f.FMenuBarButtons.push_back(b);
}

void FreeMenuButtons(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  toolBar.EndMenuMode();
  while (!f.FMenuBarButtons.empty()) {
    TVadCustomToolBarButton* b = f.FMenuBarButtons.back();
    // Taken off the list before deletion, so the list never holds a deleted button and a
    // notification arriving meanwhile finds nothing to erase.
    f.FMenuBarButtons.pop_back();
    delete b;
  }
}

void TVadCustomToolBar::UpdateMenu() {
  if (!FData->FMenu) return;
  FData->FMenu->Handle();
  for (int i = 0; i < FData->FMenu->Items()->Count(); ++i) {
    TMenuItem* item = FData->FMenu->Items()->Items(i);
    auto found = std::find_if(FData->FMenuBarButtons.begin(), FData->FMenuBarButtons.end(),
                              [item](TVadCustomToolBarButton* b) { return b->MenuItem() == item; });
    if (found == FData->FMenuBarButtons.end()) {
      // SetMenu returns at once for the menu it already has, so it is cleared first, with the
      // pointer kept here because clearing sets FMenu to null. The rebuild replaces the buttons
      // being searched, hence the return.
      TMainMenu* same = FData->FMenu;
      SetMenu(nullptr);
      SetMenu(same);
      return;
    }
    (*found)->SetMenuItem(item);
  }
}

TVadCustomToolBarButton* TVadCustomToolBar::FindAccelButton(WORD key) const {
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    auto* b = dynamic_cast<TVadCustomToolBarButton*>(static_cast<TControl*>(FData->FVTBControls->Get(i)));
    if (b && b->Visible() && b->Enabled() && IsAccel(key, b->Caption())) return b;
  }
  return nullptr;
}

// Answers whether there was a button to act on: clearing when none is hot gives false.
bool TVadCustomToolBar::SetHotButton(TVadCustomToolBarButton* button) {
  if (button) {
    button->SetHot(true);
    return true;
  }
  if (!FData->FHotButton) return false;
  FData->FHotButton->SetHot(false);
  return true;
}

// Menu buttons hidden for lack of room count only on a floating or fixed toolbar.
int TVadCustomToolBar::MenuButtonIndex(const TVadCustomToolBarButton* button) const {
  int n = 0;
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    auto* b = dynamic_cast<TVadToolBarMenuButton*>(static_cast<TControl*>(FData->FVTBControls->Get(i)));
    if (!b || !b->Visible() || !b->Enabled()) continue;
    if (FData->FToolBarState == tsDocked && FData->FCurrentDock && FData->FLUHidedControls->IndexOf(b) >= 0) continue;
    if (b == button) return n;
    ++n;
  }
  // Null matches no button, so it yields the number counted. With three buttons docked in view and
  // the second disabled, the first is 0, the third 1, the second -1 and null gives 2.
  return button ? -1 : n;
}

bool TVadCustomToolBar::SetHotIndex(int n) {
  // A negative index clears the hot button, while one past the last button answers false and
  // leaves the hot button as it is.
  if (n < 0) return SetHotButton(nullptr);
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    auto* b = dynamic_cast<TVadToolBarMenuButton*>(static_cast<TControl*>(FData->FVTBControls->Get(i)));
    if (b && MenuButtonIndex(b) == n) return SetHotButton(b);
  }
  return false;
}

void TVadCustomToolBar::HotChanged(TVadCustomToolBarButton* button) {
  if (button->Hot()) {
    // The former button is cooled before the new one is recorded. A button that cools when it is
    // no longer the recorded one leaves FHotButton untouched.
    if (FData->FHotButton && FData->FHotButton != button) FData->FHotButton->SetHot(false);
    FData->FHotButton = button;
  } else if (button == FData->FHotButton) {
    FData->FHotButton = nullptr;
  }
}

void TVadCustomToolBar::AddMDIChildMenu(TCustomForm* childForm, const String& caption) {
  TCustomForm* form = GetToolBarForm();
  if (!form || !form->WindowMenu() || !FData->FMenu || !childForm) return;
  FData->FMDIChildMenuSL.emplace_back(caption.empty() ? childForm->Caption() : caption, childForm);
}

void TVadCustomToolBar::RemoveMDIChildMenu(TCustomForm* childForm, const String& caption) {
  if (!childForm) return;
  const String text = caption.empty() ? childForm->Caption() : caption;
  // Both the form and the caption must match, the caption regardless of case, and only the first
  // such entry is removed.
  auto found = std::find_if(FData->FMDIChildMenuSL.begin(), FData->FMDIChildMenuSL.end(),
                            [&](const auto& e) { return e.second == childForm && SameText(e.first, text); });
  if (found != FData->FMDIChildMenuSL.end()) FData->FMDIChildMenuSL.erase(found);
}

namespace {

// The first control, depth first through windowed ones, whose action has the short cut.
TControl* ControlOfShortCut(TControl* c, TShortCut key) {
  const bool button = dynamic_cast<TVadCustomToolBarButton*>(c) || dynamic_cast<TVadCustomGlowButton*>(c);
  auto* a = dynamic_cast<TCustomAction*>(c->Action());
  if (button && a && a->ShortCut() == key) return c;
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i)
      if (TControl* found = ControlOfShortCut(w->Controls(i), key)) return found;
  return nullptr;
}

}  // namespace

bool TVadCustomToolBar::IsShortCut(WORD key, TShiftState shift, bool considerButtons) {
  // This performs the short cut as well as finding it: true means it has been used up. The menu
  // goes first, and buttons are tried in layout order only if asked.
  if (FData->FMenu && FData->FMenu->IsShortCut(key, shift)) return true;
  if (!considerButtons) return false;
  const TShortCut wanted = ShortCut(key, shift);
  for (int i = 0; i < FData->FVTBControls->Count(); ++i) {
    TControl* c = ControlOfShortCut(static_cast<TControl*>(FData->FVTBControls->Get(i)), wanted);
    if (!c) continue;
    // ControlOfShortCut returns only controls whose action is a TCustomAction, so the static cast
    // holds. An action with its own OnExecute is fired directly; otherwise the control is clicked.
    auto* a = static_cast<TCustomAction*>(c->Action());
    if (a->OnExecute) Fire(a->OnExecute, a);
    else c->Click();
    return true;
  }
  return false;
}

// The buttons' actions are left to their action lists, which the form asks next: they run an
// action only while it is enabled.
bool TVadCustomToolBar::IsMenuBarShortCut(WORD key, TShiftState shift) { return IsShortCut(key, shift, false); }

void MenuBarNotification(TVadCustomToolBar& toolBar, TToolBarFields& f, TComponent* component) {
  if (component == f.FMenu) {
    // Menu mode ends while FMenu is still set.
    toolBar.EndMenuMode();
    f.FMenu = nullptr;
  }
  // Erasing the button here also keeps FreeMenuButtons from deleting it a second time.
  std::erase(f.FMenuBarButtons, component);
  for (auto** p : {&f.FMenuButton, &f.FLastMenuButton, &f.FHotButton, &f.FNextMenuHotButton})
    if (*p == component) *p = nullptr;
  if (f.FTempMenu && component == static_cast<TComponent*>(f.FTempMenu)) f.FTempMenu = nullptr;
  if (component == f.FMDIChildForm) f.FMDIChildForm = nullptr;
  std::erase_if(f.FMDIChildMenuSL, [component](const auto& e) { return e.second == component; });
  std::erase(f.FMDIChildMenuList, component);
}

}  // namespace vad_toolbar
