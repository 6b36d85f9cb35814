#include "toolbars/menus/VadMenus.h"

#include <utility>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/vcl/forms/Application.h"
#include "toolbars/menus/VadMenuItemPaint.h"

namespace vad_toolbar {

// Marks an item's draw handler as this core's, so hooking twice is seen.
struct TVadMenuCore::TDrawHandler {
  TVadMenuCore* Core;
  void operator()(TPersistent* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State) const {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) Core->FDrawer(*item, *ACanvas, ARect, State);
  }
};

String VadMenuVersionText() {
  String text;
  for (int shift = 24; shift >= 0; shift -= 8)
    text += IntToStr(static_cast<int>((kVadMenuVersion >> shift) & 0xFF)) + (shift ? u"." : u"");
  return text;
}

IVadMenu* VadMenuOf(const TMenuItem& Item) { return dynamic_cast<IVadMenu*>(Item.GetParentMenu()); }

TCustomImageList* MenuDisabledImages(TMenu* Menu) {
  if (auto* main = dynamic_cast<TVadMainMenu*>(Menu)) return main->Core().DisabledImages();
  if (auto* popup = dynamic_cast<TVadPopupMenu*>(Menu)) return popup->Core().DisabledImages();
  return nullptr;
}

TVadMenuCore::TVadMenuCore(TMenu& Menu, TStylerMaker MakeStyler, TItemDrawer Drawer)
    : FMenu(Menu), FMakeStyler(std::move(MakeStyler)), FDrawer(std::move(Drawer)) {
  FMenu.SetOwnerDraw(true);
  MakeInternalStyler();
}

TVadMenuCore::~TVadMenuCore() {
  UnhookItem(*FMenu.Items());
  if (FMenuStyler) FMenuStyler->RemoveFreeNotification(&FMenu);
  if (FDisabledImages) FDisabledImages->RemoveFreeNotification(&FMenu);
  delete std::exchange(FInternalMenuStyler, nullptr);
}

void TVadMenuCore::MakeInternalStyler() {
  FMenuStyler = nullptr;
  FInternalMenuStyler = FMakeStyler(&FMenu);
  FInternalMenuStyler->SetName(u"InternalMenuStyler");
  FInternalMenuStyler->SetSubComponent(true);
  FInternalMenuStyler->SetMenu(&FMenu);
  FCurrentMenuStyler = FInternalMenuStyler;
}

void TVadMenuCore::SetMenuStyler(TCustomVadMenuStyler* Value) {
  if (Value == FMenuStyler) return;
  if (FMenuStyler) FMenuStyler->RemoveFreeNotification(&FMenu);
  if (Value) {
    if (FInternalMenuStyler && !FInternalMenuStyler->ComponentState().Contains(csLoading))
      delete std::exchange(FInternalMenuStyler, nullptr);
    FMenuStyler = FCurrentMenuStyler = Value;
    Value->FreeNotification(&FMenu);
  } else {
    delete std::exchange(FInternalMenuStyler, nullptr);
    MakeInternalStyler();
  }
  FCurrentMenuStyler->SetMenu(&FMenu);
}

void TVadMenuCore::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation != opRemove) return;
  if (AComponent == FDisabledImages) FDisabledImages = nullptr;
  if (AComponent == FCurrentMenuStyler) FCurrentMenuStyler = nullptr;
  if (AComponent == FInternalMenuStyler) FInternalMenuStyler = nullptr;
  if (AComponent != FMenuStyler) return;
  FMenuStyler = nullptr;
  if (!FMenu.ComponentState().Contains(csDestroying) && AComponent->Owner() != &FMenu) MakeInternalStyler();
}

void TVadMenuCore::SetDisabledImages(TCustomImageList* Value) {
  if (FDisabledImages) FDisabledImages->RemoveFreeNotification(&FMenu);
  FDisabledImages = Value;
  if (Value) Value->FreeNotification(&FMenu);
}

bool TVadMenuCore::IsHooked(const TMenuItem& Item) const {
  const auto* handler = Item.OnAdvancedDrawItem.target<TDrawHandler>();
  return handler && handler->Core == this;
}

void TVadMenuCore::HookItem(TMenuItem& Item) {
  if (!IsHooked(Item) && !Item.OnMeasureItem && !Item.OnAdvancedDrawItem && !Item.OnDrawItem) {
    Item.OnMeasureItem = [](TPersistent* Sender, TCanvas* ACanvas, int& Width, int& Height) {
      if (auto* item = dynamic_cast<TMenuItem*>(Sender)) MeasureMenuItem(*item, *ACanvas, Width, Height);
    };
    Item.OnAdvancedDrawItem = TDrawHandler{this};
  }
  for (int i = 0; i < Item.Count(); ++i) HookItem(*Item.Items(i));
}

// Items a component owner keeps outlive the menu; they must not call into it.
void TVadMenuCore::UnhookItem(TMenuItem& Item) {
  if (IsHooked(Item)) {
    Item.OnMeasureItem = nullptr;
    Item.OnAdvancedDrawItem = nullptr;
  }
  for (int i = 0; i < Item.Count(); ++i) UnhookItem(*Item.Items(i));
}

