#pragma once
// Private: the strip of a main menu, the menu loop's options and the support through which
// the forms unit runs the popup windows of an open menu.
#include <functional>
#include <optional>
#include <vector>

#include "platform/vcl/controls/Controls.h"
#include "platform/vcl/menus/Menus.h"

// The tie between a menu item and its action.
class TMenuActionLink : public TBasicActionLink {
 public:
  explicit TMenuActionLink(TMenuItem* client) : FClient(client) {}
  // Linked while the item's value equals the action's.
  bool IsCaptionLinked() const override { return Shows(&TMenuItem::Caption, &TCustomAction::Caption); }
  bool IsCheckedLinked() const override { return Shows(&TMenuItem::Checked, &TCustomAction::Checked); }
  bool IsEnabledLinked() const override { return Shows(&TMenuItem::Enabled, &TCustomAction::Enabled); }
  bool IsHintLinked() const override { return Shows(&TMenuItem::Hint, &TCustomAction::Hint); }
  bool IsImageIndexLinked() const override { return Shows(&TMenuItem::ImageIndex, &TCustomAction::ImageIndex); }
  bool IsShortCutLinked() const override { return Shows(&TMenuItem::ShortCut, &TCustomAction::ShortCut); }
  bool IsVisibleLinked() const override { return Shows(&TMenuItem::Visible, &TCustomAction::Visible); }

 private:
  template <class ItemGetter, class ActionGetter>
  bool Shows(ItemGetter item, ActionGetter action) const {
    return CustomAction() && (FClient->*item)() == (CustomAction()->*action)();
  }
  TMenuItem* FClient;
};

// Who hears of a menu loop and how it names the items.
struct TMenuLoopOptions {
  // Told, in the platform's order: WM_ENTERMENULOOP, WM_INITMENU,
  // WM_INITMENUPOPUP per level opened, WM_MENUSELECT per selection, the
  // closing WM_MENUSELECT (0xFFFF, menu 0), WM_EXITMENULOOP. nullptr: no one.
  HWND Owner = nullptr;
  // The window the loop belongs to, told or not: WM_CANCELMODE to it (or to
  // Owner) ends the loop.
  HWND Window = nullptr;
  // WM_ENTERMENULOOP's and WM_EXITMENULOOP's wParam: a popup menu of its own.
  bool TrackPopup = true;
  // The number WM_MENUSELECT names an item by; the item's command by default.
  std::function<UINT(const TMenuItem&)> IdOf;
  // A popup opened from the menu strip's keyboard loop: the strip tells the
  // owner of the loop, and Left and Right at the first level (Right where the
  // item has no sub-menu) leave the popup to move along the strip.
  bool FromStrip = false;
  // Opened by a key: the first item is selected, as with sub-menus opened by keys.
  bool SelectFirst = false;
  // Opened from a strip item of a form's main menu outside the strip's keyboard loop:
  // WM_INITMENU names that menu (this handle), and when a click opened it WM_MENUSELECT names
  // the strip item before its level opens. nullptr: a popup of its own, whose root WM_INITMENU names.
  HMENU StripMenu = nullptr;
};

// How a popup opened from the strip ended when nothing was chosen.
enum class TStripExit { Cancelled, Escaped, Previous, Next };

// Shows root's sub-items at a screen point and runs the menu's own loop until
// the menu closes: every message meets the WH_MSGFILTER hooks (MSGF_MENU)
// first and the keys go to the menu. The chosen item, nullptr when cancelled.
TMenuItem* RunMenu(TMenu& menu, TMenuItem& root, TPoint at, TPopupAlignment alignment,
                   const TMenuLoopOptions& options = {}, TStripExit* stripExit = nullptr);

