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
#include "toolbars/toolbar/VadToolBarMenuBar.h"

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

// The next (Step 1) or previous (-1) visible, enabled button after the open
// one, wrapping around; none when the search comes back to it.
TVadCustomToolBarButton* Neighbour(int Step) {
  const int Count = gToolBar->MenuButtonIndex(nullptr);
  if (Count <= 1 || gButtonIndex < 0) return nullptr;
  const int N = (gButtonIndex + Step + Count) % Count;
  for (int I = 0; I < gToolBar->ToolBarControlCount(); ++I) {
    auto* B = dynamic_cast<TVadCustomToolBarButton*>(gToolBar->GetToolBarControls(I));
    if (B && gToolBar->MenuButtonIndex(B) == N) return B;
  }
  return nullptr;
}

TControl* KeyTarget(WORD Key) {
  const bool Rtl = gLastItem && gLastItem->GetParentMenu() && gLastItem->GetParentMenu()->IsRightToLeft();
  const WORD Next = Rtl ? VK_LEFT : VK_RIGHT;
  const bool TopLevel = !gLastItem || gLastItem->Parent() == TempRoot();
  if (Key == Next && (!gLastItem || gLastItem->Count() == 0)) return Neighbour(Rtl ? -1 : 1);
  if (Key == (Rtl ? VK_RIGHT : VK_LEFT) && TopLevel) return Neighbour(Rtl ? 1 : -1);
  return nullptr;
}

// Left or Escape in a sub-menu closes it; the platform tells of no new
// selection then, so the item whose sub-menu it was is the last one again.
void ClosingSubMenu(WORD Key) {
  const bool Rtl = gLastItem && gLastItem->GetParentMenu() && gLastItem->GetParentMenu()->IsRightToLeft();
  if (Key != VK_ESCAPE && Key != (Rtl ? VK_RIGHT : VK_LEFT)) return;
  if (gLastItem && gLastItem->Parent() != TempRoot()) gLastItem = gLastItem->Parent();
}

TControl* MouseTarget() {

  POINT C{0, 0};
  GetCursorPos(C);
  const TPoint P = Point(C.x, C.y);
  if (P == gLastMousePos) return nullptr;
  gLastMousePos = P;
  const TPoint Local = gToolBar->ScreenToClient(P);
  if (!PtInRect(gToolBar->ClientRect(), Local)) return nullptr;
  return gToolBar->ControlAtPos(Local, false);
}

// The open popup closes and the target's menu opens after it.
LRESULT MoveTo(TControl* Target) {
  auto* B = dynamic_cast<TVadToolBarMenuButton*>(Target);
  if (!B || gToolBar->MenuButtonIndex(B) == gButtonIndex || !B->Parent() || !B->Parent()->HandleAllocated()) return 0;
  gKeepOpen = true;
  gToolBar->SetCaptureChangeCancels(false);
  gToolBar->ClickMenuButton(B, false);
  EndMenu();
  return 1;
}

LRESULT MsgFilterProc(int Code, WPARAM WParam, LPARAM LParam) {
  auto* M = reinterpret_cast<MSG*>(LParam);
  // Left and Right change places in a right-to-left menu.
  if (gLastItem && gLastItem->GetParentMenu() && gLastItem->GetParentMenu()->IsRightToLeft()) {
    if (M->wParam == VK_LEFT) M->wParam = VK_RIGHT;
    else if (M->wParam == VK_RIGHT) M->wParam = VK_LEFT;
  }
  const LRESULT Next = CallNextHookEx(gMsgFilterHook, Code, WParam, LParam);
  if (Next || Code != MSGF_MENU || !gToolBar) return Next;
  if (!gFirstKeyPosted) {
    gFirstKeyPosted = true;
    PostMessage(M->hwnd, WM_KEYDOWN, VK_DOWN, 0);
  }
  switch (M->message) {
    case WM_KEYDOWN:
      if (M->wParam == VK_RETURN) gToolBar->SetMenuResult(true);
      if (M->wParam == VK_ESCAPE) gKeepOpen = true;
      if (TControl* Target = KeyTarget(static_cast<WORD>(M->wParam))) return MoveTo(Target);
      ClosingSubMenu(static_cast<WORD>(M->wParam));
      return 0;
    case WM_SYSKEYDOWN:
      if (M->wParam == VK_MENU) gToolBar->EndMenuMode();
      return 0;
    // Synthetic and direct mouse moves pass no queue: any message of the
    // loop looks whether the pointer has moved.
    default: return MoveTo(MouseTarget());
  }
}

