#pragma once
// Private: the popup windows of an open menu.
#include "platform/vcl/Menus.h"

// Shows root's sub-items at a screen point and runs a nested loop until the
// menu closes; the chosen item, nullptr when the menu was cancelled.
TMenuItem* RunMenu(TMenu& menu, TMenuItem& root, TPoint at, TPopupAlignment alignment);
// The look of an item that draws itself the default way.
void DrawMenuItem(TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected);
