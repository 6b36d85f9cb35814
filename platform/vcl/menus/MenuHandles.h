#pragma once
// Menu handles over the project's own popup menus, for code written against the platform's
// flat menu functions (the shell's context menus, the system menu of a caption).
#include "platform/vcl/menus/Menus.h"

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_MOUSESELECT = 0x8000;

// What an owner answers WM_MENUCHAR with, in the high word (the low word: an item's position).
constexpr LRESULT MNC_IGNORE = 0;
constexpr LRESULT MNC_CLOSE = 1;
constexpr LRESULT MNC_EXECUTE = 2;
constexpr LRESULT MNC_SELECT = 3;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// The handle of an item's sub-menu, made on first use (WM_INITMENU,
// WM_INITMENUPOPUP and WM_MENUSELECT name menus by it), and back.
HMENU MenuHandleOf(const TMenuItem* item);
TMenuItem* MenuItemOfHandle(HMENU menu);
// Makes a handle name another item (a sub-menu handed to InsertMenu with MF_POPUP).
void RebindMenuHandle(HMENU menu, const TMenuItem* item);
// Closes the menu whose loop runs (the innermost); FALSE when none runs.
BOOL EndMenu();

// An empty popup menu; free it with DestroyMenu.
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Adds an item with a command id (MF_STRING), a separator, or with MF_POPUP a sub-menu
// whose handle (from CreatePopupMenu) id is; the sub-menu then belongs to this menu and
// its handle names the new item. MF_OWNERDRAW items are measured and drawn by their
// owner. InsertMenu takes the position with MF_BYPOSITION (-1 appends), else inserts
// before the item with that command id. Works on every menu handle (GetMenu's, GetSubMenu's).
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, const String& text);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const String& text);
// Takes out the item with that command id (sub-menus searched too), or the one at that
// position with MF_BYPOSITION. DeleteMenu frees the item's sub-menu; RemoveMenu keeps it, its
// handle then naming a popup menu of its own. FALSE when there is no such item.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
// The command id of the item at a position; -1 (as UINT) for a separator or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
String GetMenuItemText(HMENU menu, int position);
// The item drawn as the default one (bold); by command id, or by position with byPosition.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
// Shows the menu at a screen point and runs the menu loop until it closes, telling owner
// of it (WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP;
// nothing with TPM_NONOTIFY). With TPM_RETURNCMD the answer is the chosen command id (0
// for none); otherwise a choice is posted to owner as WM_COMMAND and the answer is nonzero
// when one was made.
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// The area to keep clear (not used: the menu opens at the point).
struct TPMPARAMS {
  UINT cbSize = sizeof(TPMPARAMS);
  RECT rcExclude;
};
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
// The popup menu behind a handle; nullptr for an unknown handle.
TPopupMenu* PopupMenuOf(HMENU menu);

// The menu of a form's strip; nullptr when it has none.
HMENU GetMenu(HWND window);
// The sub-menu of the item at a position; nullptr when it has none.
HMENU GetSubMenu(HMENU menu, int position);
// Repaints the strip of a form.
BOOL DrawMenuBar(HWND window);
// The window menu (Restore, Move, Size, Minimize, Maximize, Close), its items
// enabled as the window's state allows (a window that is no form: as its frame styles allow);
// a choice from it is sent to the window as WM_SYSCOMMAND. Only top-level windows with
// WS_SYSMENU have one. revert: puts back the standard items (the answer is then nullptr).
HMENU GetSystemMenu(HWND window, BOOL revert);

constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_BITMAP = 0x0080;
constexpr UINT MIIM_FTYPE = 0x0100;
constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFT_BITMAP = 0x0004;
constexpr UINT MFT_MENUBARBREAK = 0x0020;
constexpr UINT MFT_MENUBREAK = 0x0040;
constexpr UINT MFT_OWNERDRAW = 0x0100;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MFT_SEPARATOR = 0x0800;
constexpr UINT MFT_RIGHTORDER = 0x2000;
constexpr UINT MFT_RIGHTJUSTIFY = 0x4000;
constexpr UINT MFS_ENABLED = 0x0000;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = 0x0008;
constexpr UINT MFS_HILITE = 0x0080;
constexpr UINT MFS_DEFAULT = 0x1000;

struct MENUITEMINFOW {
  UINT cbSize = sizeof(MENUITEMINFOW);
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu = nullptr;
  void* hbmpChecked = nullptr;
  void* hbmpUnchecked = nullptr;
  uintptr_t dwItemData = 0;
  // The text: read into a buffer of cch characters, or given (MIIM_STRING / MFT_STRING).
  char16_t* dwTypeData = nullptr;
  UINT cch = 0;
  void* hbmpItem = nullptr;
};
using MENUITEMINFO = MENUITEMINFOW;
// The parts fMask names of the item with that command id, or at that position with byPosition.
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
