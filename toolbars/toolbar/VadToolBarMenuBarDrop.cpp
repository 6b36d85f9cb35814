// Menu-bar mode's popups: a button's menu item lends its sub-items to a
// temporary owner-drawn popup shown under the button (above it near the
// bottom of the monitor), with the child forms of a multi-document frame
// added to the window menu, and gets them back when the popup closes.
#include <algorithm>

#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/controls/ShortCuts.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "platform/win/Environment.h"
#include "platform/win/MessageLoop.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarMenuBar.h"

namespace vad_toolbar {

namespace {

// DropDownButtonMenu moves the sub-items of the button's menu item into a temporary popup, hooks
// the thread, shows the popup where MenuPopupPoint puts it and posts a closing message. MenuClosed
// answers that message and has RestoreButtonMenu move the items back. FButtonMenu, FMenuButton and
// FTempMenu hold the loan in between, and FMenuDrops numbers the drops so that a late message can
// be told from the current one.
TSize MeasureThroughPopupList(TMenuItem* Item) {
  MEASUREITEMSTRUCT M;
  M.CtlType = ODT_MENU;
  M.itemID = Item->Command();
  M.itemWidth = M.itemHeight = 10;
  // Sent, not posted, as the answer is written into this local structure; a size that nobody fills
  // in stays 10.
  SendMessage(PopupListWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&M));
  return {static_cast<int>(M.itemWidth), static_cast<int>(M.itemHeight)};
}

// The popup's width: the item of the widest caption and short cut, measured
// as the popup will measure it (the first of equals wins).
int PopupWidth(TMenuItem* Root, TCanvas& Canvas) {
  TMenuItem* Widest = nullptr;
  // Below zero, so that an item with no text can still be the widest.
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
  // A point on no monitor gets the screen's own size.
  return Rect(0, 0, Screen->Width(), Screen->Height());
}

// Climbs from Inner through its parents; an item also holds itself.
bool Holds(TMenuItem* Item, TMenuItem* Inner) {
  for (TMenuItem* P = Inner; P; P = P->Parent())
    if (P == Item) return true;
  return false;
}

}  // namespace

// FTempMenu must be set first. Bars docked left or right open the popup beside the button, without
// the monitor checks made for the others.
TPoint TVadCustomToolBar::MenuPopupPoint(TVadCustomToolBarButton* Button, int W) {
  TPoint P;
  switch (FData->FPosition) {
    case daLeft: return Button->ClientToScreen(Point(Button->ClientWidth(), 1));
    case daRight: P = Button->ClientToScreen(Point(0, 1)); P.X -= W; return P;
    default: break;
  }
  P = Button->ClientToScreen(Point(0, Button->ClientHeight()));
  if (FData->FTempMenu->IsRightToLeft()) P.X += Button->Width();
  const TRect Mon = MonitorAt(P);
  int S = 0;
  const int Count = FData->FTempMenu->Items()->Count();
  // A top-docked bar adds up the measured heights of the visible items; elsewhere the system menu
  // height times all items, hidden ones included, is the estimate.
  if (FData->FPosition == daTop) {
    for (int I = 0; I < Count; ++I)
      if (FData->FTempMenu->Items()->Items(I)->Visible())
        S += MeasureThroughPopupList(FData->FTempMenu->Items()->Items(I)).cy;
  } else {
    S = GetSystemMetrics(SM_CYMENU) * Count;
  }
  // P.Y is the button's lower edge here. With a monitor ending at 1080, P.Y 1000, a popup of 100
  // and a button of 22, 1110 exceeds 1080 and P.Y becomes 874, so the popup ends 4 pixels above
  // the button.
  if (Mon.Bottom < S + P.Y + 10) P.Y = P.Y - Button->Height() - S - 4;
  if (Mon.Right < W + P.X + 52) P.X = Mon.Right - W - 52;
  return P;
}

