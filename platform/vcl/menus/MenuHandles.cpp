/*
 * Implements the flat menu functions on trees of TMenuItem. A handle is resolved by
 * MenuItemOfHandle, and ItemOf or ItemAt then picks an item by command id or position. Two tables
 * hold the shared state: Menus owns the popups made here, and SystemMenus maps a window to its
 * window menu, whose popup is also in Menus. A popup attached as a sub-menu leaves Menus, its
 * children moving into the item while its handle stays valid. TrackPopupMenu runs the menu loop
 * and turns the choice into a return value or a posted message.
 */
#include "platform/vcl/menus/MenuHandles.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/menus/MenuForm.h"
#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"

namespace {

// Handles are numbers handed out once; the table owns the menus.
std::map<HMENU, std::unique_ptr<TPopupMenu>>& Menus() {
  static std::map<HMENU, std::unique_ptr<TPopupMenu>> menus;
  return menus;
}

// The window menus, by their window.
std::map<HWND, HMENU>& SystemMenus() {
  static std::map<HWND, HMENU> menus;
  return menus;
}

// All bits set, which is -1 as an int: the answer for items without a command, and the position
// with which AppendMenu asks for the end.
constexpr UINT kNoCommand = ~UINT{0};
// The frame styles the window menu of a window that is no form follows.
constexpr DWORD kWsSysMenu = 0x00080000, kWsThickFrame = 0x00040000, kWsMinimizeBox = 0x00020000,
                kWsMaximizeBox = 0x00010000;

// Items made through these functions carry the id they were given; the
// components' items carry their own command number.
bool IsFlat(const TMenuItem& item) {
  const TMenu* menu = item.GetParentMenu();
  // True only when the popup stored under the menu's handle is this very menu, so items of
  // component menus, and items in no menu, are not flat.
  return menu && PopupMenuOf(menu->Handle()) == menu;
}

UINT CommandOf(const TMenuItem& item) {
  if (item.IsLine()) return kNoCommand;
  return IsFlat(item) ? static_cast<UINT>(item.Tag()) : item.Command();
}

// Looks at direct children only, unlike ItemOf, because the result is an index into this parent.
int IndexOfCommand(const TMenuItem& parent, UINT id) {
  for (int i = 0; i < parent.Count(); ++i)
    if (!parent.Items(i)->IsLine() && CommandOf(*parent.Items(i)) == id) return i;
  return -1;
}

TMenuItem* ItemAt(HMENU menu, int position) {
  TMenuItem* parent = MenuItemOfHandle(menu);
  // A UINT position too large for int arrives here as a negative number and is refused as well.
  if (!parent || position < 0 || position >= parent->Count()) return nullptr;
  return parent->Items(position);
}

// The item named by command id (searching sub-menus too, as the platform does) or by position.
TMenuItem* ItemOf(HMENU menu, UINT item, bool byPosition) {
  if (byPosition) return ItemAt(menu, static_cast<int>(item));
  TMenuItem* parent = MenuItemOfHandle(menu);
  if (!parent) return nullptr;
  return parent->Find([parent, item](TMenuItem* candidate) {
    // The parent is ruled out so that a search through a sub-menu's handle cannot answer with the
    // item that holds the sub-menu.
    return candidate != parent && !candidate->IsLine() && CommandOf(*candidate) == item;
  });
}

TPopupAlignment AlignmentOf(UINT flags) {
  // Centre is tested first and so wins when both flags are set. Left alignment is the zero flag
  // and can only be the fallback.
  if (flags & TPM_CENTERALIGN) return paCenter;
  if (flags & TPM_RIGHTALIGN) return paRight;
  return paLeft;
}

IMenuForm* FormOf(HWND window) { return dynamic_cast<IMenuForm*>(FindControl(window)); }

// A reverse search by handle; nullptr means an ordinary menu, whose choices TrackPopupMenu posts
// as WM_COMMAND.
HWND SystemMenuWindow(HMENU menu) {
  for (const auto& [window, handle] : SystemMenus())
    if (handle == menu) return window;
  return nullptr;
}

// Which commands of the window menu the window's state allows, as the platform greys them.
void UpdateSystemMenu(HWND window, HMENU menu) {
  IMenuForm* form = FormOf(window);
  const TWindowState state = form ? form->WindowState() : wsNormal;
  const DWORD style = static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE));
  const bool sizeable =
      form ? form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin : (style & kWsThickFrame) != 0;
  const bool minimizable = (form || (style & kWsMinimizeBox)) && state != wsMinimized;
  const bool maximizable = form ? sizeable : (style & kWsMaximizeBox) != 0;
  // For a maximized sizeable form this enables Restore, Minimize and Close and greys Move, Size
  // and Maximize.
  const std::pair<UINT, bool> enabled[] = {{SC_RESTORE, state != wsNormal},
                                           {SC_MOVE, state != wsMaximized},
                                           {SC_SIZE, sizeable && state == wsNormal},
                                           {SC_MINIMIZE, minimizable},
                                           {SC_MAXIMIZE, maximizable && state != wsMaximized},
                                           {SC_CLOSE, true}};
  // A command whose item has been deleted from the menu is skipped.
  for (const auto& [command, on] : enabled)
    if (TMenuItem* item = ItemOf(menu, command, false)) item->SetEnabled(on);
}

