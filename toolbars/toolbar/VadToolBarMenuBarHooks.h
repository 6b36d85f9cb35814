#pragma once
// Menu-bar mode's thread hooks that drive the keyboard menu and the open
// popups (one set per program: the menu mode runs on one thread at a time).
#include "platform/win/Hooks.h"

namespace vad_toolbar {

class TVadCustomToolBar;

// The message-filter hook while a popup of `toolBar`'s button is open.
void HookMenuBarPopup(TVadCustomToolBar* toolBar, int buttonIndex);
void UnhookMenuBarPopup();
bool MenuBarPopupHooked();
// Escape or a move to another menu button: menu mode outlives the popup.
bool MenuBarKeepOpen();
// The get-message hook routing the keyboard to `toolBar` during menu mode.
void HookMenuBarKeys(TVadCustomToolBar* toolBar);
void UnhookMenuBarKeys();
TVadCustomToolBar* MenuBarKeyToolBar();
// A toolbar going away takes the hooks that name it with it.
void ForgetMenuBarToolBar(TVadCustomToolBar* toolBar);

// The message that tells a toolbar its popup has closed.
constexpr UINT WM_MENUBARPOPUPCLOSED = 0x1400;

}  // namespace vad_toolbar
