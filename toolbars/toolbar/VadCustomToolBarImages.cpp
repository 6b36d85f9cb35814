// The toolbar's image lists and what changing them does to its thickness.
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

namespace {

// Swaps the toolbar's image lists and carries the size difference into the toolbar and its
// controls. Both setters move the free notification from the old list to the new one, then let
// each toolbar control size itself again. Only the main list also changes the thickness and the
// layout.
void AdjustControlSizes(TVadCustomToolBar& toolBar, TToolBarFields& f) {
  const bool saved = f.FInternalControlPositioning;
  // With the flag set, AlignControls neither lays the toolbar out again nor calls ControlMoved for
  // each control that changes size. The old value is put back because a caller may already be
  // positioning.
  f.FInternalControlPositioning = true;
  for (int i = 0; i < toolBar.ControlCount(); ++i)
    if (auto* c = dynamic_cast<TVadCustomToolBarControl*>(toolBar.Controls(i))) c->AdjustSize();
  f.FInternalControlPositioning = saved;
}

}  // namespace

void TVadCustomToolBar::SetImages(TCustomImageList* value) {
  if (value == FData->FImages) return;
  const bool floating = FData->FToolBarState == tsFloating && !ComponentState().Contains(csLoading);
  if (TCustomImageList* old = FData->FImages) {
    old->RemoveFreeNotification(this);
    // Going from 16 to 24 pixels high gives +8; removing a 16-pixel list gives -16. A first list
    // changes nothing here.
    const int heightChange = value ? value->Height() - old->Height() : -old->Height();
    if (IsHorizontalToolBar()) SetHeight(Height() + heightChange);
    else SetWidth(Width() + (value ? value->Width() - old->Width() : -old->Width()));
    if (floating) FData->FSizeAtDock += heightChange;
  }
  FData->FImages = value;
  if (FData->FImages) FData->FImages->FreeNotification(this);
  AdjustControlSizes(*this, *FData);
  PositionControls(true);
  UpdateImagesShade();
  if (floating) {
    FData->FSizeAtDock = GetSizeAtDock(true);
    PositionControls(true);
  }
  Invalidate();
}

void TVadCustomToolBar::SetDisabledImages(TCustomImageList* value) {
  if (value == FData->FDisabledImages) return;
  if (FData->FDisabledImages) FData->FDisabledImages->RemoveFreeNotification(this);
  FData->FDisabledImages = value;
  if (FData->FDisabledImages) FData->FDisabledImages->FreeNotification(this);
  AdjustControlSizes(*this, *FData);
  Invalidate();
}

}  // namespace vad_toolbar