// What the menus take from the forms unit: the popup windows of an open menu are forms, and
// menus are drawn in the screen's menu font. TApplication's constructor installs it; without
// it no menu opens (it answers as cancelled) and menus draw in a default font.
struct TMenuWindowSupport {
  // RunMenu's work.
  std::function<TMenuItem*(TMenu& menu, TMenuItem& root, TPoint at, TPopupAlignment alignment,
                           const TMenuLoopOptions& options, TStripExit* stripExit)>
      Run;
  // Closes the innermost open menu; false when none is open.
  std::function<bool()> EndInnermost;
  // Where an item is on a level of the open menu, in screen coordinates; nothing when no level shows it.
  std::function<std::optional<TRect>(const TMenuItem* item)> OpenItemRect;
  // The item of the open menu with that command; nullptr when its levels have none.
  std::function<TMenuItem*(UINT command)> OpenItemOfCommand;
  std::function<TFont*()> Font;
};
void SetMenuWindowSupport(TMenuWindowSupport support);
// The font menus are drawn in.
TFont* MenuFont();

// The width left of an item's caption, for its check mark or image.
constexpr int kMenuGutter = 24;

// The item of a WM_COMMAND number among every menu; nullptr when none has it.
TMenuItem* FindMenuItemOfCommand(WORD command);
// The item of a WM_COMMAND number among the main menus a window has shown, the one it shows now
// and ones it has taken off since; nullptr when none has it.
TMenuItem* FindMainMenuItemOfCommand(HWND window, WORD command);
// The look of an item that draws itself the default way.
void DrawMenuItem(TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected);

// The strip of a form's main menu: the top-level items in a row. Clicking an
// item, or its access key with Alt, opens its sub-menu below it (an item
// without sub-items is clicked).
class TMenuBar : public TCustomControl {
 public:
  TMenuBar(TWinControl& form, TMainMenu& menu);
  ~TMenuBar() override;
  static int BarHeight();
  // The place of a top-level item on the strip, in client coordinates; empty when not shown.
  TRect ItemRect(const TMenuItem* item);
  // Opens the visible, enabled top-level item whose access key a typed character is; false when none has it.
  bool OpenByHotkey(char16_t typed);
  // The keyboard menu (Alt or F10 alone): the first item is selected; Left
  // and Right move, Down, Enter or an access key open, Escape and Alt leave.
  void TrackKeyboard();
  bool ShowsMenu(const TMainMenu& menu) const { return &FMenu == &menu || FMenu.Merged() == &menu; }
  TMainMenu& Menu() const { return FMenu; }
  // The MDI client window of the form, asked for a maximised child whose icon
  // and caption buttons the strip then shows at its ends.
  void SetMDIClient(std::function<HWND()> client) { FMDIClient = std::move(client); }
  // The strip's places for the maximised child: 0 its icon, 1 minimise, 2 restore, 3 close.
  TRect ChildButtonRect(int index) const;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  std::vector<TMenuItem*> VisibleItems() const;
  int ItemWidth(TCanvas& canvas, TMenuItem& item);
  // The item under point, nullptr when none is or the strip went while measuring.
  TMenuItem* ItemAt(const TPoint& point);
  void Open(TMenuItem& item, bool byKey);
  HWND Owner() const;
  void Hot(TMenuItem* item);
  TMenuItem* PopupBelow(TMenuItem& item, bool byKey, TStripExit* stripExit);
  // Runs the popup of a strip item inside the keyboard loop; the chosen item.
  TMenuItem* OpenFromStrip(TMenuItem& item, TStripExit& exit);
  TMenuItem* KeyboardLoop(size_t index);

  HWND MaximisedChild() const;
  int StripLeft() const;
  void PaintChildButtons(TCanvas& canvas, HWND child);
  bool ChildButtonPressed(int x, int y);

  TMainMenu& FMenu;
  TMenuItem* FOpen = nullptr;
  std::function<HWND()> FMDIClient;
};

// Repaints the strips that show this menu.
void RepaintMenuBars(const TMainMenu& menu);
// The strip of a form; nullptr when it has no menu.
TMenuBar* MenuBarOfWindow(HWND window);
// Whether the popup draws an item through WM_MEASUREITEM/WM_DRAWITEM: its
// menu's OwnerDraw, or MFT_OWNERDRAW given through SetMenuItemInfo/InsertMenu.
bool IsOwnerDrawn(const TMenuItem& item);
// The item data an owner-drawn item carries (MENUITEMINFO's dwItemData); the item itself when none was set.
uintptr_t OwnerDrawData(const TMenuItem& item);

// Where a top-level item is on a shown menu strip, in screen coordinates; empty when it is on none.
TRect MenuBarItemRect(const TMenuItem* item);
