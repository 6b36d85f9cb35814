#pragma once
// Joins the pager's links to the ribbon's pieces (VadPagerWiring.cpp).
namespace vad_toolbar {

class TVadToolBarPager;
void WireRibbonPieces(TVadToolBarPager& Pager);

}  // namespace vad_toolbar
