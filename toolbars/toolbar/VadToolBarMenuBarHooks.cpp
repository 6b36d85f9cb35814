// Menu-bar mode's thread hooks: while a popup of a menu button is open the
// message filter moves to the neighbouring menus with the arrow keys and the
// mouse; during the keyboard menu the get-message hook sends the keys to the
// toolbar. The platform tells of selections with a sent WM_MENUSELECT, so a
// call-window hook beside the filter watches them.
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/win/MessageLoop.h"
#include "platform/vcl/menus/MenuHandles.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/menus/VadMenus.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadToolBarMenuBarHooks.h"

namespace vad_toolbar {

namespace {

HHOOK gMsgFilterHook = nullptr;
HHOOK gSelectHook = nullptr;
HHOOK gGetMessageHook = nullptr;
TVadCustomToolBar* gToolBar = nullptr;
int gButtonIndex = -1;
TVadCustomToolBar* gKeyToolBar = nullptr;
TMenuItem* gLastItem = nullptr;
bool gFirstKeyPosted = false;
bool gKeepOpen = false;
TPoint gLastMousePos;

TMenuItem* TempRoot() { return gToolBar && gToolBar->ActiveMenu() ? gToolBar->ActiveMenu()->Items() : nullptr; }

// The next (`step` 1) or previous (-1) visible, enabled button after the open
// one, wrapping around; none when the search comes back to it.
TVadCustomToolBarButton* Neighbour(int step) {
  const int count = gToolBar->MenuButtonIndex(nullptr);
  if (count <= 1 || gButtonIndex < 0) return nullptr;
  const int n = (gButtonIndex + step + count) % count;
  for (int i = 0; i < gToolBar->ToolBarControlCount(); ++i) {
    auto* b = dynamic_cast<TVadCustomToolBarButton*>(gToolBar->GetToolBarControls(i));
    if (b && gToolBar->MenuButtonIndex(b) == n) return b;
  }
  return nullptr;
}

TControl* KeyTarget(WORD key) {
  const bool rtl = gLastItem && gLastItem->GetParentMenu() && gLastItem->GetParentMenu()->IsRightToLeft();
  const WORD next = rtl ? VK_LEFT : VK_RIGHT;
  const bool topLevel = !gLastItem || gLastItem->Parent() == TempRoot();
  if (key == next && (!gLastItem || gLastItem->Count() == 0)) return Neighbour(rtl ? -1 : 1);
  if (key == (rtl ? VK_RIGHT : VK_LEFT) && topLevel) return Neighbour(rtl ? 1 : -1);
  return nullptr;
}

// Left or Escape in a sub-menu closes it; the platform tells of no new
// selection then, so the item whose sub-menu it was is the last one again.
void ClosingSubMenu(WORD key) {
  const bool rtl = gLastItem && gLastItem->GetParentMenu() && gLastItem->GetParentMenu()->IsRightToLeft();
  if (key != VK_ESCAPE && key != (rtl ? VK_RIGHT : VK_LEFT)) return;
  if (gLastItem && gLastItem->Parent() != TempRoot()) gLastItem = gLastItem->Parent();
}

TControl* MouseTarget() {
  POINT c{0, 0};
  GetCursorPos(c);
  const TPoint p = Point(c.x, c.y);
  if (p == gLastMousePos) return nullptr;
  gLastMousePos = p;
  const TPoint local = gToolBar->ScreenToClient(p);
  if (!PtInRect(gToolBar->ClientRect(), local)) return nullptr;
  return gToolBar->ControlAtPos(local, false);
}

// The open popup closes and the target's menu opens after it.
LRESULT MoveTo(TControl* target) {
  auto* b = dynamic_cast<TVadToolBarMenuButton*>(target);
  if (!b || gToolBar->MenuButtonIndex(b) == gButtonIndex || !b->Parent() || !b->Parent()->HandleAllocated()) return 0;
  gKeepOpen = true;
  gToolBar->SetCaptureChangeCancels(false);
  gToolBar->ClickMenuButton(b, false);
  EndMenu();
  return 1;
}

LRESULT MsgFilterProc(int code, WPARAM wParam, LPARAM lParam) {
  auto* m = reinterpret_cast<MSG*>(lParam);
  // Left and Right change places in a right-to-left menu.
  if (gLastItem && gLastItem->GetParentMenu() && gLastItem->GetParentMenu()->IsRightToLeft()) {
    if (m->wParam == VK_LEFT) m->wParam = VK_RIGHT;
    else if (m->wParam == VK_RIGHT) m->wParam = VK_LEFT;
  }
  const LRESULT next = CallNextHookEx(gMsgFilterHook, code, wParam, lParam);
  if (next || code != MSGF_MENU || !gToolBar) return next;
  if (!gFirstKeyPosted) {
    gFirstKeyPosted = true;
    PostMessage(m->hwnd, WM_KEYDOWN, VK_DOWN, 0);
  }
  switch (m->message) {
    case WM_KEYDOWN:
      if (m->wParam == VK_RETURN) gToolBar->SetMenuResult(true);
      if (m->wParam == VK_ESCAPE) gKeepOpen = true;
      if (TControl* target = KeyTarget(static_cast<WORD>(m->wParam))) return MoveTo(target);
      ClosingSubMenu(static_cast<WORD>(m->wParam));
      return 0;
    case WM_SYSKEYDOWN:
      if (m->wParam == VK_MENU) gToolBar->EndMenuMode();
      return 0;
    // Synthetic and direct mouse moves pass no queue: any message of the
    // loop looks whether the pointer has moved.
    default: return MoveTo(MouseTarget());
  }
}

void MenuSelected(WPARAM wParam, LPARAM lParam) {
  const UINT flags = HIWORD(wParam);
  if (flags == 0xFFFF && lParam == 0) {
    if (!gKeepOpen) gToolBar->EndMenuMode();
    return;
  }
  gKeepOpen = false;
  const WORD id = LOWORD(wParam);
  if (flags & MF_POPUP) {
    TMenuItem* parent = MenuItemOfHandle(reinterpret_cast<HMENU>(lParam));
    gLastItem = parent && id < parent->Count() ? parent->Items(id) : nullptr;
  } else if (TMenuItem* root = TempRoot()) {
    gLastItem = root->Find([id, root](TMenuItem* i) { return i != root && i->Command() == id; });
  }
}

LRESULT SelectProc(int code, WPARAM wParam, LPARAM lParam) {
  const auto* s = reinterpret_cast<const CWPSTRUCT*>(lParam);
  const HHOOK self = gSelectHook;
  if (code == HC_ACTION && gToolBar && s->message == WM_MENUSELECT) MenuSelected(s->wParam, s->lParam);
  // Mouse moves reach the open menu's window directly, past the menu loop's queue.
  if (code == HC_ACTION && gToolBar && s->message == WM_MOUSEMOVE) MoveTo(MouseTarget());
  return CallNextHookEx(self, code, wParam, lParam);
}

bool IsRoutedKey(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

LRESULT GetMessageProc(int code, WPARAM wParam, LPARAM lParam) {
  auto* m = reinterpret_cast<MSG*>(lParam);
  const HHOOK self = gGetMessageHook;
  if (code == HC_ACTION && gKeyToolBar) {
    if (m->message == CM_DEACTIVATE) {
      gKeyToolBar->EndMenuMode();
    } else if (m->message == WM_COMMAND) {
      UnhookMenuBarKeys();
    } else if (!gMsgFilterHook && IsRoutedKey(m->message) && gKeyToolBar->HandleAllocated()) {
      m->hwnd = gKeyToolBar->Handle();
    }
  }
  return CallNextHookEx(self, code, wParam, lParam);
}

}  // namespace

void HookMenuBarPopup(TVadCustomToolBar* toolBar, int buttonIndex) {
  UnhookMenuBarPopup();
  gButtonIndex = buttonIndex;
  gToolBar = toolBar;
  gKeepOpen = false;
  POINT c{0, 0};
  GetCursorPos(c);
  gLastMousePos = Point(c.x, c.y);
  gMsgFilterHook = SetWindowsHookEx(WH_MSGFILTER, MsgFilterProc, nullptr, 0);
  gSelectHook = SetWindowsHookEx(WH_CALLWNDPROC, SelectProc, nullptr, 0);
}

void UnhookMenuBarPopup() {
  if (gMsgFilterHook) UnhookWindowsHookEx(gMsgFilterHook);
  if (gSelectHook) UnhookWindowsHookEx(gSelectHook);
  gMsgFilterHook = gSelectHook = nullptr;
  gLastItem = nullptr;
  gToolBar = nullptr;
  gFirstKeyPosted = false;
  gButtonIndex = -1;
}

bool MenuBarPopupHooked() { return gMsgFilterHook != nullptr; }

bool MenuBarKeepOpen() { return gKeepOpen; }

void HookMenuBarKeys(TVadCustomToolBar* toolBar) {
  UnhookMenuBarKeys();
  gKeyToolBar = toolBar;
  gGetMessageHook = SetWindowsHookEx(WH_GETMESSAGE, GetMessageProc, nullptr, 0);
}

void UnhookMenuBarKeys() {
  if (gGetMessageHook) UnhookWindowsHookEx(gGetMessageHook);
  gGetMessageHook = nullptr;
  gKeyToolBar = nullptr;
}

TVadCustomToolBar* MenuBarKeyToolBar() { return gKeyToolBar; }

void ForgetMenuBarToolBar(TVadCustomToolBar* toolBar) {
  if (gToolBar == toolBar) UnhookMenuBarPopup();
  if (gKeyToolBar == toolBar) UnhookMenuBarKeys();
}

}  // namespace vad_toolbar
