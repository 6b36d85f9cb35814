// Where the toolbar places its controls and the size it gives itself.
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

void TVadCustomToolBar::PositionControls(bool /*DoUpdateSize*/) {
  if (ComponentState().Contains(csLoading) || !FVTBControls) return;
  FInternalControlPositioning = true;
  int X = 9;
  for (int I = 0; I < FVTBControls->Count(); ++I) {
    auto* C = static_cast<TControl*>(FVTBControls->Get(I));
    if (!C->Visible()) continue;
    C->SetBounds(X, 2, C->Width(), C->Height());
    X += C->Width();
  }
  FInternalControlPositioning = false;
}

}  // namespace vad_toolbar
