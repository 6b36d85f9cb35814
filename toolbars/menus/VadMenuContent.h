#pragma once
// An item's face: its highlight, check box or picture, sub-menu arrow,
// caption with notes and short cut.
#include "toolbars/menus/VadMenuIntf.h"

namespace vad_toolbar {

void DrawMenuItemContent(TMenuItem& Item, IVadMenu& Menu, TCanvas& Canvas, TOwnerDrawState State, const TRect& R,
                         bool Bar);
// Draws Text in Rect, or with DT_CALCRECT in Format measures it into Rect.
void DrawMenuItemText(TMenuItem& Item, IVadMenu& Menu, TCanvas& Canvas, const String& Text, UINT Format,
                      TOwnerDrawState State, TRect& Rect, bool Bar);

}  // namespace vad_toolbar
