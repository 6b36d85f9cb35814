#pragma once
// What the ribbon pager's units share inside toolbars/ribbon.
#include "toolbars/base/VadToolBar.h"

namespace vad_toolbar {

// The ribbon library's behaviour of every pager; installed with the page list.
TPagerBehaviour& RibbonPagerBehaviour();

// A small bitmap's canvas that measures tab and group captions.
TCanvas* MeasuringCanvas();

}  // namespace vad_toolbar
