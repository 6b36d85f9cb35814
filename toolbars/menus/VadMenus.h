#pragma once
// The platform's main and popup menus switched to owner drawing: every item
// gets measure and draw handlers that paint it in the look of the menu's
// current styler (the attached one, else one the menu owns).
#include <functional>
#include <utility>

#include "toolbars/menus/VadMenuIntf.h"
#include "toolbars/menus/VadMenuMDI.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

constexpr uint32_t kVadMenuVersion = 0x02060001;
// "2.6.0.1": the four bytes from the highest, joined by ".".
String VadMenuVersionText();

// What both menus keep and do alike: the styler pair, the update count and
// the hooking of items.
class TVadMenuCore {
 public:
  using TStylerMaker = std::function<TCustomVadMenuStyler*(TComponent* owner)>;
  using TItemDrawer = std::function<void(TMenuItem& item, TCanvas& canvas, TRect r, TOwnerDrawState state)>;
  TVadMenuCore(TMenu& menu, TStylerMaker makeStyler, TItemDrawer drawer);
  ~TVadMenuCore();
  TVadMenuCore(const TVadMenuCore&) = delete;
  TVadMenuCore& operator=(const TVadMenuCore&) = delete;

  TCustomVadMenuStyler* MenuStyler() const { return FMenuStyler; }
  TCustomVadMenuStyler* CurrentMenuStyler() const { return FCurrentMenuStyler; }
  void SetMenuStyler(TCustomVadMenuStyler* value);
  // A freed attached styler leaves a fresh internal one; a freed DisabledImages list is forgotten.
  void Notification(TComponent* component, TOperation operation);
  // Hooks `item` and its sub-items (every item when nullptr); items with a handler of their own keep it.
  void HookMenuItems(TMenuItem* item);
  bool IsHooked(const TMenuItem& item) const;
  void BeginUpdate();
  // True when the count reached 0 (every item is hooked again then).
  bool EndUpdate();
  void Loaded();

  uint8_t Opacity() const { return FOpacity; }
  void SetOpacity(uint8_t value) { FOpacity = value; }
  bool ShowNotes() const { return FShowNotes; }
  void SetShowNotes(bool value) { FShowNotes = value; }
  bool DirectUpdate() const { return FDirectUpdate; }
  void SetDirectUpdate(bool value) { FDirectUpdate = value; }
  bool IntlKeybShortCuts() const { return FIntlKeybShortCuts; }
  void SetIntlKeybShortCuts(bool value) { FIntlKeybShortCuts = value; }
  bool MenuUpdating() const { return FMenuUpdating; }
  int UpdateRef() const { return FUpdateRef; }
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* value);

 private:
  struct TDrawHandler;
  void MakeInternalStyler();
  void HookItem(TMenuItem& item);
  void UnhookItem(TMenuItem& item);

  TMenu& FMenu;
  uint8_t FOpacity = 255;
  bool FShowNotes = true, FDirectUpdate = false, FIntlKeybShortCuts = false;
  TStylerMaker FMakeStyler;
  TItemDrawer FDrawer;
  TCustomVadMenuStyler* FMenuStyler = nullptr;
  TCustomVadMenuStyler* FInternalMenuStyler = nullptr;
  TCustomVadMenuStyler* FCurrentMenuStyler = nullptr;
  bool FMenuUpdating = false;
  int FUpdateRef = 0;
  TCustomImageList* FDisabledImages = nullptr;
};