void TVadMenuCore::HookMenuItems(TMenuItem* Item) {
  if (FMenu.ComponentState().Contains(csLoading)) return;
  TMenuItem& from = Item ? *Item : *FMenu.Items();
  HookItem(from);
}

void TVadMenuCore::BeginUpdate() {
  FMenuUpdating = true;
  ++FUpdateRef;
}

bool TVadMenuCore::EndUpdate() {
  if (FUpdateRef > 0) --FUpdateRef;
  if (FUpdateRef > 0) return false;
  HookMenuItems(nullptr);
  FMenuUpdating = false;
  return true;
}

void TVadMenuCore::Loaded() {
  FMenu.SetOwnerDraw(true);
  HookMenuItems(nullptr);
  if (FInternalMenuStyler && FCurrentMenuStyler != FInternalMenuStyler) delete std::exchange(FInternalMenuStyler, nullptr);
}

TVadMainMenu::TVadMainMenu(TComponent* AOwner)
    : TVadMenuOf<TMainMenu>(
          AOwner, [](TComponent* Owner) -> TCustomVadMenuStyler* { return new TVadMenuStyler(Owner); },
          [this](TMenuItem& Item, TCanvas& Canvas, TRect R, TOwnerDrawState State) {
            if (FCore.UpdateRef() > 0) return;
            if (!IsMenuBarItem(Item)) R.Right -= 17;
            DrawMenuItem(Item, Canvas, R, State);
          }) {}

TVadMainMenu::~TVadMainMenu() = default;

void TVadMainMenu::EndUpdate() {
  if (FCore.EndUpdate()) TMainMenu::MenuChanged(this, nullptr, false);
}

// The bar is always built again, whatever the item asked.
void TVadMainMenu::MenuChanged(TPersistent* Sender, TMenuItem* Source, bool) {
  if (FCore.DirectUpdate || FCore.MenuUpdating()) FCore.HookMenuItems(Source);
  if (!FCore.MenuUpdating()) RefreshMenu(false);
  TMainMenu::MenuChanged(Sender, Source, true);
}

void TVadMainMenu::Refresh() { RefreshMenu(true); }

void TVadMainMenu::SetWindowHandle(HWND Value) {
  TMainMenu::SetWindowHandle(Value);
  RefreshMenu(false);
}

void TVadMainMenu::WindowMenuItemClick(TPersistent* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  const HWND client = GetMDIClientWindow(*this);
  if (!item || item->Tag() == 0 || !client) return;
  FClicking = true;
  const LRESULT answer = SendMessage(client, WM_MDIACTIVATE, static_cast<WPARAM>(item->Tag()), 0);
  FClicking = false;
  if (answer == 0) item->SetChecked(true);
}

void TVadMainMenu::Loaded() {
  TMainMenu::Loaded();
  FCore.Loaded();
  if (Items()->Count() == 0) return;
  Items()->Items(0)->SetVisible(false);
  Items()->Items(0)->SetVisible(true);
  RefreshMenu(false);
}

TVadPopupMenu::TVadPopupMenu(TComponent* AOwner)
    : TVadMenuOf<TPopupMenu>(
          AOwner, [](TComponent* Owner) { return new TCustomVadMenuStyler(Owner); },
          [](TMenuItem& Item, TCanvas& Canvas, TRect R, TOwnerDrawState State) {
            R.Right -= 17;
            DrawMenuItem(Item, Canvas, R, State);
          }) {}

TVadPopupMenu::~TVadPopupMenu() = default;

void TVadPopupMenu::MenuChanged(TPersistent* Sender, TMenuItem* Source, bool Rebuild) {
  if (FCore.DirectUpdate || !FCore.MenuUpdating()) FCore.HookMenuItems(Source);
  TPopupMenu::MenuChanged(Sender, Source, Rebuild);
}

void TVadPopupMenu::Loaded() {
  TPopupMenu::Loaded();
  FCore.Loaded();
}

void TVadPopupMenu::Popup(int X, int Y) {
  if (Items()->Count() > 0) {
    MEASUREITEMSTRUCT measure;
    measure.itemID = Items()->Items(0)->Command();
    measure.itemWidth = measure.itemHeight = 10;
    SendMessage(PopupListWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    const int w = static_cast<int>(measure.itemWidth), desktop = Screen->Width();
    if ((Alignment() == paRight && X >= w + 34) || (Alignment() == paLeft && X + w + 51 >= desktop)) X += 17;
    else if (Alignment() == paCenter) X += 8;
    if (X >= desktop) X = desktop - 1;
  }
  TPopupMenu::Popup(X, Y);
}

void RegisterVadMenuClasses() { RegisterClasses<TVadMainMenu, TVadPopupMenu>(); }

void TVadPopupMenu::PopupAtCursor() {
  POINT p{0, 0};
  GetCursorPos(p);
  Popup(p.x, p.y);
}

}  // namespace vad_toolbar

using namespace vad_toolbar;

KES_PUBLISHED_CPP(TVadMainMenu) {}
KES_PUBLISHED_CPP(TVadPopupMenu) {}
