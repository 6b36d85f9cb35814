#pragma once
// Menus: items with captions ("&" marks the access key), short cuts, check
// marks, radio groups, images and sub-menus; the main menu and the popup
// menu. A popup menu shows its own frameless windows, one per level, and
// runs a nested loop until it closes; the chosen item's OnClick runs after
// that. With OwnerDraw, items are measured and painted through
// WM_MEASUREITEM and WM_DRAWITEM sent to the popup list window, whose
// handler calls the items' OnMeasureItem and OnDrawItem.
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/vcl/controls/ActnList.h"
#include "platform/vcl/controls/ControlTypes.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/graphics/Types.h"
#include "platform/win/Messages.h"

class TMenu;
class TMenuItem;
class TMenuActionLink;
struct HMENU__;
using HMENU = HMENU__*;

enum TMenuBreak : uint8_t { mbNone, mbBreak, mbBarBreak };
KES_ENUM(TMenuBreak, u"mbNone", u"mbBreak", u"mbBarBreak")
// maAutomatic: items without an access key (or with one a sibling took) get one when shown.
enum TMenuAutoFlag : uint8_t { maAutomatic, maManual, maParent };
KES_ENUM(TMenuAutoFlag, u"maAutomatic", u"maManual", u"maParent")

// The caption without its access-key markers ("&&" stays one "&").
String StripHotkey(const String& caption);
// The access key of a caption in upper case; 0 when it has none.
char16_t GetHotkey(const String& caption);
// A typed character chooses the caption's access key in either case ('č' chooses "&Č").
bool IsHotkey(char16_t typed, const String& caption);

constexpr char16_t cLineCaption[] = u"-";

// Owner-draw records: what WM_MEASUREITEM and WM_DRAWITEM carry in LParam.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_DEFAULT = 0x0020;
struct MEASUREITEMSTRUCT {
  UINT CtlType = ODT_MENU;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  uintptr_t itemData = 0;
};
struct DRAWITEMSTRUCT {
  UINT CtlType = ODT_MENU;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = ODA_DRAWENTIRE;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem;
  uintptr_t itemData = 0;
};

using TMenuMeasureItemEvent = std::function<void(TPersistent* sender, TCanvas* canvas, int& width, int& height)>;
using TMenuDrawItemEvent = std::function<void(TPersistent* sender, TCanvas* canvas, TRect rect, bool selected)>;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TPersistent* sender, TCanvas* canvas, TRect rect, TOwnerDrawState state)>;
using TMenuChangeEvent = std::function<void(TPersistent* sender, TMenuItem* source, bool rebuild)>;

class TMenuItem : public TComponent {
  KES_CLASS(TMenuItem, TComponent)

 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value);
  bool Checked() const { return FChecked; }
  // Checking a radio item unchecks the other radio items of its group.
  void SetChecked(bool value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool value);
  uint8_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(uint8_t value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value) { FAutoCheck = value; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& value);
  bool IsLine() const { return FCaption == cLineCaption; }
  // A picture beside the caption where no image list gives one; made on first use.
  TBitmap* Bitmap() const;
  void SetBitmap(TBitmap* value);
  bool HasBitmap() const;
  // mbBreak starts a new column of the popup with this item; mbBarBreak also draws a line before it.
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }
  TCustomImageList* SubMenuImages() const { return FSubMenuImages; }
  void SetSubMenuImages(TCustomImageList* value);
  // The images of this item: the nearest parent's SubMenuImages, else the menu's Images.
  TCustomImageList* GetImageList() const;
  // The linked action gives the caption, enabled and checked states, short cut,
  // hint, image, help context and visibility; a click runs it.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* value);
  // Stored unless the item shows its action's value: that is the action's to store.
  template <bool (TBasicActionLink::*isLinked)() const>
  bool IsNotFromAction() const;
  // Lets the linked action update itself (OnUpdate).
  void InitiateAction();
  // What the flat menu functions set: drawn by its owner (MFT_OWNERDRAW) and its item data.
  bool OwnerDrawFlag() const { return FOwnerDrawn; }
  uintptr_t ItemData() const { return FItemData; }
  void SetOwnerDrawFlag(bool ownerDrawn, uintptr_t data) {
    FOwnerDrawn = ownerDrawn;
    FItemData = data;
  }

  // Sub-items, owned by their parent item unless a component owner holds them.
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const;
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Takes the item out without freeing it.
  void Remove(TMenuItem* item);
  // Takes the item out and frees it.
  void Delete(int index);
  void Clear();
  int IndexOf(const TMenuItem* item) const;
  int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
  TMenuItem* Parent() const { return FParent; }
  TMenu* GetParentMenu() const;
  // The number that WM_COMMAND carries for this item.
  WORD Command() const { return FCommand; }
  // Finds an item in this sub-tree (the item itself included).
  TMenuItem* Find(const std::function<bool(TMenuItem*)>& match);

  virtual void Click();
  // Owner drawing: OnMeasureItem may change the size; OnDrawItem paints, else the default look.
  virtual void MeasureItem(TCanvas* canvas, int& width, int& height);
  virtual void DrawItem(TCanvas* canvas, const TRect& rect, bool selected);
  // OnAdvancedDrawItem, else OnDrawItem, else the default look.
  virtual void AdvancedDrawItem(TCanvas* canvas, const TRect& rect, TOwnerDrawState state, bool topLevel);

  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TMenuDrawItemEvent OnDrawItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // Tells the menu (MenuChanged) that this item changed; rebuild when items came or went.
  void MenuChanged(bool rebuild);
  virtual void ActionChange(TBasicAction* sender, bool checkDefaults);

 private:
  void UncheckGroupSiblings();

  mutable std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TMenuActionLink> FActionLink;
  TMenuBreak FBreak = mbNone;
  int FHelpContext = 0;
  TCustomImageList* FSubMenuImages = nullptr;
  bool FOwnerDrawn = false;
  uintptr_t FItemData = 0;

  String FCaption;
  TShortCut FShortCut = scNone;
  bool FChecked = false;
  bool FRadioItem = false;
  uint8_t FGroupIndex = 0;
  bool FEnabled = true;
  bool FVisible = true;
  int FImageIndex = -1;
  bool FDefault = false;
  bool FAutoCheck = false;
  String FHint;
  WORD FCommand;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on the root item of a menu
  std::vector<TMenuItem*> FItems;
  friend class TMenu;
};

