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
#include "platform/vcl/controls/ControlTypes.h"
#include "platform/vcl/graphics/Graphics.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/Types.h"

class TMenu;

using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;
TShortCut ShortCut(WORD key, TShiftState shift);
// "Ctrl+S", "Shift+F5", "Alt+Enter"; "" for scNone.
String ShortCutToText(TShortCut shortCut);
// The caption without its access-key markers ("&&" stays one "&").
String StripHotkey(const String& caption);
// The access key of a caption in upper case; 0 when it has none.
char16_t GetHotkey(const String& caption);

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

using TMenuMeasureItemEvent =
    std::function<void(TPersistent* Sender, TCanvas* ACanvas, int& Width, int& Height)>;
using TMenuDrawItemEvent =
    std::function<void(TPersistent* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)>;

class TMenuItem : public TComponent {
  KES_CLASS(TMenuItem, TComponent)

 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value) { FCaption = value; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value) { FShortCut = value; }
  bool Checked() const { return FChecked; }
  // Checking a radio item unchecks the other radio items of its group.
  void SetChecked(bool value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool value);
  uint8_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(uint8_t value) { FGroupIndex = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value) { FEnabled = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value) { FImageIndex = value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool value) { FDefault = value; }
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value) { FAutoCheck = value; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& value) { FHint = value; }
  bool IsLine() const { return FCaption == cLineCaption; }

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

  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TMenuDrawItemEvent OnDrawItem;

 private:
  void UncheckGroupSiblings();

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

  // The item whose WM_COMMAND number this is; nullptr when none.
  TMenuItem* FindItem(WORD command) const;
  // Clicks the item of a WM_COMMAND number; false when there is none.
  bool DispatchCommand(WORD command);
  // Clicks the enabled, visible item with this short cut; false when none.
  bool IsShortCut(WORD key, TShiftState shift);

  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::unique_ptr<TMenuItem> FItems;
  bool FOwnerDraw = false;
  TCustomImageList* FImages = nullptr;
};

// The form's menu. Its items answer short cuts and WM_COMMAND; a top-level
// item's sub-menu can be opened as a popup at a point.
class TMainMenu : public TMenu {
  KES_CLASS(TMainMenu, TMenu)

 public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
  // Shows the sub-menu of one item at a screen point; the chosen item (or nullptr).
  TMenuItem* PopupItem(TMenuItem* item, int x, int y);
};

enum TPopupAlignment : uint8_t { paLeft, paRight, paCenter };
KES_ENUM(TPopupAlignment, u"paLeft", u"paRight", u"paCenter")

class TPopupMenu : public TMenu {
  KES_CLASS(TPopupMenu, TMenu)

 public:
  // The first popup menu made tells the control base how popup menus show,
  // so a control's right click opens its PopupMenu (when AutoPopup is on).
  explicit TPopupMenu(TComponent* owner);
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

// The hidden window that owner-draw messages and menu commands go to;
// hooks may replace its procedure.
HWND PopupListWindow();
// The popup window of the innermost open menu level; nullptr when no menu is open.
class TCustomForm* ActiveMenuWindow();
// Where an item of an open menu level or of a form's menu strip is, in screen
// coordinates; empty when it is not shown.
TRect GetMenuItemRect(const TMenuItem* item);

void RegisterMenuClasses();