void FillSystemMenu(HMENU menu) {
  AppendMenu(menu, MF_STRING, SC_RESTORE, u"&Restore");
  AppendMenu(menu, MF_STRING, SC_MOVE, u"&Move");
  AppendMenu(menu, MF_STRING, SC_SIZE, u"&Size");
  AppendMenu(menu, MF_STRING, SC_MINIMIZE, u"Mi&nimize");
  AppendMenu(menu, MF_STRING, SC_MAXIMIZE, u"Ma&ximize");
  AppendMenu(menu, MF_SEPARATOR, 0, String());
  AppendMenu(menu, MF_STRING | MF_DEFAULT, SC_CLOSE, u"&Close");
  // The result is used unchecked because Close was appended just above. The menu must come from
  // CreatePopupMenu, since only there is an item's id read from its Tag.
  ItemOf(menu, SC_CLOSE, false)->SetShortCut(ShortCut(VK_F4, {ssAlt}));
}

// Takes a sub-menu made by CreatePopupMenu into a new item; its handle then names the item.
bool AdoptSubMenu(TMenuItem& item, HMENU subMenu) {
  TPopupMenu* popup = PopupMenuOf(subMenu);
  if (!popup) return false;
  // Taking the first child each time keeps the order, and each child leaves its old parent before
  // it joins the new one.
  while (popup->Items()->Count() > 0) {
    TMenuItem* child = popup->Items()->Items(0);
    popup->Items()->Remove(child);
    item.Add(child);
  }
  // The handle must name the new item before the erase, which destroys the popup together with its
  // own root item.
  RebindMenuHandle(subMenu, &item);
  Menus().erase(subMenu);
  return true;
}

}  // namespace

bool IsOwnerDrawn(const TMenuItem& item) {
  const TMenu* menu = item.GetParentMenu();
  return item.OwnerDrawFlag() || (menu && menu->OwnerDraw());
}

uintptr_t OwnerDrawData(const TMenuItem& item) {
  // An item flagged by itself gives the data stored with it; one drawn through its menu's
  // OwnerDraw gives its own address instead.
  return item.OwnerDrawFlag() ? item.ItemData() : reinterpret_cast<uintptr_t>(&item);
}

HMENU CreatePopupMenu() {
  auto popup = std::make_unique<TPopupMenu>(nullptr);
  HMENU handle = MenuHandleOf(popup->Items());
  Menus()[handle] = std::move(popup);
  return handle;
}

BOOL DestroyMenu(HMENU menu) {
  // The window's entry goes first, so that the next GetSystemMenu builds a new menu instead of
  // returning a dead handle.
  for (auto found = SystemMenus().begin(); found != SystemMenus().end(); ++found)
    if (found->second == menu) {
      SystemMenus().erase(found);
      break;
    }
  // FALSE for a handle the table does not own, such as that of an attached sub-menu or a
  // component's menu.
  return Menus().erase(menu) ? TRUE : FALSE;
}

BOOL IsMenu(HMENU menu) { return MenuItemOfHandle(menu) ? TRUE : FALSE; }

