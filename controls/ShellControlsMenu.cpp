// The shell context menu of an item, shown by the tree and the list.
#include <optional>

#include "controls/ShellControls.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellContextMenu.h"
#include "platform/win/Messages.h"
#include "platform/rtl/Fire.h"

namespace {

// The menu being shown, for the owner-drawn messages of its popup.
std::shared_ptr<IContextMenu2>& ShownMenu() {
  // Empty except while a popup is up, which is how HandleContextMenuMessage tells whether a menu
  // message belongs to the shell.
  static std::shared_ptr<IContextMenu2> menu;
  return menu;
}

// Null when there is no folder or parent, or when the parent refuses. The parent is asked because
// the item is named by its ID relative to it.
std::shared_ptr<IContextMenu> ItemContextMenu(TShellFolder* folder, HWND owner) {
  std::shared_ptr<IShellFolder> parent = folder ? folder->ParentShellFolder() : nullptr;
  if (!parent) return nullptr;
  std::shared_ptr<IUnknown> object;
  LPCITEMIDLIST items[] = {folder->RelativeID()};
  if (FAILED(parent->GetUIObjectOf(owner, 1, items, IID_IContextMenu, nullptr, object))) return nullptr;
  return std::dynamic_pointer_cast<IContextMenu>(object);
}

String VerbOf(IContextMenu& menu, UINT offset) {
  char verb[256] = {};
  if (FAILED(menu.GetCommandString(offset, GCS_VERBA, nullptr, verb, sizeof verb))) return String();
  return Utf8ToString(verb);
}

// The popup's ids start at 1 and the menu's own offsets at 0, so command 1 is offset 0. A control
// that handles the verb itself keeps the shell from running it.
void RunCommand(TWinControl* control, IContextMenu& menu, UINT command) {
  const String verb = VerbOf(menu, command - 1);
  auto* handler = dynamic_cast<IShellCommandVerb*>(control);
  bool handled = false;
  // ExecuteCommand may free the control, and handler points into that same object, so neither is
  // touched again until this is checked.
  TGuard<TWinControl> alive(control);
  if (handler) handler->ExecuteCommand(verb, handled);
  if (!alive) return;
  bool succeeded = handled;
  if (!handled) {
    CMINVOKECOMMANDINFO info;
    info.hwnd = control->Handle();
    info.lpVerb = MAKEINTRESOURCEA(command - 1);
    info.nShow = 1;
    // The verb's questions serve the program's messages, whose handlers may free the control.
    if (!Serve([&] { succeeded = menu.InvokeCommand(&info) == S_OK; }, control)) return;
  }
  if (handler) handler->CommandCompleted(verb, succeeded);
}

}  // namespace

void ShowShellContextMenu(TWinControl* control, TShellFolder* folder, int x, int y) {
  std::shared_ptr<IContextMenu> menu = ItemContextMenu(folder, control->Handle());
  if (!menu) return;
  const TPoint screen = control->ClientToScreen(TPoint{x, y});
  HMENU popup = CreatePopupMenu();
  // Ids start at 1 because TrackPopupMenu returns 0 when the menu is dismissed without a choice.
  menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME);
  // Null if the menu has no IContextMenu2; its messages then stay with the control.
  ShownMenu() = std::dynamic_pointer_cast<IContextMenu2>(menu);
  // The menu's loop serves other messages: the control may be gone when it ends.
  const HWND owner = control->Handle();
  const std::optional<int> command = ServeFor(
      [&] { return TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.X, screen.Y, 0, owner, nullptr); },
      control);
  // Let go before the command runs, so menu messages arriving meanwhile don't reach this finished
  // menu.
  ShownMenu().reset();
  if (command && *command > 0) RunCommand(control, *menu, static_cast<UINT>(*command));
  DestroyMenu(popup);
}

bool InvokeItemVerb(TShellFolder* folder, const String& aVerb) {
  std::shared_ptr<IContextMenu> menu = ItemContextMenu(folder, nullptr);
  if (!menu) return false;
  const std::string verb = StringToUtf8(aVerb);
  CMINVOKECOMMANDINFO info;
  // The verb may go on after the call returns, so true means it was accepted, not that it has
  // finished.
  info.fMask = CMIC_MASK_ASYNCOK;
  info.lpVerb = verb.c_str();
  info.nShow = 1;
  return menu->InvokeCommand(&info) == S_OK;
}

bool HandleContextMenuMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_INITMENUPOPUP:
    case WM_MENUCHAR: break;
    default: return false;
  }
  if (!ShownMenu()) return false;
  ShownMenu()->HandleMenuMsg(message.Msg, message.WParam, message.LParam);
  message.Result = 0;
  return true;
}
