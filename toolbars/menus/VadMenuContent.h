#pragma once
// An item's face: its highlight, check box or picture, sub-menu arrow,
// caption with notes and short cut.
#include "toolbars/menus/VadMenuIntf.h"

namespace vad_toolbar {

void DrawMenuItemContent(TMenuItem& item, IVadMenu& menu, TCanvas& canvas, TOwnerDrawState state, const TRect& r,
                         bool bar);
// Draws `text` in `rect`, or with DT_CALCRECT in `format` measures it into `rect`.
void DrawMenuItemText(TMenuItem& item, IVadMenu& menu, TCanvas& canvas, const String& text, UINT format,
                      TOwnerDrawState state, TRect& rect, bool bar);

}  // namespace vad_toolbar
