// Menu-bar mode's popups: a button's menu item lends its sub-items to a
// temporary owner-drawn popup shown under the button (above it near the
// bottom of the monitor), with the child forms of a multi-document frame
// added to the window menu, and gets them back when the popup closes.
#include <algorithm>

#include "platform/rtl/Guard.h"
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
#include "toolbars/toolbar/VadToolBarMenuBarHooks.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

namespace {

TSize MeasureThroughPopupList(TMenuItem* item) {
  MEASUREITEMSTRUCT m;
  m.CtlType = ODT_MENU;
  m.itemID = item->Command();
  m.itemWidth = m.itemHeight = 10;
  SendMessage(PopupListWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&m));
  return {static_cast<int>(m.itemWidth), static_cast<int>(m.itemHeight)};
}

// The popup's width: the item of the widest caption and short cut, measured
// as the popup will measure it (the first of equals wins).
int PopupWidth(TMenuItem* root, TCanvas& canvas) {
  TMenuItem* widest = nullptr;
  int best = -1;
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* it = root->Items(i);
    const int w = canvas.TextWidth(it->Caption()) + canvas.TextWidth(ShortCutToText(it->ShortCut()));
    if (w > best) {
      best = w;
      widest = it;
    }
  }
  return widest ? MeasureThroughPopupList(widest).cx : 0;
}

TRect MonitorAt(TPoint p) {
  for (int i = 0; i < Screen->MonitorCount(); ++i)
    if (PtInRect(Screen->Monitors(i)->BoundsRect(), p)) return Screen->Monitors(i)->BoundsRect();
  return Rect(0, 0, Screen->Width(), Screen->Height());
}

bool Holds(TMenuItem* item, TMenuItem* inner) {
  for (TMenuItem* p = inner; p; p = p->Parent())
    if (p == item) return true;
  return false;
}

}  // namespace

namespace {

TPoint MenuPopupPoint(TToolBarFields& f, TVadCustomToolBarButton* button, int w) {
  TPoint p;
  switch (f.FPosition) {
    case daLeft: return button->ClientToScreen(Point(button->ClientWidth(), 1));
    case daRight:
      p = button->ClientToScreen(Point(0, 1));
      p.X -= w;
      return p;
    default: break;
  }
  p = button->ClientToScreen(Point(0, button->ClientHeight()));
  if (f.FTempMenu->IsRightToLeft()) p.X += button->Width();
  const TRect mon = MonitorAt(p);
  int s = 0;
  const int count = f.FTempMenu->Items()->Count();
  if (f.FPosition == daTop) {
    for (int i = 0; i < count; ++i)
      if (f.FTempMenu->Items()->Items(i)->Visible()) s += MeasureThroughPopupList(f.FTempMenu->Items()->Items(i)).cy;
  } else {
    s = GetSystemMetrics(SM_CYMENU) * count;
  }
  if (mon.Bottom < s + p.Y + 10) p.Y = p.Y - button->Height() - s - 4;
  if (mon.Right < w + p.X + 52) p.X = mon.Right - w - 52;
  return p;
}

void RestoreButtonMenu(TToolBarFields& f) {
  if (!f.FButtonMenu || !f.FMenuButton || !f.FMenuButton->MenuItem() || !f.FTempMenu) return;
  for (TMenuItem* m : f.FMDIChildMenuList) delete m;
  f.FMDIChildMenuList.clear();
  TMenuItem* items = f.FTempMenu->Items();
  while (items->Count() > 0) {
    TMenuItem* sub = items->Items(0);
    items->Remove(sub);
    f.FButtonMenu->Add(sub);
  }
  TVadPopupMenu* temp = f.FTempMenu;
  f.FTempMenu = nullptr;
  f.FMenuButton = nullptr;
  f.FButtonMenu = nullptr;
  delete temp;
}

void AddMDIChildMenuItems(TVadCustomToolBar& toolBar, TToolBarFields& f, TMenuItem* item) {
  TCustomForm* form = toolBar.GetToolBarForm();
  if (!form || !form->WindowMenu() || !Holds(item, form->WindowMenu())) return;
  for (size_t i = 0; i < f.FMDIChildMenuSL.size(); ++i) {
    auto* m = new TMenuItem(&toolBar);
    m->SetCaption(f.FMDIChildMenuSL[i].first);
    m->SetTag(static_cast<int>(i));
    m->SetRadioItem(true);
    m->SetChecked(f.FMDIChildMenuSL[i].second == form->ActiveMDIChild());
    m->OnClick = [&toolBar, &f](TPersistent* sender) {
      const auto tag = static_cast<size_t>(static_cast<TMenuItem*>(sender)->Tag());
      if (tag < f.FMDIChildMenuSL.size() && toolBar.GetToolBarForm()) f.FMDIChildMenuSL[tag].second->BringToFront();
    };
    form->WindowMenu()->Add(m);
    f.FMDIChildMenuList.push_back(m);
  }
}

}  // namespace

