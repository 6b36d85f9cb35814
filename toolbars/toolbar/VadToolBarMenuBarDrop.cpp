// Menu-bar mode's popups: a button's menu item lends its sub-items to a
// temporary owner-drawn popup shown under the button (above it near the
// bottom of the monitor), with the child forms of a multi-document frame
// added to the window menu, and gets them back when the popup closes.
#include <algorithm>

#include "platform/vcl/controls/ShortCuts.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/win/Environment.h"
#include "platform/rtl/ScopeExit.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarMenuBar.h"

namespace vad_toolbar {

namespace {

TSize MeasureThroughPopupList(TMenuItem* Item) {
  MEASUREITEMSTRUCT M;
  M.CtlType = ODT_MENU;
  M.itemID = Item->Command();
  M.itemWidth = M.itemHeight = 10;
  SendMessage(PopupListWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&M));
  return {static_cast<int>(M.itemWidth), static_cast<int>(M.itemHeight)};
}

// The popup's width: the item of the widest caption and short cut, measured
// as the popup will measure it (the first of equals wins).
int PopupWidth(TMenuItem* Root, TCanvas& Canvas) {
  TMenuItem* Widest = nullptr;
  int Best = -1;
  for (int I = 0; I < Root->Count(); ++I) {
    TMenuItem* It = Root->Items(I);
    const int W = Canvas.TextWidth(It->Caption()) + Canvas.TextWidth(ShortCutToText(It->ShortCut()));
    if (W > Best) {
      Best = W;
      Widest = It;
    }
  }
  return Widest ? MeasureThroughPopupList(Widest).cx : 0;
}

TRect MonitorAt(TPoint P) {
  for (int I = 0; I < Screen->MonitorCount(); ++I)
    if (PtInRect(Screen->Monitors(I)->BoundsRect(), P)) return Screen->Monitors(I)->BoundsRect();
  return Rect(0, 0, Screen->Width(), Screen->Height());
}

bool Holds(TMenuItem* Item, TMenuItem* Inner) {
  for (TMenuItem* P = Inner; P; P = P->Parent())
    if (P == Item) return true;
  return false;
}

}  // namespace

TPoint TVadCustomToolBar::MenuPopupPoint(TVadCustomToolBarButton* Button, int W) {
  TPoint P;
  switch (FPosition) {
    case daLeft: return Button->ClientToScreen(Point(Button->ClientWidth(), 1));
    case daRight: P = Button->ClientToScreen(Point(0, 1)); P.X -= W; return P;
    default: break;
  }
  P = Button->ClientToScreen(Point(0, Button->ClientHeight()));
  if (FTempMenu->IsRightToLeft()) P.X += Button->Width();
  const TRect Mon = MonitorAt(P);
  int S = 0;
  const int Count = FTempMenu->Items()->Count();
  if (FPosition == daTop) {
    for (int I = 0; I < Count; ++I)
      if (FTempMenu->Items()->Items(I)->Visible()) S += MeasureThroughPopupList(FTempMenu->Items()->Items(I)).cy;
  } else {
    S = GetSystemMetrics(SM_CYMENU) * Count;
  }
  if (Mon.Bottom < S + P.Y + 10) P.Y = P.Y - Button->Height() - S - 4;
  if (Mon.Right < W + P.X + 52) P.X = Mon.Right - W - 52;
  return P;
}

