// Menu-bar mode's keyboard menu: entered with Alt or F10 (or Alt and an access
// key), it keeps a hot button that the arrow keys move, drops its menu with
// Enter or Down, and ends with Escape, Alt, a lost capture or a deactivation.
#include "platform/rtl/ScopeExit.h"
#include "platform/vcl/controls/VirtualKeyCodes.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/win/FrameMessages.h"
#include "platform/win/MessageLoop.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"
#include "toolbars/toolbar/VadToolBarMenuBar.h"

namespace vad_toolbar {

// Menu mode is a message loop of its own: RunMenuLoop enters it through BeginMenuMode, which takes
// the mouse capture and hooks the keyboard, and pumps messages until EndMenuMode clears
// FInMenuLoop. MenuBarMessage receives the keys meanwhile and passes them on to move the hot
// button, drop its menu or leave. FCaptureChangeCancels decides whether a lost capture ends the
// mode; it is off while a popup opens.
bool TVadCustomToolBar::RunMenuLoop(TVadCustomToolBarButton* Button) {
  // A loop is already running: it serves the new button through a posted click instead of nesting
  // a second loop.
  if (FData->FInMenuLoop) {
    if (!Button) return false;
    ClickMenuButton(Button, false);
    return true;
  }
  BeginMenuMode(Button);
  {
    // Releases capture and hook on every way out, exceptions included.
    TScopeExit endMenuMode([this] { EndMenuMode(); });
    if (FData->FMenu) {
      FData->FInMenuLoop = true;
      while (FData->FInMenuLoop && !Application->Terminated()) Application->HandleMessage();
    }
  }
  return FData->FMenuResult;
}

void TVadCustomToolBar::BeginMenuMode(TVadCustomToolBarButton* Button) {
  FData->FMenuResult = false;
  SetMouseCapture(true);
  FData->FMenuFocused = true;
  HookMenuBarKeys(this);
  if (Button) {
    SetHotIndex(MenuButtonIndex(Button));
    Button->DoDropDown();
  } else {
    SetHotIndex(0);
    // Only without a drop, as a popup takes the capture itself and would end the mode at once.
    FData->FCaptureChangeCancels = true;
  }
}

void TVadCustomToolBar::EndMenuMode() {
  if (FData->FInMenuLoop || FData->FMenuFocused) {
    // The key hook is shared by the program, so it is removed only if it still names this toolbar.
    if (MenuBarKeyToolBar() == this) UnhookMenuBarKeys();
    if (MouseCapture()) SetMouseCapture(false);
    FData->FMenuFocused = false;
  }
  FData->FInMenuLoop = false;
  FData->FCaptureChangeCancels = false;
  SetHotIndex(-1);
}

// A move by mouse synthesises no press: the platform would hand it to the
// toolbar as well once the open popup has closed, dropping the menu twice.
void TVadCustomToolBar::ClickMenuButton(TVadCustomToolBarButton* Button, bool /*ByMouse*/) {
  FData->FCaptureChangeCancels = false;
  const TPoint P = Button->BoundsRect().TopLeft();
  // Keeps MenuClosed from posting a release for the button whose popup is being left.
  FData->FLastMenuButton = nullptr;
  Button->SetInternalClick(true);
  if (Button->MenuItem() && Button->MenuItem()->Count() > 0) {
    // Posted, so that the open popup can close before the press drops the next menu.
    PostMessage(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(P.X, P.Y));
    return;
  }
  // One pixel outside the button's bounds, so neither press nor release lands on it; the timer
  // makes it hot afterwards.
  const TPoint Q = IsHorizontalToolBar() ? Point(P.X, P.Y - 1) : Point(P.X - 1, P.Y);
  PostMessage(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Q.X, Q.Y));
  PostMessage(Handle(), WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(Q.X, Q.Y));
  FData->FNextMenuHotButton = Button;
  Button->SetInternalClick(false);
  if (!FData->FMenuItemTimer) {
    FData->FMenuItemTimer = new TTimer(this);
    FData->FMenuItemTimer->SetEnabled(false);
    // Timer messages come after posted ones, so the tick follows the press and release above.
    FData->FMenuItemTimer->SetInterval(1);
    FData->FMenuItemTimer->OnTimer = [this](TPersistent*) { MenuItemTimerTick(); };
  }
  FData->FMenuItemTimer->SetEnabled(true);
}

