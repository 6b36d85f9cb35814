// A ribbon page lends its toolbars to a clone page shown in the minimised
// ribbon's popup and takes them back; neither page's toolbar list reacts to
// the moves.
#include "toolbars/ribbon/pager/VadPage.h"
#include "toolbars/ribbon/pager/VadToolBarPager.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TVadPage* TVadPage::CreateClone(TWinControl* window) {
  if (!window || !FVadToolBarPager) return nullptr;
  FreeClone();
  FOldAutoPosition = FAutoPosition;
  FAutoPosition = false;
  auto* clone = new TVadPage(window);
  clone->SetParent(window);
  clone->FIsClone = true;
  clone->FSelfClone = this;
  FSelfClone = clone;
  clone->FVadToolBarPager = FVadToolBarPager;
  clone->FAutoPosition = false;
  clone->FCaption = FCaption;
  clone->FWideCaption = FWideCaption;
  clone->Font()->Assign(*Font());
  clone->SetShowHint(ShowHint());
  clone->OnMouseDown = OnMouseDown;
  clone->OnMouseMove = OnMouseMove;
  clone->OnMouseUp = OnMouseUp;
  const TVadToolBarPager& p = *FVadToolBarPager;
  const int captionHeight = p.Caption()->Visible() ? p.Caption()->Height() : 0;
  clone->SetBounds(0, 0, Width(), p.ExpandedHeight() - captionHeight - p.TabSettings()->Height() - p.PageInset() - 1);
  clone->FCloning = FCloning = true;
  for (int i = 0; i < VadToolBarCount(); ++i) {
    clone->FVadToolBars->Add(VadToolBars(i));
    VadToolBars(i)->SetParent(clone);
  }
  clone->FCloning = FCloning = false;
  clone->FAutoPosition = true;
  clone->UpdateToolBarPositions();
  return clone;
}

void TVadPage::FreeClone() {
  if (!FSelfClone || FIsClone) return;
  TVadPage* clone = FSelfClone;
  TakeToolBarsBack();
  delete clone;
}

void TVadPage::TakeToolBarsBack() {
  TVadPage* clone = FSelfClone;
  clone->FCloning = FCloning = true;
  for (int i = 0; i < VadToolBarCount(); ++i) VadToolBars(i)->SetParent(this);
  clone->FCloning = FCloning = false;
  clone->FSelfClone = nullptr;
  FSelfClone = nullptr;
  FAutoPosition = FOldAutoPosition;
  if (ComponentState().Contains(csDestroying)) return;
  // Narrowed by one and back, the page lays its toolbars out again.
  SetBounds(Left(), Top(), Width() - 1, Height());
  SetBounds(Left(), Top(), Width() + 1, Height());
}

// A clone freed by its window first gives the toolbars back.
void TVadPage::ReleaseClone() {
  if (!FSelfClone) return;
  if (FIsClone) FSelfClone->TakeToolBarsBack();
  else FreeClone();
}

}  // namespace vad_toolbar
