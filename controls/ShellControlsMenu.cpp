// The shell context menu of an item, shown by the tree and the list.
#include "controls/ShellControls.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellContextMenu.h"
#include "platform/win/Messages.h"

namespace {

// The menu being shown, for the owner-drawn messages of its popup.
std::shared_ptr<IContextMenu2>& ShownMenu() {
  static std::shared_ptr<IContextMenu2> menu;
  return menu;
}

std::shared_ptr<IContextMenu> ItemContextMenu(TShellFolder* Folder, HWND owner) {
  std::shared_ptr<IShellFolder> parent = Folder ? Folder->ParentShellFolder() : nullptr;
  if (!parent) return nullptr;
  std::shared_ptr<IUnknown> object;
  LPCITEMIDLIST items[] = {Folder->RelativeID()};
  if (FAILED(parent->GetUIObjectOf(owner, 1, items, IID_IContextMenu, nullptr, object))) return nullptr;
  return std::dynamic_pointer_cast<IContextMenu>(object);
}

String VerbOf(IContextMenu& menu, UINT offset) {
  char verb[256] = {};
  if (FAILED(menu.GetCommandString(offset, GCS_VERBA, nullptr, verb, sizeof verb))) return String();
  return Utf8ToString(verb);
}

void RunCommand(TWinControl* Control, IContextMenu& menu, UINT command) {
  const String verb = VerbOf(menu, command - 1);
  auto* handler = dynamic_cast<IShellCommandVerb*>(Control);
  bool handled = false;
  if (handler) handler->ExecuteCommand(verb, handled);
  bool succeeded = handled;
  if (!handled) {
    CMINVOKECOMMANDINFO info;
    info.hwnd = Control->Handle();
    info.lpVerb = MAKEINTRESOURCEA(command - 1);
    info.nShow = 1;
    succeeded = menu.InvokeCommand(&info) == S_OK;
  }
  if (handler) handler->CommandCompleted(verb, succeeded);
}

}  // namespace

void ShowShellContextMenu(TWinControl* Control, TShellFolder* Folder, int X, int Y) {
  std::shared_ptr<IContextMenu> menu = ItemContextMenu(Folder, Control->Handle());
  if (!menu) return;
  const TPoint screen = Control->ClientToScreen(TPoint{X, Y});
  HMENU popup = CreatePopupMenu();
  menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME);
  ShownMenu() = std::dynamic_pointer_cast<IContextMenu2>(menu);
  const int command = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.X, screen.Y, 0,
                                     Control->Handle(), nullptr);
  ShownMenu().reset();
  if (command > 0) RunCommand(Control, *menu, static_cast<UINT>(command));
  DestroyMenu(popup);
}

bool InvokeItemVerb(TShellFolder* Folder, const String& Verb) {
  std::shared_ptr<IContextMenu> menu = ItemContextMenu(Folder, nullptr);
  if (!menu) return false;
  const std::string verb = StringToUtf8(Verb);
  CMINVOKECOMMANDINFO info;
  info.fMask = CMIC_MASK_ASYNCOK;
  info.lpVerb = verb.c_str();
  info.nShow = 1;
  return menu->InvokeCommand(&info) == S_OK;
}

bool HandleContextMenuMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_DRAWITEM: case WM_MEASUREITEM: case WM_INITMENUPOPUP: case WM_MENUCHAR: break;
    default: return false;
  }
  if (!ShownMenu()) return false;
  ShownMenu()->HandleMenuMsg(message.Msg, message.WParam, message.LParam);
  message.Result = 0;
  return true;
}