void TVadCustomToolBar::MenuItemTimerTick() {
  // One shot: switched off first, because the menu loop below may pump messages for a long time.
  FData->FMenuItemTimer->SetEnabled(false);
  TVadCustomToolBarButton* Next = FData->FNextMenuHotButton;
  if (!Next) return;
  FData->FNextMenuHotButton = nullptr;
  // Returns at once if the loop is already running.
  RunMenuLoop(nullptr);
  SetHotButton(Next);
}

void TVadCustomToolBar::MenuBarKeyDown(WORD Key) {
  const int Count = MenuButtonIndex(nullptr);
  // With no hot button this equals Count. Of 5 buttons, Left then goes to 4 and Right to 0, the
  // same places as wrapping round from 0 and from 4.
  const int Hot = MenuButtonIndex(FData->FHotButton);
  switch (Key) {
    case VK_RETURN:
    case VK_DOWN:
      if (FData->FHotButton) FData->FHotButton->DoDropDown();
      break;
    case VK_ESCAPE: EndMenuMode(); break;
    case VK_LEFT: SetHotIndex(Hot - 1 < 0 ? Count - 1 : Hot - 1); break;
    case VK_RIGHT: SetHotIndex(Hot + 1 >= Count ? 0 : Hot + 1); break;
    default: break;
  }
}

// WM_SYSCOMMAND's keyboard menu: Alt or F10 alone, or Alt and an access key.
bool TVadCustomToolBar::SysKeyMenu(TMessage& Message) {
  if (FData->FInMenuLoop || !Enabled() || !Showing() || !FData->FMenu) return false;
  // The system uses the low four bits of the command itself, so they are masked off.
  if ((Message.WParam & 0xFFF0) != SC_KEYMENU) return false;
  const auto Key = static_cast<WORD>(Message.LParam);
  // Alt with space or hyphen is left to the window menus, and a held mouse capture blocks the
  // menu.
  if (Key == 32 || Key == 45 || GetCapture()) return false;
  if (Key == 0) {
    RunMenuLoop(nullptr);
  } else {
    TVadCustomToolBarButton* B = FindAccelButton(Key);
    if (!B) return false;
    RunMenuLoop(B);
  }
  Message.Result = 1;
  return true;
}

bool TVadCustomToolBar::MenuBarMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SYSCOMMAND: return SysKeyMenu(Message);
    case WM_GETDLGCODE:
      // 1 asks the dialog handling to leave the arrow keys to the toolbar.
      Message.Result = FData->FInMenuLoop || OnRibbonPage() || InCompactWindow() ? 1 : 0;
      return true;
    case WM_MENUBARPOPUPCLOSED:
      MenuClosed(Message.WParam);
      return true;
    case WM_KEYDOWN:
      if (!FData->FInMenuLoop) return false;
      MenuBarKeyDown(static_cast<WORD>(Message.WParam));
      // The other keys have been acted on too, but only Down is reported as handled.
      return Message.WParam == VK_DOWN;
    case WM_SYSKEYUP:
      if (!FData->FInMenuLoop || Message.WParam != VK_MENU) return false;
      EndMenuMode();
      return true;
    case WM_CHAR:
      if (!FData->FInMenuLoop || ComponentState().Contains(csDesigning)) return false;
      // The bit says that Alt is held, so a plain letter works as an access key during menu mode.
      if (Perform(CM_DIALOGCHAR, Message.WParam, static_cast<LPARAM>(0x20000000)) == 0) return false;
      Message.Result = 1;
      return true;
    case CM_DIALOGCHAR: {
      const bool Alt = (Message.LParam & 0x20000000) != 0 || (GetKeyState(VK_MENU) & 0x8000) != 0;
      // Only a menu bar answers access keys: a plain toolbar's buttons have none.
      if (!FData->FMenu || !Enabled() || !Showing() || !Alt) return false;
      TVadCustomToolBarButton* B = FindAccelButton(static_cast<WORD>(Message.WParam));
      if (!B) return false;
      // A button with no menu behind it is clicked instead of dropped.
      if (B->MenuItem() || B->DropDownMenu()) B->DoDropDown();
      else B->Click();
      Message.Result = 1;
      return true;
    }
    default: return false;
  }
}

void TVadCustomToolBar::MenuBarAfterMessage(TMessage& Message) {
  if (Message.Msg == WM_CAPTURECHANGED && FData->FCaptureChangeCancels) EndMenuMode();
}

}  // namespace vad_toolbar
