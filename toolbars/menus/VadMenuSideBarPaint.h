#pragma once
// The side bar down a popup's edge and the background pictures of the menus.
#include "toolbars/menus/VadMenuIntf.h"

namespace vad_toolbar {

// Whether the item's popup shows the styler's side bar (by its VisibleIn).
bool ShowSideBar(const TMenuItem& item);
bool IsFirstVisibleItem(const TMenuItem& item);
// The side bar over the whole popup (`bounds`), with its caption, border and splitter.
void DrawSideBar(TCanvas& canvas, const TCustomVadMenuStyler& s, const TRect& bounds);
// The record's picture laid out in `r` less its margins, over its gradient unless the picture covers it all.
void DrawMenuBackground(TCanvas& canvas, const TRect& r, menus::TBackground& back, bool transparent);

}  // namespace vad_toolbar
