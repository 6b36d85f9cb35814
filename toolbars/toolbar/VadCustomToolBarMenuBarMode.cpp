// Menu-bar mode's keyboard menu: entered with Alt or F10 (or Alt and an access
// key), it keeps a hot button that the arrow keys move, drops its menu with
// Enter or Down, and ends with Escape, Alt, a lost capture or a deactivation.
#include "platform/rtl/Guard.h"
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
#include "toolbars/toolbar/VadToolBarMenuBarHooks.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

// Serves messages itself until EndMenuMode clears FInMenuLoop or the application terminates, so a
// first call returns only after menu mode has ended. A call made while the loop runs starts no
// second one: with a button it posts that button's click and returns true, without one it returns
// false.
bool TVadCustomToolBar::RunMenuLoop(TVadCustomToolBarButton* button) {
  if (FData->FInMenuLoop) {
    if (!button) return false;
    ClickMenuButton(button, false);
    return true;
  }
  // The loop serves handlers that may free the toolbar: it ends then, and nothing of it is touched.
  const TGuard<TVadCustomToolBar> self(this);
  BeginMenuMode(button);
  {
    // Runs on every way out of the block, also when there is no menu and so no loop. After an
    // Escape the mode has already ended, and this second EndMenuMode merely resets the hot index
    // and the flags.
    const TScopeExit endMenuMode([this, &self] {
      if (self) EndMenuMode();
    });
    if (!self) return false;
    if (FData->FMenu) {
      FData->FInMenuLoop = true;
      while (self && FData->FInMenuLoop && !Application->Terminated()) Serve([] { Application->HandleMessage(); });
    }
  }
  return self && FData->FMenuResult;
}

void TVadCustomToolBar::BeginMenuMode(TVadCustomToolBarButton* button) {
  FData->FMenuResult = false;
  SetMouseCapture(true);
  FData->FMenuFocused = true;
  HookMenuBarKeys(this);
  if (button) {
    SetHotIndex(MenuButtonIndex(button));
    button->DoDropDown();
  } else {
    SetHotIndex(0);
    // Without a drop, a lost capture must end the mode from the start. DropDownButtonMenu clears
    // this flag instead, so that its popup may take the capture, and MenuClosed sets it again
    // afterwards.
    FData->FCaptureChangeCancels = true;
  }
}

void TVadCustomToolBar::EndMenuMode() {
  if (FData->FInMenuLoop || FData->FMenuFocused) {
    if (MenuBarKeyToolBar() == this) UnhookMenuBarKeys();
    // Releasing the capture sends WM_CAPTURECHANGED, which can re-enter this method through
    // MenuBarAfterMessage while FCaptureChangeCancels is still set.
    if (MouseCapture()) SetMouseCapture(false);
    FData->FMenuFocused = false;
  }
  FData->FInMenuLoop = false;
  FData->FCaptureChangeCancels = false;
  SetHotIndex(-1);
}

namespace {

void MenuItemTimerTick(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  // Makes the timer one-shot: RunMenuLoop below may serve messages for a long time, and a timer
  // left running would keep ticking inside it.
  f.FMenuItemTimer->SetEnabled(false);
  TVadCustomToolBarButton* next = f.FNextMenuHotButton;
  if (!next) return;
  f.FNextMenuHotButton = nullptr;
  const TGuard<TVadCustomToolBarButton> hot(next);
  // With the loop already running this returns at once and the button just becomes hot; otherwise
  // the whole menu mode is served first, which is why the button is guarded.
  toolBar.RunMenuLoop(nullptr);
  if (hot) toolBar.SetHotButton(next);
}

void MenuBarKeyDown(TVadCustomToolBar& toolBar, TToolBarFields& f, WORD key) {
  const int count = toolBar.MenuButtonIndex(nullptr);
  // With no hot button both indexes come from null and are equal: for 5 buttons hot is 5, so Left
  // goes to 4 and Right to 0. From button 0, Left also wraps to 4.
  const int hot = toolBar.MenuButtonIndex(f.FHotButton);
  switch (key) {
    case VK_RETURN:
    case VK_DOWN:
      if (f.FHotButton) f.FHotButton->DoDropDown();
      break;
    case VK_ESCAPE: toolBar.EndMenuMode(); break;
    case VK_LEFT: toolBar.SetHotIndex(hot - 1 < 0 ? count - 1 : hot - 1); break;
    case VK_RIGHT: toolBar.SetHotIndex(hot + 1 >= count ? 0 : hot + 1); break;
    default: break;
  }
}

// WM_SYSCOMMAND's keyboard menu: Alt or F10 alone, or Alt and an access key.
bool SysKeyMenu(TVadCustomToolBar& toolBar, TToolBarFields& f, TMessage& message) {
  if (f.FInMenuLoop || !toolBar.Enabled() || !toolBar.Showing() || !f.FMenu) return false;
  if ((message.WParam & 0xFFF0) != SC_KEYMENU) return false;
  const auto key = static_cast<WORD>(message.LParam);
  // Alt with space (32) or hyphen (45) belongs to the platform's window menus, and a mouse capture
  // in progress is not interrupted.
  if (key == 32 || key == 45 || GetCapture()) return false;
  if (key == 0) {
    toolBar.RunMenuLoop(nullptr);
  } else {
    TVadCustomToolBarButton* b = toolBar.FindAccelButton(key);
    if (!b) return false;
    toolBar.RunMenuLoop(b);
  }
  message.Result = 1;
  return true;
}

}  // namespace

