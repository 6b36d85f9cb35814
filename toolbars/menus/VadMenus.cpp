/*
 * Turns the platform's main and popup menus into owner-drawn ones. Both share a core that puts
 * measure and draw handlers on the items, holds the attached or internal styler, and counts nested
 * updates. Menu changes reach the core through MenuChanged, which hooks new items at once or
 * leaves them to EndUpdate. When an item is drawn, its handler passes it to the drawer the menu
 * gave the core. The handlers point at the core, so they are taken off before it goes.
 */
#include "toolbars/menus/VadMenus.h"

#include <utility>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Published.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/vcl/forms/Application.h"
#include "toolbars/menus/VadMenuItemPaint.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

// Marks an item's draw handler as this core's, so hooking twice is seen.
struct TVadMenuCore::TDrawHandler {
  TVadMenuCore* Core;
  void operator()(TPersistent* sender, TCanvas* canvas, TRect rect, TOwnerDrawState state) const {
    if (auto* item = dynamic_cast<TMenuItem*>(sender)) Core->FDrawer(*item, *canvas, rect, state);
  }
};

String VadMenuVersionText() {
  String text;
  for (int shift = 24; shift >= 0; shift -= 8)
    text += IntToStr(static_cast<int>((kVadMenuVersion >> shift) & 0xFF)) + (shift ? u"." : u"");
  return text;
}

// A cast across to the interface: an item in a plain menu or in none gives nullptr.
IVadMenu* VadMenuOf(const TMenuItem& item) { return dynamic_cast<IVadMenu*>(item.GetParentMenu()); }

TCustomImageList* MenuDisabledImages(TMenu* menu) {
  if (auto* main = dynamic_cast<TVadMainMenu*>(menu)) return main->Core().DisabledImages();
  if (auto* popup = dynamic_cast<TVadPopupMenu*>(menu)) return popup->Core().DisabledImages();
  return nullptr;
}

TVadMenuCore::TVadMenuCore(TMenu& menu, TStylerMaker makeStyler, TItemDrawer drawer)
    : FMenu(menu), FMakeStyler(std::move(makeStyler)), FDrawer(std::move(drawer)) {
  FMenu.SetOwnerDraw(true);
  MakeInternalStyler();
}

// The core is a member of the menu class, so the platform's base menu and its items still exist
// here. An attached styler belongs to others and only loses its notification; the internal one is
// deleted.
TVadMenuCore::~TVadMenuCore() {
  UnhookItem(*FMenu.Items());
  if (FMenuStyler) FMenuStyler->RemoveFreeNotification(&FMenu);
  if (FDisabledImages) FDisabledImages->RemoveFreeNotification(&FMenu);
  delete std::exchange(FInternalMenuStyler, nullptr);
}

// MenuStyler() is nullptr while the internal styler is in use; CurrentMenuStyler() returns it.
void TVadMenuCore::MakeInternalStyler() {
  FMenuStyler = nullptr;
  FInternalMenuStyler = FMakeStyler(&FMenu);
  FInternalMenuStyler->SetName(u"InternalMenuStyler");
  FInternalMenuStyler->SetSubComponent(true);
  FInternalMenuStyler->SetMenu(&FMenu);
  FCurrentMenuStyler = FInternalMenuStyler;
}

// Passing nullptr with nothing attached returns early and keeps the internal styler. One that is
// still loading is not deleted here but in Loaded, once another styler is current. The new
// pointers are set after the deletion, so a removal notice for the old styler can't clear them.
void TVadMenuCore::SetMenuStyler(TCustomVadMenuStyler* value) {
  if (value == FMenuStyler) return;
  if (FMenuStyler) FMenuStyler->RemoveFreeNotification(&FMenu);
  if (value) {
    if (FInternalMenuStyler && !FInternalMenuStyler->ComponentState().Contains(csLoading))
      delete std::exchange(FInternalMenuStyler, nullptr);
    FMenuStyler = FCurrentMenuStyler = value;
    value->FreeNotification(&FMenu);
  } else {
    delete std::exchange(FInternalMenuStyler, nullptr);
    MakeInternalStyler();
  }
  FCurrentMenuStyler->SetMenu(&FMenu);
}

void TVadMenuCore::Notification(TComponent* component, TOperation operation) {
  if (operation != opRemove) return;
  if (component == FDisabledImages) FDisabledImages = nullptr;
  if (component == FCurrentMenuStyler) FCurrentMenuStyler = nullptr;
  if (component == FInternalMenuStyler) FInternalMenuStyler = nullptr;
  if (component != FMenuStyler) return;
  FMenuStyler = nullptr;
  // No replacement is made while the menu is being destroyed or when the menu owned the freed
  // styler.
  if (!FMenu.ComponentState().Contains(csDestroying) && component->Owner() != &FMenu) MakeInternalStyler();
}

