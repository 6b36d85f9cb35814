// The toolbar's image lists and what changing them does to its thickness.
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

void TVadCustomToolBar::AdjustControlSizes() {
  const bool Saved = FInternalControlPositioning;
  FInternalControlPositioning = true;
  for (int I = 0; I < ControlCount(); ++I)
    if (auto* C = dynamic_cast<TVadCustomToolBarControl*>(Controls(I))) C->AdjustSize();
  FInternalControlPositioning = Saved;
}

void TVadCustomToolBar::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  const bool Floating = FToolBarState == tsFloating && !ComponentState().Contains(csLoading);
  if (TCustomImageList* Old = FImages) {
    Old->RemoveFreeNotification(this);
    const int HeightChange = Value ? Value->Height() - Old->Height() : -Old->Height();
    if (IsHorizontalToolBar()) SetHeight(Height() + HeightChange);
    else SetWidth(Width() + (Value ? Value->Width() - Old->Width() : -Old->Width()));
    if (Floating) FSizeAtDock += HeightChange;
  }
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  AdjustControlSizes();
  PositionControls(true);
  UpdateImagesShade();
  if (Floating) {
    FSizeAtDock = GetSizeAtDock(true);
    PositionControls(true);
  }
  Invalidate();
}

void TVadCustomToolBar::SetDisabledImages(TCustomImageList* Value) {
  if (Value == FDisabledImages) return;
  if (FDisabledImages) FDisabledImages->RemoveFreeNotification(this);
  FDisabledImages = Value;
  if (FDisabledImages) FDisabledImages->FreeNotification(this);
  AdjustControlSizes();
  Invalidate();
}

}  // namespace vad_toolbar
