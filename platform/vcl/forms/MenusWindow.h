#pragma once
// The popup windows of an open menu: forms, one per level, which the menus run through the
// support TApplication's constructor installs.
class TCustomForm;

// Gives the menus their popup windows and the screen's menu font.
void InstallMenuWindows();
// The popup window of the innermost open menu level; nullptr when no menu is open.
TCustomForm* ActiveMenuWindow();
