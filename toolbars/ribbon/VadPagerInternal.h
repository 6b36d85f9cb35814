#pragma once
// What the ribbon pager's units share inside toolbars/ribbon.
#include "toolbars/base/VadToolBar.h"
#include "toolbars/glow/GlowButtonTypes.h"

namespace vad_toolbar {

// The ribbon library's behaviour of every pager; installed with the page list.
TPagerBehaviour& RibbonPagerBehaviour();

// A small bitmap's canvas that measures tab and group captions.
TCanvas* MeasuringCanvas();

// ---- tab glow (VadPagerTabGlow.cpp) ----
// Starts (or turns) the glow of a page's tab, as the pager's mouse handling
// does on hover (+20, gsHover), on leaving (-20, gsHover) and on a click (+20,
// gsPush); no new glow while tones are in force or the glow interval is 0.
void StartTabGlow(TVadToolBarPager& Pager, int PageIndex, int TimeInc, TGlowState State);

}  // namespace vad_toolbar