TPopupMenu* PopupMenuOf(HMENU menu) {
  auto found = Menus().find(menu);
  return found == Menus().end() ? nullptr : found->second.get();
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, const String& text) {
  TMenuItem* parent = MenuItemOfHandle(menu);
  constexpr UINT kBitmap = 0x0004;
  if (!parent || (flags & kBitmap)) return FALSE;
  // Checked before the item is created, so a bad sub-menu handle leaves the menu unchanged.
  if ((flags & MF_POPUP) && !PopupMenuOf(reinterpret_cast<HMENU>(id))) return FALSE;
  const int count = parent->Count();
  int index = (flags & MF_BYPOSITION) ? static_cast<int>(position) : IndexOfCommand(*parent, position);
  // An unknown command id (-1) and a position past the end both append: with 3 items, position 7
  // becomes 3.
  if (index < 0 || index > count) index = count;
  auto* item = new TMenuItem(nullptr);
  item->SetCaption((flags & MF_SEPARATOR) ? String(cLineCaption) : text);
  // With MF_POPUP the id is a handle and no command, so the tag stays 0.
  item->SetTag((flags & MF_POPUP) ? 0 : static_cast<int64_t>(id));
  item->SetEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
  item->SetChecked(flags & MF_CHECKED);
  item->SetDefault(flags & MF_DEFAULT);
  if (flags & MF_OWNERDRAW) item->SetOwnerDrawFlag(true, 0);
  if (flags & MF_POPUP) AdoptSubMenu(*item, reinterpret_cast<HMENU>(id));
  parent->Insert(index, item);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const String& text) {
  return InsertMenu(menu, kNoCommand, flags | MF_BYPOSITION, id, text);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  TMenuItem* item = ItemOf(menu, position, flags & MF_BYPOSITION);
  if (!item) return FALSE;
  // The item may have been found deep in a sub-menu, so it is deleted through its own parent and
  // not through the menu given.
  item->Parent()->Delete(item->MenuIndex());
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  TMenuItem* item = ItemOf(menu, position, flags & MF_BYPOSITION);
  if (!item) return FALSE;
  if (item->Count() > 0) {
    auto popup = std::make_unique<TPopupMenu>(nullptr);
    // The children move to a new popup first, because deleting the item below would take them
    // along.
    while (item->Count() > 0) {
      TMenuItem* child = item->Items(0);
      item->Remove(child);
      popup->Items()->Add(child);
    }
    const HMENU subMenu = MenuHandleOf(item);
    // The sub-menu's handle now names the new popup, which Menus owns until DestroyMenu is called
    // or it is attached again.
    RebindMenuHandle(subMenu, popup->Items());
    Menus()[subMenu] = std::move(popup);
  }
  item->Parent()->Delete(item->MenuIndex());
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  TMenuItem* parent = MenuItemOfHandle(menu);
  return parent ? parent->Count() : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  TMenuItem* item = ItemAt(menu, position);
  // An item with a sub-menu has no command id to report and answers like a separator.
  return item && item->Count() == 0 ? CommandOf(*item) : kNoCommand;
}

String GetMenuItemText(HMENU menu, int position) {
  TMenuItem* item = ItemAt(menu, position);
  return item && !item->IsLine() ? item->Caption() : String();
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  TMenuItem* parent = MenuItemOfHandle(menu);
  if (!parent) return FALSE;
  const int index = byPosition ? static_cast<int>(item) : IndexOfCommand(*parent, item);
  // An index of -1, from an unknown id or a position of -1, matches no item and so clears the
  // default mark; the answer is still TRUE.
  for (int i = 0; i < parent->Count(); ++i) parent->Items(i)->SetDefault(i == index);
  return TRUE;
}

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  TMenuItem* root = MenuItemOfHandle(menu);
  TMenu* component = root ? root->GetParentMenu() : nullptr;
  if (!component) return 0;
  const HWND systemWindow = SystemMenuWindow(menu);
  // The window's state may have changed since the handle was fetched, so the items are greyed
  // afresh before showing.
  if (systemWindow) UpdateSystemMenu(systemWindow, menu);
  TMenuLoopOptions options;
  options.Owner = (flags & TPM_NONOTIFY) ? nullptr : owner;
  options.Window = owner;
  // The loop is given the same id rule as the result below, so flat items are reported by their
  // Tag.
  options.IdOf = [](const TMenuItem& item) { return CommandOf(item); };
  TMenuItem* chosen = RunMenu(*component, *root, Point(x, y), AlignmentOf(flags), options);
  const UINT id = chosen ? CommandOf(*chosen) : 0;
  // The choice is returned and nothing is posted. An item whose id is 0 cannot be told from no
  // choice.
  if (flags & TPM_RETURNCMD) return static_cast<int>(id);
  if (!chosen) return 0;
  // A choice from a window menu is a window command.
  if (systemWindow) PostMessage(owner ? owner : systemWindow, WM_SYSCOMMAND, id, 0);
  else if (owner) PostMessage(owner, WM_COMMAND, id, 0);
  return 1;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*) {
  return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}

HMENU GetMenu(HWND window) {
  IMenuForm* form = FormOf(window);
  return form && form->Menu() ? form->Menu()->Handle() : nullptr;
}

HMENU GetSubMenu(HMENU menu, int position) {
  TMenuItem* item = ItemAt(menu, position);
  return item && item->Count() > 0 ? MenuHandleOf(item) : nullptr;
}

BOOL DrawMenuBar(HWND window) {
  TMenuBar* bar = MenuBarOfWindow(window);
  if (!bar) return FALSE;
  bar->Invalidate();
  return TRUE;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE));
  const bool topLevel = IsWindow(window) && !(style & WS_CHILD) && (style & kWsSysMenu);
  // A form qualifies whatever its style bits; another window must be live, not a child and have
  // the system menu style.
  if (!FormOf(window) && !topLevel) return nullptr;
  auto found = SystemMenus().find(window);
  if (revert) {
    if (found != SystemMenus().end()) {
      // This also erases the window's entry and so invalidates found, which must not be used
      // afterwards. The next call without revert builds the standard items.
      DestroyMenu(found->second);
    }
    return nullptr;
  }
  if (found == SystemMenus().end()) {
    HMENU menu = CreatePopupMenu();
    FillSystemMenu(menu);
    found = SystemMenus().emplace(window, menu).first;
  }
  UpdateSystemMenu(window, found->second);
  return found->second;
}

