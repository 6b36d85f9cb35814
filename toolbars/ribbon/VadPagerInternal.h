#pragma once
// What the ribbon pager's units share inside toolbars/ribbon.
#include "toolbars/base/VadToolBar.h"

namespace vad_toolbar {

// The ribbon library's behaviour of every pager; installed with the page list.
TPagerBehaviour& RibbonPagerBehaviour();

// A small bitmap's canvas that measures tab and group captions.
TCanvas* MeasuringCanvas();

// ---- colour tones ----
// The application button among the pager's children (found by its class name), or nil.
TControl* FindAppButton(const TVadToolBarPager& Pager);

}  // namespace vad_toolbar
