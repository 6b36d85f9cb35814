#pragma once
// Joins the pager's links to the ribbon's pieces (VadPagerWiring.cpp).
namespace vad_toolbar {

class TVadToolBarPager;
void WireRibbonPieces(TVadToolBarPager& pager);

}  // namespace vad_toolbar