bool TVadCustomToolBar::DropDownButtonMenu(TVadCustomToolBarButton* Button) {
  if (!Button) return false;
  ++FMenuDrops;
  FCaptureChangeCancels = false;
  TMenuItem* Item = Button->MenuItem();
  if (Button->DropDownMenu()) {
    FTempMenu = Button->DropDownMenu();
  } else if (!Item) {
    PostMessage(Handle(), WM_MENUBARPOPUPCLOSED, static_cast<WPARAM>(FMenuDrops), 0);
    return false;
  } else {
    if (!(Button->InternalClick() && Item->Count() == 0)) Item->Click();
    RestoreButtonMenu();
    auto* Temp = new TVadPopupMenu(this);
    TMenu* Parent = Item->GetParentMenu();
    if (Parent) {
      Temp->SetBiDiMode(Parent->BiDiMode());
      Temp->SetAutoHotkeys(Parent->AutoHotkeys());
      Temp->SetImages(Parent->Images());
      if (auto* Main = dynamic_cast<TVadMainMenu*>(Parent)) Temp->Core().SetDisabledImages(Main->Core().DisabledImages());
    }
    Temp->Items()->SetHelpContext(Item->HelpContext());
    FTempMenu = Temp;
    FButtonMenu = Item;
    AddMDIChildMenuItems(Item);
    while (Item->Count() > 0) {
      TMenuItem* Sub = Item->Items(0);
      Item->Remove(Sub);
      Temp->Items()->Add(Sub);
    }
  }
  bool Hooked = false;
  // Known from here on, so that the closing message gives the items back even after a failure.
  FMenuButton = Button;
  TScopeExit postClosed([this] { PostMessage(Handle(), WM_MENUBARPOPUPCLOSED, static_cast<WPARAM>(FMenuDrops), 0); });
  {
    TScopeExit unhook([&Hooked] {
      if (Hooked) UnhookMenuBarPopup();
    });
    int Visible = 0;
    if (!ComponentState().Contains(csDesigning)) {
      if (FTempMenu->OnPopup) FTempMenu->OnPopup(FTempMenu);
      for (int I = 0; I < FTempMenu->Items()->Count(); ++I) Visible += FTempMenu->Items()->Items(I)->Visible();
      if (TControl* C = GetCaptureControl(); C && C != this) SetCaptureControl(nullptr);
    }
    FTempMenu->SetPopupComponent(this);
    const bool HasItems = FTempMenu->Items()->Count() > 0;
    if (HasItems && FMenu) {
      HookMenuBarPopup(this, MenuButtonIndex(Button));
      Hooked = true;
    }
    SetHotIndex(-1);
    // Measured on a bitmap in the toolbar's font: the toolbar's own canvas draws only while painting.
    TBitmap Measure;
    Measure.SetSize(1, 1);
    Measure.Canvas()->Font()->Assign(*Font());
    const TPoint P = MenuPopupPoint(Button, PopupWidth(FTempMenu->Items(), *Measure.Canvas()));
    FMenuDropped = true;
    FTempMenu->SetMenuStyler(FCurrentToolBarStyler->CurrentVadMenuStyler());
    if ((Hooked || (HasItems && !FMenu)) && Visible > 0) {
      FTempMenu->Popup(P.X, P.Y);
      FLastMenuButton = Button;
    }
  }
  FMenuButton = Button;
  Button->ResetHotState();
  if (MenuBarKeepOpen() && FMenuFocused) SetHotButton(Button);
  return true;
}

// Only the latest drop's closing counts: one posted before a newer popup
// opened must not take that popup's items while it shows them.
void TVadCustomToolBar::MenuClosed(WPARAM Drop) {
  if (static_cast<int>(Drop) != FMenuDrops) return;
  TVadCustomToolBarButton* L = FLastMenuButton;
  RestoreButtonMenu();
  if (L && Parent() && FMenu && !L->InternalClick()) {
    POINT C{0, 0};
    GetCursorPos(C);
    if (ControlAtPos(ScreenToClient(Point(C.x, C.y)), true) == L) {
      L->SetMenuBeingClosed(true);
      const TPoint P = L->BoundsRect().TopLeft();
      PostMessage(Parent()->Handle(), WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(P.X + 1, P.Y + 1));
    }
  }
  FMenuDropped = false;
  if (FMenuButton) FMenuButton->Repaint();
  FCaptureChangeCancels = true;
}

void TVadCustomToolBar::RestoreButtonMenu() {
  if (!FButtonMenu || !FMenuButton || !FMenuButton->MenuItem() || !FTempMenu) return;
  for (TMenuItem* M : FMDIChildMenuList) delete M;
  FMDIChildMenuList.clear();
  TMenuItem* Items = FTempMenu->Items();
  while (Items->Count() > 0) {
    TMenuItem* Sub = Items->Items(0);
    Items->Remove(Sub);
    FButtonMenu->Add(Sub);
  }
  TVadPopupMenu* Temp = FTempMenu;
  FTempMenu = nullptr;
  FMenuButton = nullptr;
  FButtonMenu = nullptr;
  delete Temp;
}

void TVadCustomToolBar::AddMDIChildMenuItems(TMenuItem* Item) {
  TCustomForm* Form = GetToolBarForm();
  if (!Form || !Form->WindowMenu() || !Holds(Item, Form->WindowMenu())) return;
  for (size_t I = 0; I < FMDIChildMenuSL.size(); ++I) {
    auto* M = new TMenuItem(this);
    M->SetCaption(FMDIChildMenuSL[I].first);
    M->SetTag(static_cast<int>(I));
    M->SetRadioItem(true);
    M->SetChecked(FMDIChildMenuSL[I].second == Form->ActiveMDIChild());
    M->OnClick = [this](TPersistent* Sender) {
      const auto Tag = static_cast<size_t>(static_cast<TMenuItem*>(Sender)->Tag());
      if (Tag < FMDIChildMenuSL.size() && GetToolBarForm()) FMDIChildMenuSL[Tag].second->BringToFront();
    };
    Form->WindowMenu()->Add(M);
    FMDIChildMenuList.push_back(M);
  }
}

}  // namespace vad_toolbar