// IVadMenu through the core, for both menus.
template <class TBase>
class TVadMenuOf : public TBase, public IVadMenu {
 public:
  TVadMenuOf(TComponent* owner, TVadMenuCore::TStylerMaker makeStyler, TVadMenuCore::TItemDrawer drawer)
      : TBase(owner), FCore(*this, std::move(makeStyler), std::move(drawer)) {}
  void UpdateItems() override { TMenu::UpdateItems(); }
  void RefreshMenu(bool rebuild) override { vad_toolbar::RefreshMenu(this, rebuild); }
  TMenu* GetMenu() override { return this; }
  TCustomVadMenuStyler* GetMenuStyler() const override { return FCore.MenuStyler(); }
  TCustomVadMenuStyler* GetCurrentMenuStyler() const override { return FCore.CurrentMenuStyler(); }
  void SetMenuStyler(TCustomVadMenuStyler* value) override { FCore.SetMenuStyler(value); }
  uint8_t GetOpacity() const override { return FCore.Opacity(); }
  void SetOpacity(uint8_t value) override { FCore.SetOpacity(value); }
  bool GetShowNotes() const override { return FCore.ShowNotes(); }
  void SetShowNotes(bool value) override { FCore.SetShowNotes(value); }
  bool GetIntlKeybShortCuts() const override { return FCore.IntlKeybShortCuts(); }
  void SetIntlKeybShortCuts(bool value) override { FCore.SetIntlKeybShortCuts(value); }
  TVadMenuCore& Core() { return FCore; }
  const TVadMenuCore& Core() const { return FCore; }
  void BeginUpdate() { FCore.BeginUpdate(); }
  bool DirectUpdate() const { return FCore.DirectUpdate(); }
  void SetDirectUpdate(bool value) { FCore.SetDirectUpdate(value); }
  TCustomImageList* DisabledImages() const { return FCore.DisabledImages(); }
  void SetDisabledImages(TCustomImageList* value) { FCore.SetDisabledImages(value); }
  String Version() const { return VadMenuVersionText(); }
  void SetVersion(const String&) {}
  // The menu draws its items itself, whatever a text says.
  void KeepOwnerDraw(bool) {}
  virtual uint32_t VersionNumber() const { return kVadMenuVersion; }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TBase::Notification(component, operation);
    FCore.Notification(component, operation);
  }

  TVadMenuCore FCore;
};

class TVadMainMenu : public TVadMenuOf<TMainMenu> {
  KES_CLASS(TVadMainMenu, TMainMenu)

 public:
  explicit TVadMainMenu(TComponent* owner);
  ~TVadMainMenu() override;
  // Hooks the items when the count reaches 0 and repaints the bar.
  void EndUpdate();
  // Items are not drawn between BeginUpdate and EndUpdate; without
  // DirectUpdate a new item outside them waits for the next EndUpdate.
  void MenuChanged(TPersistent* sender, TMenuItem* source, bool rebuild) override;
  void Loaded() override;
  // Builds the items again and hooks the MDI client window.
  void Refresh();
  // A Window-menu item activates the MDI child whose handle is its Tag.
  void WindowMenuItemClick(TPersistent* sender);
  TMDIClientHook& ClientHook() { return FClientHook; }
  // While a Window-menu item's click activates its child, the list is only checked again:
  // rebuilding it would free the clicked item.
  bool WindowListClicking() const { return FClicking; }
  // The form's window made: its MDI client window can be hooked now.
  void SetWindowHandle(HWND value) override;

 private:
  TMDIClientHook FClientHook;
  bool FClicking = false;
};

class TVadPopupMenu : public TVadMenuOf<TPopupMenu> {
  KES_CLASS(TVadPopupMenu, TPopupMenu)

 public:
  explicit TVadPopupMenu(TComponent* owner);
  ~TVadPopupMenu() override;
  void EndUpdate() { FCore.EndUpdate(); }
  void MenuChanged(TPersistent* sender, TMenuItem* source, bool rebuild) override;
  void Loaded() override;
  // Measures the first item through the popup list's window and moves `x` by
  // the strip the popup window's region cuts away, then pops up.
  void Popup(int x, int y) override;
  void Popup(TPoint p) {
    Serve([&] { Popup(p.X, p.Y); }, this);
  }
  void PopupAtCursor();
  // A free reference for the program.
  TPersistent* ItemObject() const { return FItemObject; }
  void SetItemObject(TPersistent* value) { FItemObject = value; }

 private:
  TPersistent* FItemObject = nullptr;
};

// Makes both menus and the menu styler known to text forms.
void RegisterVadMenuClasses();

// The DisabledImages of an owner-drawn menu; nullptr for other menus.
TCustomImageList* MenuDisabledImages(TMenu* menu);

}  // namespace vad_toolbar
