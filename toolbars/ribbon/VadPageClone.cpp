// A ribbon page lends its toolbars to a clone page shown in the minimised
// ribbon's popup and takes them back; neither page's toolbar list reacts to
// the moves.
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TVadPage* TVadPage::CreateClone(TWinControl* Window) {
  if (!Window || !FVadToolBarPager) return nullptr;
  FreeClone();
  FOldAutoPosition = FAutoPosition;
  FAutoPosition = false;
  auto* Clone = new TVadPage(Window);
  Clone->SetParent(Window);
  Clone->FIsClone = true;
  Clone->FSelfClone = this;
  FSelfClone = Clone;
  Clone->FVadToolBarPager = FVadToolBarPager;
  Clone->FAutoPosition = false;
  Clone->FCaption = FCaption;
  Clone->FWideCaption = FWideCaption;
  Clone->Font()->Assign(*Font());
  Clone->SetShowHint(ShowHint());
  Clone->OnMouseDown = OnMouseDown;
  Clone->OnMouseMove = OnMouseMove;
  Clone->OnMouseUp = OnMouseUp;
  const TVadToolBarPager& P = *FVadToolBarPager;
  const int CaptionHeight = P.Caption()->Visible() ? P.Caption()->Height() : 0;
  Clone->SetBounds(0, 0, Width(),
                   P.ExpandedHeight() - CaptionHeight - P.TabSettings()->Height() - P.PageInset() - 1);
  Clone->FCloning = FCloning = true;
  for (int I = 0; I < VadToolBarCount(); ++I) {
    Clone->FVadToolBars->Add(VadToolBars(I));
    VadToolBars(I)->SetParent(Clone);
  }
  Clone->FCloning = FCloning = false;
  Clone->FAutoPosition = true;
  Clone->UpdateToolBarPositions();
  return Clone;
}

void TVadPage::FreeClone() {
  if (!FSelfClone || FIsClone) return;
  TVadPage* Clone = FSelfClone;
  TakeToolBarsBack();
  delete Clone;
}

void TVadPage::TakeToolBarsBack() {
  TVadPage* Clone = FSelfClone;
  Clone->FCloning = FCloning = true;
  for (int I = 0; I < VadToolBarCount(); ++I) VadToolBars(I)->SetParent(this);
  Clone->FCloning = FCloning = false;
  Clone->FSelfClone = nullptr;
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