// A move by mouse synthesises no press: the platform would hand it to the
// toolbar as well once the open popup has closed, dropping the menu twice.
void TVadCustomToolBar::ClickMenuButton(TVadCustomToolBarButton* button, bool /*byMouse*/) {
  FData->FCaptureChangeCancels = false;
  const TPoint p = button->BoundsRect().TopLeft();
  FData->FLastMenuButton = nullptr;
  button->SetInternalClick(true);
  if (button->MenuItem() && button->MenuItem()->Count() > 0) {
    PostMessage(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
    return;
  }
  // One pixel outside the button, above it on a horizontal toolbar and left of it on a vertical
  // one: a button at 40,2 gives 40,1 or 39,2.
  const TPoint q = IsHorizontalToolBar() ? Point(p.X, p.Y - 1) : Point(p.X - 1, p.Y);
  PostMessage(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(q.X, q.Y));
  PostMessage(Handle(), WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(q.X, q.Y));
  FData->FNextMenuHotButton = button;
  button->SetInternalClick(false);
  if (!FData->FMenuItemTimer) {
    FData->FMenuItemTimer = new TTimer(this);
    FData->FMenuItemTimer->SetEnabled(false);
    FData->FMenuItemTimer->SetInterval(1);
    FData->FMenuItemTimer->OnTimer = [this](TPersistent*) { MenuItemTimerTick(*this, *FData); };
  }
  // Timer messages come after posted ones, so the press and release above are handled before the
  // tick makes the button hot.
  FData->FMenuItemTimer->SetEnabled(true);
}

bool MenuBarMessage(TVadCustomToolBar& toolBar, TToolBarFields& f, TMessage& message) {
  switch (message.Msg) {
    case WM_SYSCOMMAND: return SysKeyMenu(toolBar, f, message);
    case WM_GETDLGCODE:
      message.Result = f.FInMenuLoop || toolBar.OnRibbonPage() || toolBar.InCompactWindow() ? 1 : 0;
      return true;
    case WM_MENUBARPOPUPCLOSED: MenuClosed(toolBar, f, message.WParam); return true;
    case WM_KEYDOWN:
      if (!f.FInMenuLoop) return false;
      MenuBarKeyDown(toolBar, f, static_cast<WORD>(message.WParam));
      // Down alone is reported as handled; the other keys return false even when they have been
      // acted on above.
      return message.WParam == VK_DOWN;
    case WM_SYSKEYUP:
      if (!f.FInMenuLoop || message.WParam != VK_MENU) return false;
      toolBar.EndMenuMode();
      return true;
    case WM_CHAR:
      if (!f.FInMenuLoop || toolBar.ComponentState().Contains(csDesigning)) return false;
      // Sets the Alt bit that the CM_DIALOGCHAR case below tests, so that inside the loop a plain
      // letter works as an access key without Alt held.
      if (toolBar.Perform(CM_DIALOGCHAR, message.WParam, static_cast<LPARAM>(0x20000000)) == 0) return false;
      message.Result = 1;
      return true;
    case CM_DIALOGCHAR: {
      const bool alt = (message.LParam & 0x20000000) != 0 || (GetKeyState(VK_MENU) & 0x8000) != 0;
      // Only a menu bar answers access keys: a plain toolbar's buttons have none.
      if (!f.FMenu || !toolBar.Enabled() || !toolBar.Showing() || !alt) return false;
      TVadCustomToolBarButton* b = toolBar.FindAccelButton(static_cast<WORD>(message.WParam));
      if (!b) return false;
      if (b->MenuItem() || b->DropDownMenu()) b->DoDropDown();
      else b->Click();
      message.Result = 1;
      return true;
    }
    default: return false;
  }
}

void MenuBarAfterMessage(TVadCustomToolBar& toolBar, TToolBarFields& f, TMessage& message) {
  if (message.Msg == WM_CAPTURECHANGED && f.FCaptureChangeCancels) toolBar.EndMenuMode();
}

}  // namespace vad_toolbar