void TVadMenuCore::SetDisabledImages(TCustomImageList* value) {
  if (FDisabledImages) FDisabledImages->RemoveFreeNotification(&FMenu);
  FDisabledImages = value;
  if (value) value->FreeNotification(&FMenu);
}

// target() finds the handler only if it has this exact type, and the Core comparison rules out one
// placed by another menu.
bool TVadMenuCore::IsHooked(const TMenuItem& item) const {
  const auto* handler = item.OnAdvancedDrawItem.target<TDrawHandler>();
  return handler && handler->Core == this;
}

// A single handler of the item's own is enough to leave it untouched, but its sub-items are still
// visited. Items already hooked are skipped, so repeated calls are harmless.
void TVadMenuCore::HookItem(TMenuItem& aItem) {
  if (!IsHooked(aItem) && !aItem.OnMeasureItem && !aItem.OnAdvancedDrawItem && !aItem.OnDrawItem) {
    aItem.OnMeasureItem = [](TPersistent* sender, TCanvas* canvas, int& width, int& height) {
      if (auto* item = dynamic_cast<TMenuItem*>(sender)) MeasureMenuItem(*item, *canvas, width, height);
    };
    aItem.OnAdvancedDrawItem = TDrawHandler{this};
  }
  for (int i = 0; i < aItem.Count(); ++i) HookItem(*aItem.Items(i));
}

// Items a component owner keeps outlive the menu; they must not call into it.
void TVadMenuCore::UnhookItem(TMenuItem& item) {
  if (IsHooked(item)) {
    item.OnMeasureItem = nullptr;
    item.OnAdvancedDrawItem = nullptr;
  }
  for (int i = 0; i < item.Count(); ++i) UnhookItem(*item.Items(i));
}

void TVadMenuCore::HookMenuItems(TMenuItem* item) {
  // Nothing is hooked during loading; Loaded goes over the whole tree afterwards.
  if (FMenu.ComponentState().Contains(csLoading)) return;
  TMenuItem& from = item ? *item : *FMenu.Items();
  HookItem(from);
}

void TVadMenuCore::BeginUpdate() {
  FMenuUpdating = true;
  ++FUpdateRef;
}

// Only the outermost call does the work: after two BeginUpdate calls the first EndUpdate returns
// false and the second hooks the items and returns true. Without a BeginUpdate it hooks and
// returns true as well.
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
  if (FInternalMenuStyler && FCurrentMenuStyler != FInternalMenuStyler)
    delete std::exchange(FInternalMenuStyler, nullptr);
}

TVadMainMenu::TVadMainMenu(TComponent* owner)
    : TVadMenuOf<TMainMenu>(
          owner, [](TComponent* aOwner) -> TCustomVadMenuStyler* { return new TVadMenuStyler(aOwner); },
          [this](TMenuItem& item, TCanvas& canvas, TRect r, TOwnerDrawState state) {
            if (FCore.UpdateRef() > 0) return;
            // Popup windows have a 17 pixel strip at the right cut off by their region (kStrip in
            // VadMenuPopupFrame.cpp), so their items are painted narrower. Bar items use their
            // full width.
            if (!IsMenuBarItem(item)) r.Right -= 17;
            DrawMenuItem(item, canvas, r, state);
          }) {}

TVadMainMenu::~TVadMainMenu() = default;

void TVadMainMenu::EndUpdate() {
  // Calls the base version directly, since the items were just hooked and the override would
  // refresh the menu as well.
  if (FCore.EndUpdate()) TMainMenu::MenuChanged(this, nullptr, false);
}

// The bar is always built again, whatever the item asked.
void TVadMainMenu::MenuChanged(TPersistent* sender, TMenuItem* source, bool) {
  if (FCore.DirectUpdate() || FCore.MenuUpdating()) FCore.HookMenuItems(source);
  if (!FCore.MenuUpdating()) RefreshMenu(false);
  TMainMenu::MenuChanged(sender, source, true);
}

void TVadMainMenu::Refresh() { RefreshMenu(true); }

void TVadMainMenu::SetWindowHandle(HWND value) {
  TMainMenu::SetWindowHandle(value);
  RefreshMenu(false);
}