class TMenu : public TComponent {
  KES_CLASS(TMenu, TComponent)

 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;

  TMenuItem* Items() const { return FItems.get(); }
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool value) { FOwnerDraw = value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  // The menu's handle (its root item's); for the platform's flat menu functions.
  HMENU Handle() const;
  // The window the menu belongs to (the form of a main menu); nullptr when none.
  HWND WindowHandle() const { return FWindowHandle; }
  virtual void SetWindowHandle(HWND value) { FWindowHandle = value; }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode value) { FBiDiMode = value; }
  bool IsRightToLeft() const { return FBiDiMode != bdLeftToRight; }
  TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuAutoFlag value);
  // Gives access keys to items without one (or with one a sibling already has), when AutoHotkeys asks.
  void RethinkHotkeys();
  // Told of every change of an item (rebuild: items came or went); runs OnChange.
  virtual void MenuChanged(TPersistent* sender, TMenuItem* source, bool rebuild);
  // Lets every item's action update itself and tells of the change.
  void UpdateItems();

  // The item whose WM_COMMAND number this is; nullptr when none.
  virtual TMenuItem* FindItem(WORD command) const;
  // Clicks the item of a WM_COMMAND number; false when there is none.
  bool DispatchCommand(WORD command);
  // Clicks the enabled, visible item with this short cut; false when none.
  virtual bool IsShortCut(WORD key, TShiftState shift);

  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

  TMenuChangeEvent OnChange;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::unique_ptr<TMenuItem> FItems;
  bool FOwnerDraw = false;
  TCustomImageList* FImages = nullptr;
  HWND FWindowHandle = nullptr;
  TBiDiMode FBiDiMode = bdLeftToRight;
  TMenuAutoFlag FAutoHotkeys = maAutomatic;
};

// The form's menu. Its items answer short cuts and WM_COMMAND; a top-level
// item's sub-menu can be opened as a popup at a point.
class TMainMenu : public TMenu {
  KES_CLASS(TMainMenu, TMenu)

 public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
  ~TMainMenu() override;
  // Shows the sub-menu of one item at a screen point; the chosen item (or nullptr).
  TMenuItem* PopupItem(TMenuItem* item, int x, int y);
  // Shows another menu's top-level items on this one's strip by GroupIndex: its
  // items replace this menu's items of the same group and the others fall in
  // by group; Unmerge takes them out again. One menu is merged at a time.
  void Merge(TMainMenu* menu);
  void Unmerge(TMainMenu* menu);
  TMainMenu* Merged() const { return FMerged; }
  // The top-level items the strip shows, merged ones included, in order.
  std::vector<TMenuItem*> StripItems() const;
  TMenuItem* FindItem(WORD command) const override;
  bool IsShortCut(WORD key, TShiftState shift) override;
  // Repaints the strip of the window it belongs to.
  void MenuChanged(TPersistent* sender, TMenuItem* source, bool rebuild) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TMainMenu* FMerged = nullptr;
  TMainMenu* FMergedInto = nullptr;
};

enum TPopupAlignment : uint8_t { paLeft, paRight, paCenter };
KES_ENUM(TPopupAlignment, u"paLeft", u"paRight", u"paCenter")

class TPopupMenu : public TMenu {
  KES_CLASS(TPopupMenu, TMenu)

 public:
  // The first popup menu made tells the control base how popup menus show,
  // so a control's right click opens its PopupMenu (when AutoPopup is on).
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;
  // Shows the menu at a screen point and returns once it closes; a chosen
  // item is clicked after the menu's windows are gone.
  virtual void Popup(int x, int y);
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* value) { FPopupComponent = value; }
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment value) { FAlignment = value; }

  TNotifyEvent OnPopup;
  TNotifyEvent OnClose;

 private:
  TComponent* FPopupComponent = nullptr;
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
};

// The popup menus that live and the hidden window their owner-draw messages
// and commands go to. A program may put in a descendant that handles the
// window's messages itself (WndProc); hooks may replace the window's procedure.
class TPopupList {
 public:
  TPopupList();
  virtual ~TPopupList();
  TPopupList(const TPopupList&) = delete;
  TPopupList& operator=(const TPopupList&) = delete;
  HWND Window() const { return FWindow; }
  int Count() const { return static_cast<int>(FMenus.size()); }
  TPopupMenu* Items(int index) const { return FMenus.at(static_cast<size_t>(index)); }
  void Add(TPopupMenu* menu);
  void Remove(TPopupMenu* menu);

 protected:
  // Owner-draw requests and the chosen item's WM_COMMAND go to the items.
  virtual void WndProc(TMessage& message);

 private:
  HWND FWindow;
  std::vector<TPopupMenu*> FMenus;
};
TPopupList& PopupList();
// Puts a program's own popup list in place of the current one (its menus move over).
void SetPopupList(std::unique_ptr<TPopupList> list);
// The window of the popup list.
HWND PopupListWindow();
// Where an item of an open menu level or of a form's menu strip is, in screen
// coordinates; empty when it is not shown.
TRect GetMenuItemRect(const TMenuItem* item);

void RegisterMenuClasses();