void MenuSelected(WPARAM WParam, LPARAM LParam) {
  const UINT Flags = HIWORD(WParam);
  if (Flags == 0xFFFF && LParam == 0) {
    if (!gKeepOpen) gToolBar->EndMenuMode();
    return;
  }
  gKeepOpen = false;
  const WORD Id = LOWORD(WParam);
  if (Flags & MF_POPUP) {
    TMenuItem* Parent = MenuItemOfHandle(reinterpret_cast<HMENU>(LParam));
    gLastItem = Parent && Id < Parent->Count() ? Parent->Items(Id) : nullptr;
  } else if (TMenuItem* Root = TempRoot()) {
    gLastItem = Root->Find([Id, Root](TMenuItem* I) { return I != Root && I->Command() == Id; });
  }
}

LRESULT SelectProc(int Code, WPARAM WParam, LPARAM LParam) {
  const auto* S = reinterpret_cast<const CWPSTRUCT*>(LParam);
  const HHOOK Self = gSelectHook;
  if (Code == HC_ACTION && gToolBar && S->message == WM_MENUSELECT) MenuSelected(S->wParam, S->lParam);
  // Mouse moves reach the open menu's window directly, past the menu loop's queue.
  if (Code == HC_ACTION && gToolBar && S->message == WM_MOUSEMOVE) MoveTo(MouseTarget());
  return CallNextHookEx(Self, Code, WParam, LParam);
}

bool IsRoutedKey(UINT Msg) {
  return Msg == WM_KEYDOWN || Msg == WM_KEYUP || Msg == WM_CHAR || Msg == WM_SYSKEYDOWN || Msg == WM_SYSKEYUP;
}

LRESULT GetMessageProc(int Code, WPARAM WParam, LPARAM LParam) {
  auto* M = reinterpret_cast<MSG*>(LParam);
  const HHOOK Self = gGetMessageHook;
  if (Code == HC_ACTION && gKeyToolBar) {
    if (M->message == CM_DEACTIVATE) {
      gKeyToolBar->EndMenuMode();
    } else if (M->message == WM_COMMAND) {
      UnhookMenuBarKeys();
    } else if (!gMsgFilterHook && IsRoutedKey(M->message) && gKeyToolBar->HandleAllocated()) {
      M->hwnd = gKeyToolBar->Handle();
    }
  }
  return CallNextHookEx(Self, Code, WParam, LParam);
}

}  // namespace

void HookMenuBarPopup(TVadCustomToolBar* ToolBar, int ButtonIndex) {
  UnhookMenuBarPopup();
  gButtonIndex = ButtonIndex;
  gToolBar = ToolBar;
  gKeepOpen = false;
  POINT C{0, 0};
  GetCursorPos(C);
  gLastMousePos = Point(C.x, C.y);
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

void HookMenuBarKeys(TVadCustomToolBar* ToolBar) {
  UnhookMenuBarKeys();
  gKeyToolBar = ToolBar;
  gGetMessageHook = SetWindowsHookEx(WH_GETMESSAGE, GetMessageProc, nullptr, 0);
}

void UnhookMenuBarKeys() {
  if (gGetMessageHook) UnhookWindowsHookEx(gGetMessageHook);
  gGetMessageHook = nullptr;
  gKeyToolBar = nullptr;
}

TVadCustomToolBar* MenuBarKeyToolBar() { return gKeyToolBar; }

void ForgetMenuBarToolBar(TVadCustomToolBar* ToolBar) {
  if (gToolBar == ToolBar) UnhookMenuBarPopup();
  if (gKeyToolBar == ToolBar) UnhookMenuBarKeys();
}

}  // namespace vad_toolbar