// The item's own click and the popup's chosen item run handlers that may free
// the toolbar, the button or the item: each is touched afterwards only alive.
bool TVadCustomToolBar::DropDownButtonMenu(TVadCustomToolBarButton* button) {
  if (!button) return false;
  const TGuard<TVadCustomToolBar> self(this);
  const TGuard<TVadCustomToolBarButton> pressed(button);
  ++FData->FMenuDrops;
  FData->FCaptureChangeCancels = false;
  TMenuItem* item = button->MenuItem();
  if (button->DropDownMenu()) {
    FData->FTempMenu = button->DropDownMenu();
  } else if (!item) {
    PostMessage(Handle(), WM_MENUBARPOPUPCLOSED, static_cast<WPARAM>(FData->FMenuDrops), 0);
    return false;
  } else {
    const TGuard<TMenuItem> clicked(item);
    if (!(button->InternalClick() && item->Count() == 0)) item->Click();
    if (!self || !pressed || !clicked) return false;
    RestoreButtonMenu(*FData);
    auto* temp = new TVadPopupMenu(this);
    TMenu* parent = item->GetParentMenu();
    if (parent) {
      temp->SetBiDiMode(parent->BiDiMode());
      temp->SetAutoHotkeys(parent->AutoHotkeys());
      temp->SetImages(parent->Images());
      if (auto* main = dynamic_cast<TVadMainMenu*>(parent))
        temp->Core().SetDisabledImages(main->Core().DisabledImages());
    }
    temp->Items()->SetHelpContext(item->HelpContext());
    FData->FTempMenu = temp;
    FData->FButtonMenu = item;
    AddMDIChildMenuItems(*this, *FData, item);
    while (item->Count() > 0) {
      TMenuItem* sub = item->Items(0);
      item->Remove(sub);
      temp->Items()->Add(sub);
    }
  }
  bool hooked = false;
  // Known from here on, so that the closing message gives the items back even after a failure.
  FData->FMenuButton = button;
  const TScopeExit postClosed([this, &self] {
    if (self) PostMessage(Handle(), WM_MENUBARPOPUPCLOSED, static_cast<WPARAM>(FData->FMenuDrops), 0);
  });
  {
    TScopeExit unhook([&hooked] {
      if (hooked) UnhookMenuBarPopup();
    });
    int visible = 0;
    if (!ComponentState().Contains(csDesigning)) {
      Fire(FData->FTempMenu->OnPopup, FData->FTempMenu);
      if (!self || !pressed || !FData->FTempMenu) return false;
      for (int i = 0; i < FData->FTempMenu->Items()->Count(); ++i)
        visible += FData->FTempMenu->Items()->Items(i)->Visible();
      if (TControl* c = GetCaptureControl(); c && c != this) SetCaptureControl(nullptr);
    }
    FData->FTempMenu->SetPopupComponent(this);
    const bool hasItems = FData->FTempMenu->Items()->Count() > 0;
    if (hasItems && FData->FMenu) {
      HookMenuBarPopup(this, MenuButtonIndex(button));
      hooked = true;
    }
    SetHotIndex(-1);
    // Measured on a bitmap in the toolbar's font: the toolbar's own canvas draws only while painting.
    TBitmap measure;
    measure.SetSize(1, 1);
    measure.Canvas()->Font()->Assign(*Font());
    const TPoint p = MenuPopupPoint(*FData, button, PopupWidth(FData->FTempMenu->Items(), *measure.Canvas()));
    FData->FMenuDropped = true;
    FData->FTempMenu->SetMenuStyler(FData->FCurrentToolBarStyler->CurrentVadMenuStyler());
    if ((hooked || (hasItems && !FData->FMenu)) && visible > 0) {
      if (!Serve([&] { FData->FTempMenu->Popup(p.X, p.Y); }, this)) return true;
      if (pressed) FData->FLastMenuButton = button;
    }
  }
  if (!pressed) return true;
  FData->FMenuButton = button;
  button->ResetHotState();
  if (MenuBarKeepOpen() && FData->FMenuFocused) SetHotButton(button);
  return true;
}

// Only the latest drop's closing counts: one posted before a newer popup
// opened must not take that popup's items while it shows them.
void MenuClosed(TVadCustomToolBar& toolBar, TToolBarFields& f, WPARAM drop) {
  if (static_cast<int>(drop) != f.FMenuDrops) return;
  TVadCustomToolBarButton* l = f.FLastMenuButton;
  RestoreButtonMenu(f);
  if (l && toolBar.Parent() && f.FMenu && !l->InternalClick()) {
    POINT c{0, 0};
    GetCursorPos(c);
    if (toolBar.ControlAtPos(toolBar.ScreenToClient(Point(c.x, c.y)), true) == l) {
      l->SetMenuBeingClosed(true);
      const TPoint p = l->BoundsRect().TopLeft();
      PostMessage(toolBar.Parent()->Handle(), WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(p.X + 1, p.Y + 1));
    }
  }
  f.FMenuDropped = false;
  if (f.FMenuButton) f.FMenuButton->Repaint();
  f.FCaptureChangeCancels = true;
}

}  // namespace vad_toolbar