void TVadMainMenu::WindowMenuItemClick(TPersistent* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  const HWND client = GetMDIClientWindow(*this);
  if (!item || item->Tag() == 0 || !client) return;
  // SendMessage returns only after the activation is done, and a refresh of the list may run
  // within it. The flag keeps that refresh from freeing the item, which is used again below.
  FClicking = true;
  const LRESULT answer = SendMessage(client, WM_MDIACTIVATE, static_cast<WPARAM>(item->Tag()), 0);
  FClicking = false;
  // WM_MDIACTIVATE answers zero when the client window has processed it.
  if (answer == 0) item->SetChecked(true);
}

void TVadMainMenu::Loaded() {
  // The base goes first because HookMenuItems does nothing while csLoading is set.
  TMainMenu::Loaded();
  FCore.Loaded();
  if (Items()->Count() == 0) return;
  Items()->Items(0)->SetVisible(false);
  Items()->Items(0)->SetVisible(true);
  RefreshMenu(false);
}

TVadPopupMenu::TVadPopupMenu(TComponent* owner)
    : TVadMenuOf<TPopupMenu>(
          owner, [](TComponent* aOwner) { return new TCustomVadMenuStyler(aOwner); },
          [](TMenuItem& item, TCanvas& canvas, TRect r, TOwnerDrawState state) {
            r.Right -= 17;
            DrawMenuItem(item, canvas, r, state);
          }) {}

TVadPopupMenu::~TVadPopupMenu() = default;

void TVadPopupMenu::MenuChanged(TPersistent* sender, TMenuItem* source, bool rebuild) {
  // Unlike the main menu, changes outside an update are hooked at once; within one they wait for
  // EndUpdate unless DirectUpdate is set.
  if (FCore.DirectUpdate() || !FCore.MenuUpdating()) FCore.HookMenuItems(source);
  TPopupMenu::MenuChanged(sender, source, rebuild);
}

void TVadPopupMenu::Loaded() {
  TPopupMenu::Loaded();
  FCore.Loaded();
}

void TVadPopupMenu::Popup(int x, int y) {
  if (Items()->Count() > 0) {
    MEASUREITEMSTRUCT measure;
    measure.itemID = Items()->Items(0)->Command();
    // The width stays 10 if nothing answers the measure message.
    measure.itemWidth = measure.itemHeight = 10;
    if (!Serve([&] { SendMessage(PopupListWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)); }, this))
      return;
    const int w = static_cast<int>(measure.itemWidth), desktop = Screen->Width();
    // With a first item 100 wide, a right-aligned popup shifts by 17 from x = 134 on, and a
    // left-aligned one on a 1920 pixel screen from x = 1769 on. A centred popup shifts by 8, about
    // half the strip.
    if ((Alignment() == paRight && x >= w + 34) || (Alignment() == paLeft && x + w + 51 >= desktop)) x += 17;
    else if (Alignment() == paCenter) x += 8;
    if (x >= desktop) x = desktop - 1;
  }
  Serve([&] { TPopupMenu::Popup(x, y); }, this);
}

void RegisterVadMenuClasses() { RegisterClasses<TVadMainMenu, TVadPopupMenu, TVadMenuStyler>(); }

void TVadPopupMenu::PopupAtCursor() {
  POINT p{0, 0};
  GetCursorPos(p);
  Serve([&] { Popup(p.x, p.y); }, this);
}

}  // namespace vad_toolbar

using namespace vad_toolbar;

namespace {

// What both owner-drawn menus publish.
template <class T>
void PublishVadMenu(TClassBuilder<T>& b) {
  b.Property(u"DisabledImages", &T::DisabledImages, &T::SetDisabledImages);
  b.Property(u"MenuStyler", &T::GetMenuStyler, &T::SetMenuStyler);
  b.Property(u"IntlKeybShortCuts", &T::GetIntlKeybShortCuts, &T::SetIntlKeybShortCuts).Default(false);
  b.Property(u"ShowNotes", &T::GetShowNotes, &T::SetShowNotes).Default(true);
  // Version and OwnerDraw can be read from a form's text, but their setters ignore the value.
  b.Property(u"Version", &T::Version, &T::SetVersion);
  b.Property(u"OwnerDraw", &T::OwnerDraw, &T::KeepOwnerDraw).Default(true);
  b.Property(u"DirectUpdate", &T::DirectUpdate, &T::SetDirectUpdate).Default(false);
}

}  // namespace

KES_PUBLISHED_CPP(TVadMainMenu) { PublishVadMenu(b); }
KES_PUBLISHED_CPP(TVadPopupMenu) { PublishVadMenu(b); }
