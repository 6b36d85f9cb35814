#include "platform/vcl/menus/MenuHandles.h"

#include <map>
#include <memory>

#include "platform/vcl/menus/MenusInternal.h"
#include "platform/win/MessageLoop.h"

namespace {

// Handles are numbers handed out once; the table owns the menus.
std::map<HMENU, std::unique_ptr<TPopupMenu>>& Menus() {
  static std::map<HMENU, std::unique_ptr<TPopupMenu>> menus;
  return menus;
}

constexpr UINT kNoCommand = ~UINT{0};

UINT CommandOf(const TMenuItem& item) { return item.IsLine() ? kNoCommand : static_cast<UINT>(item.Tag()); }

int IndexOfCommand(const TPopupMenu& popup, UINT id) {
  for (int i = 0; i < popup.Items()->Count(); ++i)
    if (!popup.Items()->Items(i)->IsLine() && CommandOf(*popup.Items()->Items(i)) == id) return i;
  return -1;
}

TMenuItem* ItemAt(HMENU menu, int position) {
  TPopupMenu* popup = PopupMenuOf(menu);
  if (!popup || position < 0 || position >= popup->Items()->Count()) return nullptr;
  return popup->Items()->Items(position);
}

TPopupAlignment AlignmentOf(UINT flags) {
  if (flags & TPM_CENTERALIGN) return paCenter;
  if (flags & TPM_RIGHTALIGN) return paRight;
  return paLeft;
}

}  // namespace

HMENU CreatePopupMenu() {
  auto popup = std::make_unique<TPopupMenu>(nullptr);
  HMENU handle = MenuHandleOf(popup->Items());
  Menus()[handle] = std::move(popup);
  return handle;
}

BOOL DestroyMenu(HMENU menu) { return Menus().erase(menu) ? TRUE : FALSE; }

BOOL IsMenu(HMENU menu) { return PopupMenuOf(menu) ? TRUE : FALSE; }

TPopupMenu* PopupMenuOf(HMENU menu) {
  auto found = Menus().find(menu);
  return found == Menus().end() ? nullptr : found->second.get();
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, const String& text) {
  TPopupMenu* popup = PopupMenuOf(menu);
  constexpr UINT kUnsupported = 0x0010 | 0x0004 | 0x0100;  // MF_POPUP, MF_BITMAP, MF_OWNERDRAW
  if (!popup || (flags & kUnsupported)) return FALSE;
  const int count = popup->Items()->Count();
  int index = (flags & MF_BYPOSITION) ? static_cast<int>(position) : IndexOfCommand(*popup, position);
  if (index < 0 || index > count) index = count;
  auto* item = new TMenuItem(nullptr);
  item->SetCaption((flags & MF_SEPARATOR) ? String(cLineCaption) : text);
  item->SetTag(static_cast<int64_t>(id));
  item->SetEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
  item->SetChecked(flags & MF_CHECKED);
  item->SetDefault(flags & MF_DEFAULT);
  popup->Items()->Insert(index, item);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const String& text) {
  return InsertMenu(menu, kNoCommand, flags | MF_BYPOSITION, id, text);
}

int GetMenuItemCount(HMENU menu) {
  TPopupMenu* popup = PopupMenuOf(menu);
  return popup ? popup->Items()->Count() : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  TMenuItem* item = ItemAt(menu, position);
  return item ? CommandOf(*item) : kNoCommand;
}

String GetMenuItemText(HMENU menu, int position) {
  TMenuItem* item = ItemAt(menu, position);
  return item && !item->IsLine() ? item->Caption() : String();
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  TPopupMenu* popup = PopupMenuOf(menu);
  if (!popup) return FALSE;
  const int index = byPosition ? static_cast<int>(item) : IndexOfCommand(*popup, item);
  for (int i = 0; i < popup->Items()->Count(); ++i) popup->Items()->Items(i)->SetDefault(i == index);
  return TRUE;
}

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  TPopupMenu* popup = PopupMenuOf(menu);
  if (!popup) return 0;
  TMenuLoopOptions options;
  options.Owner = (flags & TPM_NONOTIFY) ? nullptr : owner;
  options.IdOf = [](const TMenuItem& item) { return CommandOf(item); };
  TMenuItem* chosen = RunMenu(*popup, *popup->Items(), Point(x, y), AlignmentOf(flags), options);
  const UINT id = chosen ? CommandOf(*chosen) : 0;
  if (flags & TPM_RETURNCMD) return static_cast<int>(id);
  if (!chosen) return 0;
  if (owner) PostMessage(owner, WM_COMMAND, id, 0);
  return 1;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*) {
  return TrackPopupMenu(menu, flags, x, y, 0, owner, nullptr);
}
