#include "toolbars/menus/VadMenuMDI.h"

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Forms.h"
#include "platform/win/MessageLoop.h"
#include "platform/win/Window.h"
#include "toolbars/menus/VadMenuWindowList.h"
#include "toolbars/menus/VadMenus.h"

namespace vad_toolbar {
namespace {

std::vector<menus::TMdiChildEntry> LiveChildren(const TCustomForm& Frame) {
  std::vector<menus::TMdiChildEntry> children;
  for (int i = 0; i < Frame.MDIChildCount(); ++i) {
    TCustomForm* child = Frame.MDIChildren(i);
    if (!child->ComponentState().Contains(csDestroying)) children.push_back({child->Caption(), child->Handle()});
  }
  return children;
}

void CheckActive(TMenuItem& WindowMenu, HWND Active) {
  for (int i = 0; i < WindowMenu.Count(); ++i)
    if (TMenuItem* item = WindowMenu.Items(i); item->Tag() != 0)
      item->SetChecked(item->Tag() == reinterpret_cast<int64_t>(Active));
}

LRESULT ListChildren(TCustomForm& Frame, TVadMainMenu& Menu) {
  TCustomForm* active = Frame.ActiveMDIChild();
  if (Menu.WindowListClicking()) {
    CheckActive(*Frame.WindowMenu(), active ? active->Handle() : nullptr);
    return reinterpret_cast<LRESULT>(Menu.Handle());
  }
  Menu.BeginUpdate();
  menus::RefreshWindowList(Frame.WindowMenu(), LiveChildren(Frame), active ? active->Handle() : nullptr,
                           [&Menu](TPersistent* Sender) { Menu.WindowMenuItemClick(Sender); });
  Menu.EndUpdate();
  return reinterpret_cast<LRESULT>(Menu.Handle());
}

}  // namespace

HWND GetMDIClientWindow(IVadMenu& Menu) {
  auto* main = dynamic_cast<TVadMainMenu*>(Menu.GetMenu());
  if (!main || main->ComponentState().Contains(csDestroying)) return nullptr;
  auto* form = dynamic_cast<TCustomForm*>(main->Owner());
  if (!form) return nullptr;
  if (form->FormStyle() == fsMDIChild) return form->HandleAllocated() ? GetParent(form->Handle()) : nullptr;
  return form->FormStyle() == fsMDIForm ? form->ClientHandle() : nullptr;
}

TCustomForm* FindFormByHandle(HWND Handle) {
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* form = Screen->Forms(i);
    if (form->HandleAllocated() && form->Handle() == Handle) return form;
  }
  return nullptr;
}

LRESULT MDIClientWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg != WM_MDIREFRESHMENU) {
    const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(Window, GWLP_USERDATA));
    return old ? CallWindowProc(old, Window, Msg, WParam, LParam) : DefWindowProc(Window, Msg, WParam, LParam);
  }
  TCustomForm* form = FindFormByHandle(GetParent(Window));
  if (!form || form->FormStyle() != fsMDIForm || !form->WindowMenu()) return 0;
  auto* menu = dynamic_cast<TVadMainMenu*>(form->Menu());
  return menu ? ListChildren(*form, *menu) : 0;
}

void TMDIClientHook::Hook(HWND Client) {
  if (!Client || reinterpret_cast<WNDPROC>(GetWindowLongPtr(Client, GWLP_WNDPROC)) == &MDIClientWindowProc) return;
  Release();
  FOldWndHandle = Client;
  FOldWndProcPtr = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(Client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MDIClientWindowProc)));
  SetWindowLongPtr(Client, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(FOldWndProcPtr));
}

void TMDIClientHook::Release() {
  if (FOldWndHandle && IsWindow(FOldWndHandle)) {
    SetWindowLongPtr(FOldWndHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldWndProcPtr));
    SetWindowLongPtr(FOldWndHandle, GWLP_USERDATA, 0);
  }
  FOldWndHandle = nullptr;
  FOldWndProcPtr = nullptr;
}

void RefreshMenu(IVadMenu* Menu, bool Rebuild) {
  if (!Menu || !Menu->GetMenu()) return;
  if (Rebuild) Menu->UpdateItems();
  if (auto* main = dynamic_cast<TVadMainMenu*>(Menu->GetMenu())) main->ClientHook().Hook(GetMDIClientWindow(*Menu));
}

}  // namespace vad_toolbar