bool TVadCustomToolBar::DropDownButtonMenu(TVadCustomToolBarButton* Button) {
  if (!Button) return false;
  // Counted even if nothing opens, which makes closing messages of earlier drops stale.
  ++FData->FMenuDrops;
  // The popup takes the mouse capture, and that loss must not end menu mode.
  FData->FCaptureChangeCancels = false;
  TMenuItem* Item = Button->MenuItem();
  if (Button->DropDownMenu()) {
    // The button's own popup is shown directly; no items are lent.
    FData->FTempMenu = Button->DropDownMenu();
  } else if (!Item) {
    // Nothing opens, but MenuClosed still has to reset the state.
    PostMessage(Handle(), WM_MENUBARPOPUPCLOSED, static_cast<WPARAM>(FData->FMenuDrops), 0);
    return false;
  } else {
    // Comes before the items move, so sub-items added by a click handler are lent too.
    if (!(Button->InternalClick() && Item->Count() == 0)) Item->Click();
    // An earlier popup may still hold its items if its closing message is waiting; they go back
    // before FTempMenu is overwritten.
    RestoreButtonMenu();
    auto* Temp = new TVadPopupMenu(this);
    TMenu* Parent = Item->GetParentMenu();
    if (Parent) {
      Temp->SetBiDiMode(Parent->BiDiMode());
      Temp->SetAutoHotkeys(Parent->AutoHotkeys());
      Temp->SetImages(Parent->Images());
      if (auto* Main = dynamic_cast<TVadMainMenu*>(Parent))
        Temp->Core().SetDisabledImages(Main->Core().DisabledImages());
    }
    Temp->Items()->SetHelpContext(Item->HelpContext());
    FData->FTempMenu = Temp;
    FData->FButtonMenu = Item;
    AddMDIChildMenuItems(Item);
    // Taking the first item until none is left keeps the order.
    while (Item->Count() > 0) {
      TMenuItem* Sub = Item->Items(0);
      Item->Remove(Sub);
      Temp->Items()->Add(Sub);
    }
  }
  bool Hooked = false;
  // Known from here on, so that the closing message gives the items back even after a failure.
  FData->FMenuButton = Button;
  // Declared outside the block below, so the message is posted after the hooks are gone, and also
  // when an exception leaves the method.
  TScopeExit postClosed(
      [this] { PostMessage(Handle(), WM_MENUBARPOPUPCLOSED, static_cast<WPARAM>(FData->FMenuDrops), 0); });
  {
    TScopeExit unhook([&Hooked] {
      if (Hooked) UnhookMenuBarPopup();
    });
    int Visible = 0;
    if (!ComponentState().Contains(csDesigning)) {
      if (FData->FTempMenu->OnPopup) FData->FTempMenu->OnPopup(FData->FTempMenu);
      // Counted after OnPopup, whose handler may show or hide items. At design time the count
      // stays 0 and no popup appears.
      for (int I = 0; I < FData->FTempMenu->Items()->Count(); ++I)
        Visible += FData->FTempMenu->Items()->Items(I)->Visible();
      if (TControl* C = GetCaptureControl(); C && C != this) SetCaptureControl(nullptr);
    }
    FData->FTempMenu->SetPopupComponent(this);
    const bool HasItems = FData->FTempMenu->Items()->Count() > 0;
    if (HasItems && FData->FMenu) {
      HookMenuBarPopup(this, MenuButtonIndex(Button));
      Hooked = true;
    }
    SetHotIndex(-1);
    // Measured on a bitmap in the toolbar's font: the toolbar's own canvas draws only while painting.
    TBitmap Measure;
    Measure.SetSize(1, 1);
    Measure.Canvas()->Font()->Assign(*Font());
    const TPoint P = MenuPopupPoint(Button, PopupWidth(FData->FTempMenu->Items(), *Measure.Canvas()));
    FData->FMenuDropped = true;
    FData->FTempMenu->SetMenuStyler(FData->FCurrentToolBarStyler->CurrentVadMenuStyler());
    // With a main menu the popup needs its hooks; without one it opens unhooked.
    if ((Hooked || (HasItems && !FData->FMenu)) && Visible > 0) {
      FData->FTempMenu->Popup(P.X, P.Y);
      FData->FLastMenuButton = Button;
    }
  }
  FData->FMenuButton = Button;
  Button->ResetHotState();
  // Unhooking leaves the keep-open flag as it was, so it can still be read here.
  if (MenuBarKeepOpen() && FData->FMenuFocused) SetHotButton(Button);
  return true;
}

