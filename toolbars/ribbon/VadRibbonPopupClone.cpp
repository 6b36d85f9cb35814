// A page lends its toolbars to a clone in the minimised ribbon's popup and
// takes them back when the popup goes; the page's own list never changes.
#include "toolbars/ribbon/VadPage.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

// Searches in list order and returns null when the page has no toolbar, or no visible one if only
// those count.
TVadToolBar* TVadPage::FirstToolBar(bool VisibleOnly) const {
  for (int I = 0; I < VadToolBarCount(); ++I)
    if (!VisibleOnly || VadToolBars(I)->Visible()) return VadToolBars(I);
  return nullptr;
}

TVadPage* TVadPage::CreateClone(TWinControl* Window) {
  if (!Window || !FVadToolBarPager) return nullptr;
  // An earlier clone must go before the next line saves FAutoPosition: FreeClone restores the
  // page's own value, otherwise the false set for that clone would be saved.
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
  Clone->SetFont(Font());
  Clone->SetShowHint(ShowHint());
  Clone->OnMouseDown = OnMouseDown;
  Clone->OnMouseMove = OnMouseMove;
  Clone->OnMouseUp = OnMouseUp;
  const TVadToolBarPager& P = *FVadToolBarPager;
  // A hidden caption takes no height. With an expanded height of 150, caption 28, tabs 24 and
  // inset 2, the clone is 95 high.
  const int CaptionHeight = P.Caption()->Visible() ? P.Caption()->Height() : 0;
  Clone->SetBounds(0, 0, Width(),
                   P.ExpandedHeight() - CaptionHeight - P.TabSettings()->Height() - P.PageInset() - 1);
  Clone->FCloning = FCloning = true;
  for (int I = 0; I < VadToolBarCount(); ++I) {
    Clone->FVadToolBars->Add(VadToolBars(I));
    VadToolBars(I)->SetParent(Clone);
  }
  Clone->FCloning = FCloning = false;
  // Automatic positioning starts once all toolbars have arrived, so they are laid out in one pass.
  Clone->FAutoPosition = true;
  Clone->UpdateToolBarPositions();
  return Clone;
}

// Needs an existing clone, as FSelfClone is used untested; FreeClone checks it first.
void TVadPage::TakeBackToolBars() {
  TVadPage* Clone = FSelfClone;
  FSelfClone = nullptr;
  Clone->FSelfClone = nullptr;
  Clone->FCloning = FCloning = true;
  // Only toolbars still on the clone return; one given another parent meanwhile stays there.
  for (int I = 0; I < VadToolBarCount(); ++I)
    if (VadToolBars(I)->Parent() == Clone) VadToolBars(I)->SetParent(this);
  Clone->FCloning = FCloning = false;
  FAutoPosition = FOldAutoPosition;
}

void TVadPage::FreeClone() {
  TVadPage* Clone = FSelfClone;
  if (!Clone) return;
  // The toolbars must leave first, since deleting a window control also destroys its child
  // controls.
  TakeBackToolBars();
  delete Clone;
  const int W = Width();
  // Setting an unchanged width would have no effect, so the detour by 1 px forces a real resize.
  SetWidth(W - 1);
  SetWidth(W);
  UpdateToolBarPositions();
}

}  // namespace vad_toolbar