namespace {

UINT TypeOf(const TMenuItem& item) {
  UINT type = item.IsLine() ? MFT_SEPARATOR : MFT_STRING;
  if (item.RadioItem()) type |= MFT_RADIOCHECK;
  if (item.Break() == mbBreak) type |= MFT_MENUBREAK;
  if (item.Break() == mbBarBreak) type |= MFT_MENUBARBREAK;
  if (item.OwnerDrawFlag()) type |= MFT_OWNERDRAW;
  return type;
}

UINT StateOf(const TMenuItem& item) {
  // MFS_ENABLED is 0, so an enabled item shows only by the absence of the grey bits.
  return (item.Enabled() ? MFS_ENABLED : MFS_GRAYED) | (item.Checked() ? MFS_CHECKED : 0) |
         (item.Default() ? MFS_DEFAULT : 0);
}

// Copies the text as the platform does: at most cch - 1 characters and a
// terminator; cch comes back as the text's length.
void CopyText(const TMenuItem& item, MENUITEMINFO& info) {
  const String text = item.IsLine() ? String() : item.Caption();
  // For "Close" with cch 4, "Clo" and a terminator are written and cch becomes 5. Without a buffer
  // only the length is returned, so a caller can ask for the size first.
  if (info.dwTypeData && info.cch > 0) {
    const size_t count = std::min<size_t>(text.size(), info.cch - 1);
    std::copy_n(text.begin(), count, info.dwTypeData);
    info.dwTypeData[count] = 0;
  }
  info.cch = static_cast<UINT>(text.size());
}

void ApplyType(TMenuItem& item, UINT type, const MENUITEMINFO& info) {
  if (type & MFT_SEPARATOR) item.SetCaption(cLineCaption);
  item.SetRadioItem(type & MFT_RADIOCHECK);
  // The bar break wins when both break flags are set; with neither, an earlier break is removed.
  item.SetBreak((type & MFT_MENUBARBREAK) ? mbBarBreak : (type & MFT_MENUBREAK) ? mbBreak : mbNone);
  // The stored data is passed back in, so only the flag changes.
  item.SetOwnerDrawFlag(type & MFT_OWNERDRAW, item.ItemData());
  // Text is taken only with MIIM_TYPE and a plain string type; for the other types dwTypeData is
  // not read as text.
  if ((info.fMask & MIIM_TYPE) && !(type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)) && info.dwTypeData)
    item.SetCaption(String(info.dwTypeData));
}

}  // namespace

BOOL GetMenuItemInfo(HMENU menu, UINT id, BOOL byPosition, MENUITEMINFO* info) {
  TMenuItem* item = ItemOf(menu, id, byPosition);
  if (!item || !info) return FALSE;
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = TypeOf(*item);
  if (info->fMask & MIIM_STATE) info->fState = StateOf(*item);
  // An item with a sub-menu reports id 0 here, whereas GetMenuItemID answers kNoCommand for it.
  if (info->fMask & MIIM_ID) info->wID = item->Count() > 0 ? 0 : CommandOf(*item);
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = item->Count() > 0 ? MenuHandleOf(item) : nullptr;
  if (info->fMask & MIIM_DATA) info->dwItemData = item->ItemData();
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) CopyText(*item, *info);
  return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT id, BOOL byPosition, const MENUITEMINFO* info) {
  TMenuItem* item = ItemOf(menu, id, byPosition);
  if (!item || !info) return FALSE;
  if (info->fMask & MIIM_DATA) item->SetOwnerDrawFlag(item->OwnerDrawFlag(), info->dwItemData);
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) ApplyType(*item, info->fType, *info);
  if (info->fMask & MIIM_STRING && info->dwTypeData) item->SetCaption(String(info->dwTypeData));
  // All three states are replaced together: an fState of 0 enables the item, unchecks it and
  // clears its default mark.
  if (info->fMask & MIIM_STATE) {
    item->SetEnabled(!(info->fState & MFS_GRAYED));
    item->SetChecked(info->fState & MFS_CHECKED);
    item->SetDefault(info->fState & MFS_DEFAULT);
  }
  // Only a flat item reads its id from the Tag; a component's item keeps its own command number,
  // so the new id is ignored.
  if ((info->fMask & MIIM_ID) && IsFlat(*item)) item->SetTag(info->wID);
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu) AdoptSubMenu(*item, info->hSubMenu);
  return TRUE;
}
