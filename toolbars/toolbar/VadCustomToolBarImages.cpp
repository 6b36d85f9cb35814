// The toolbar's image lists and what changing them does to its thickness.
#include "toolbars/buttons/VadToolBarControl.h"
#include "toolbars/toolbar/VadCustomToolBar.h"
#include "toolbars/toolbar/VadCustomToolBarPrivate.h"

namespace vad_toolbar {

void TVadCustomToolBar::AdjustControlSizes() {
  const bool Saved = FData->FInternalControlPositioning;
  FData->FInternalControlPositioning = true;
  for (int I = 0; I < ControlCount(); ++I)
    if (auto* C = dynamic_cast<TVadCustomToolBarControl*>(Controls(I))) C->AdjustSize();
  FData->FInternalControlPositioning = Saved;
}

void TVadCustomToolBar::SetImages(TCustomImageList* Value) {
  if (Value == FData->FImages) return;
  const bool Floating = FData->FToolBarState == tsFloating && !ComponentState().Contains(csLoading);
  if (TCustomImageList* Old = FData->FImages) {
    Old->RemoveFreeNotification(this);
    const int HeightChange = Value ? Value->Height() - Old->Height() : -Old->Height();
    if (IsHorizontalToolBar()) SetHeight(Height() + HeightChange);
    else SetWidth(Width() + (Value ? Value->Width() - Old->Width() : -Old->Width()));
    if (Floating) FData->FSizeAtDock += HeightChange;
  }
  FData->FImages = Value;
  if (FData->FImages) FData->FImages->FreeNotification(this);
  AdjustControlSizes();
  PositionControls(true);
  UpdateImagesShade();
  if (Floating) {
    FData->FSizeAtDock = GetSizeAtDock(true);
    PositionControls(true);
  }
  Invalidate();
}

void TVadCustomToolBar::SetDisabledImages(TCustomImageList* Value) {
  if (Value == FData->FDisabledImages) return;
  if (FData->FDisabledImages) FData->FDisabledImages->RemoveFreeNotification(this);
  FData->FDisabledImages = Value;
  if (FData->FDisabledImages) FData->FDisabledImages->FreeNotification(this);
  AdjustControlSizes();
  Invalidate();
}

}  // namespace vad_toolbar
