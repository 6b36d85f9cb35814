#pragma once
// The popup windows of the owner-drawn menus. The first item drawn in a
// window subclasses it: a region cuts the outer pixel and the measured strip
// at the right away, the window moves over the cut, and every item drawn
// frames it again in the styler's border and background colours.
#include "platform/vcl/menus/Menus.h"

namespace vad_toolbar {

// Takes no background erase; a window being hidden, closed or destroyed gives up its region.
LRESULT PopupWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// Ancestors of the item less one: 0 for a bar item or a popup menu's top item.
int ItemDepth(const TMenuItem& item);
// Whether the item's sub-menu window lies right of the window of its parent item.
bool SubMenuOpensRight(const TMenuItem& item);
void DrawPopupFrame(TMenuItem& item, TCanvas& canvas);

}  // namespace vad_toolbar