// Only the latest drop's closing counts: one posted before a newer popup
// opened must not take that popup's items while it shows them.
void TVadCustomToolBar::MenuClosed(WPARAM Drop) {
  if (static_cast<int>(Drop) != FData->FMenuDrops) return;
  TVadCustomToolBarButton* L = FData->FLastMenuButton;
  RestoreButtonMenu();
  if (L && Parent() && FData->FMenu && !L->InternalClick()) {
    POINT C{0, 0};
    GetCursorPos(C);
    // The pointer still rests on the button whose menu has closed: the button is told so and a
    // release is posted to the parent.
    if (ControlAtPos(ScreenToClient(Point(C.x, C.y)), true) == L) {
      L->SetMenuBeingClosed(true);
      const TPoint P = L->BoundsRect().TopLeft();
      PostMessage(Parent()->Handle(), WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(P.X + 1, P.Y + 1));
    }
  }
  FData->FMenuDropped = false;
  // Still set only when no items were lent, since RestoreButtonMenu clears it otherwise.
  if (FData->FMenuButton) FData->FMenuButton->Repaint();
  FData->FCaptureChangeCancels = true;
}

void TVadCustomToolBar::RestoreButtonMenu() {
  // Makes a second call harmless and leaves a button's own popup alone.
  if (!FData->FButtonMenu || !FData->FMenuButton || !FData->FMenuButton->MenuItem() || !FData->FTempMenu) return;
  // The child form entries go first, or they would move into the button's menu item with the rest.
  for (TMenuItem* M : FData->FMDIChildMenuList) delete M;
  FData->FMDIChildMenuList.clear();
  TMenuItem* Items = FData->FTempMenu->Items();
  while (Items->Count() > 0) {
    TMenuItem* Sub = Items->Items(0);
    Items->Remove(Sub);
    FData->FButtonMenu->Add(Sub);
  }
  TVadPopupMenu* Temp = FData->FTempMenu;
  // The fields are cleared before the delete, so nothing that runs during it finds the dying menu.
  FData->FTempMenu = nullptr;
  FData->FMenuButton = nullptr;
  FData->FButtonMenu = nullptr;
  delete Temp;
}

void TVadCustomToolBar::AddMDIChildMenuItems(TMenuItem* Item) {
  TCustomForm* Form = GetToolBarForm();
  if (!Form || !Form->WindowMenu() || !Holds(Item, Form->WindowMenu())) return;
  for (size_t I = 0; I < FData->FMDIChildMenuSL.size(); ++I) {
    auto* M = new TMenuItem(this);
    M->SetCaption(FData->FMDIChildMenuSL[I].first);
    // The tag is an index looked up at click time, hence the range check in the handler.
    M->SetTag(static_cast<int>(I));
    M->SetRadioItem(true);
    M->SetChecked(FData->FMDIChildMenuSL[I].second == Form->ActiveMDIChild());
    M->OnClick = [this](TPersistent* Sender) {
      const auto Tag = static_cast<size_t>(static_cast<TMenuItem*>(Sender)->Tag());
      if (Tag < FData->FMDIChildMenuSL.size() && GetToolBarForm()) FData->FMDIChildMenuSL[Tag].second->BringToFront();
    };
    Form->WindowMenu()->Add(M);
    FData->FMDIChildMenuList.push_back(M);
  }
}

}  // namespace vad_toolbar
