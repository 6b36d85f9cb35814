/*
 * Keeps the window list in an MDI frame's menu up to date. RefreshMenu lets the main menu's client
 * hook replace the window procedure of the MDI client, and from then on MDIClientWindowProc
 * answers WM_MDIREFRESHMENU by listing the child windows itself. Other messages go on to the
 * previous procedure, which is kept in the client's GWLP_USERDATA. That slot therefore belongs to
 * the hook for as long as it is in place.
 */
#include "toolbars/menus/VadMenuMDI.h"

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"
#include "toolbars/menus/VadMenuWindowList.h"
#include "toolbars/menus/VadMenus.h"

namespace vad_toolbar {
namespace {

std::vector<menus::TMdiChildEntry> LiveChildren(const TCustomForm& frame) {
  std::vector<menus::TMdiChildEntry> children;
  for (int i = 0; i < frame.MDIChildCount(); ++i) {
    TCustomForm* child = frame.MDIChildren(i);
    // Leaves out children that are being destroyed, so the list does not offer a window that is
    // about to disappear.
    if (!child->ComponentState().Contains(csDestroying)) children.push_back({child->Caption(), child->Handle()});
  }
  return children;
}

// Compares an item's Tag with the child's window handle. Items with a Tag of 0 are not window
// entries and keep their check mark as it is; a null `active` unchecks the entries.
void CheckActive(TMenuItem& windowMenu, HWND active) {
  for (int i = 0; i < windowMenu.Count(); ++i)
    if (TMenuItem* item = windowMenu.Items(i); item->Tag() != 0)
      item->SetChecked(item->Tag() == reinterpret_cast<int64_t>(active));
}

LRESULT ListChildren(TCustomForm& frame, TVadMainMenu& menu) {
  TCustomForm* active = frame.ActiveMDIChild();
  // While a click on the list is being handled, only the check marks move. Rebuilding now could
  // remove the very item whose click is still running.
  if (menu.WindowListClicking()) {
    CheckActive(*frame.WindowMenu(), active ? active->Handle() : nullptr);
    return reinterpret_cast<LRESULT>(menu.Handle());
  }
  menu.BeginUpdate();
  // The callback holds the menu by reference, so it must not run after the menu is gone.
  menus::RefreshWindowList(frame.WindowMenu(), LiveChildren(frame), active ? active->Handle() : nullptr,
                           [&menu](TPersistent* sender) { menu.WindowMenuItemClick(sender); });
  menu.EndUpdate();
  return reinterpret_cast<LRESULT>(menu.Handle());
}

}  // namespace

HWND GetMDIClientWindow(IVadMenu& menu) {
  auto* main = dynamic_cast<TVadMainMenu*>(menu.GetMenu());
  if (!main || main->ComponentState().Contains(csDestroying)) return nullptr;
  auto* form = dynamic_cast<TCustomForm*>(main->Owner());
  if (!form) return nullptr;
  // A child form's window has the MDI client as its parent. HandleAllocated is asked first because
  // reading Handle would create the window.
  if (form->FormStyle() == fsMDIChild) return form->HandleAllocated() ? GetParent(form->Handle()) : nullptr;
  return form->FormStyle() == fsMDIForm ? form->ClientHandle() : nullptr;
}

TCustomForm* FindFormByHandle(HWND handle) {
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* form = Screen->Forms(i);
    // The order matters: Handle on a form without a window would create one during a mere search.
    if (form->HandleAllocated() && form->Handle() == handle) return form;
  }
  return nullptr;
}

LRESULT MDIClientWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_MDIREFRESHMENU) {
    // The procedure is a plain function without an object, so it finds its predecessor through the
    // window itself.
    const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_USERDATA));
    return old ? CallWindowProc(old, window, msg, wParam, lParam) : DefWindowProc(window, msg, wParam, lParam);
  }
  // The client's parent is the frame window, which leads to the form and its menu.
  TCustomForm* form = FindFormByHandle(GetParent(window));
  if (!form || form->FormStyle() != fsMDIForm || !form->WindowMenu()) return 0;
  auto* menu = dynamic_cast<TVadMainMenu*>(form->Menu());
  return menu ? ListChildren(*form, *menu) : 0;
}

void TMDIClientHook::Hook(HWND client) {
  // A client that already runs this procedure is left alone. Hooking it again would store the
  // procedure as its own predecessor, and passing on a message would never end.
  if (!client || reinterpret_cast<WNDPROC>(GetWindowLongPtr(client, GWLP_WNDPROC)) == &MDIClientWindowProc) return;
  // Gives back the earlier client before the fields are overwritten, as they hold the only means
  // of restoring it.
  Release();
  FOldWndHandle = client;
  FOldWndProcPtr = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MDIClientWindowProc)));
  SetWindowLongPtr(client, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(FOldWndProcPtr));
}

void TMDIClientHook::Release() {
  if (FOldWndHandle && IsWindow(FOldWndHandle)) {
    // The procedure goes back before the slot is cleared, so no message reaches
    // MDIClientWindowProc without its predecessor. IsWindow skips a client that has already been
    // destroyed.
    SetWindowLongPtr(FOldWndHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldWndProcPtr));
    SetWindowLongPtr(FOldWndHandle, GWLP_USERDATA, 0);
  }
  FOldWndHandle = nullptr;
  FOldWndProcPtr = nullptr;
}

void RefreshMenu(IVadMenu* menu, bool rebuild) {
  if (!menu || !menu->GetMenu()) return;
  if (rebuild) menu->UpdateItems();
  // Runs even without a rebuild, so a client window that appeared or changed since the last call
  // gets hooked. Hook ignores a null client.
  if (auto* main = dynamic_cast<TVadMainMenu*>(menu->GetMenu())) main->ClientHook().Hook(GetMDIClientWindow(*menu));
}

}  // namespace vad_toolbar
