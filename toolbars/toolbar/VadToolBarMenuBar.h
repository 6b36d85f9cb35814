#pragma once
// Menu-bar mode: the host the menu buttons a toolbar makes for its menu ask,
// and the thread hooks that drive the keyboard menu and the open popups
// (one set per program: the menu mode runs on one thread at a time).
#include "platform/win/Hooks.h"
#include "toolbars/toolbar/VadToolBarButtonToolBarHost.h"

namespace vad_toolbar {

class TVadCustomToolBar;
class TVadCustomToolBarButton;

// The toolbar's answers about its menus for the buttons it made.
class TMenuBarButtonHost : public TToolBarAsButtonHost {
 public:
  explicit TMenuBarButtonHost(TVadCustomToolBar* toolBar) : TToolBarAsButtonHost(toolBar), FBar(toolBar) {}
  void HotChanged(TControl* button, bool hot) override;
  bool MenuLoopFocused() const override;
  bool HasMenu() const override;
  bool MenuDropped() const override;
  bool DropDownButtonMenu(TControl* button) override;

 private:
  TVadCustomToolBar* FBar;
};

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
