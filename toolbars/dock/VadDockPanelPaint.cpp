// The dock panel's background: painted into a kept bitmap (the docked
// toolbars copy their corners from it) and then onto the panel.
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/painting/VadToolBarPaint.h"

namespace vad_toolbar {

void TVadDockPanel::PaintBackground(TCanvas& C) {
  const TRect R = ClientRect();
  const TGradientBackground& Dock = *FCurrentToolBarStyler->DockColor();
  if (Dock.ColorTo() == clNone) {
    C.Pen()->SetColor(Dock.Color());
    C.Brush()->SetColor(Dock.Color());
    C.Rectangle(R);
  } else {
    DrawGradient(&C, Dock.Color(), Dock.ColorTo(), Dock.Steps(), R, Dock.Direction() == gdHorizontal);
  }
  TBitmap* Picture = FCurrentToolBarStyler->BackGround();
  if (!Picture || Picture->Empty() || Picture->Width() <= 0 || Picture->Height() <= 0) return;
  switch (FCurrentToolBarStyler->BackGroundDisplay()) {
    case bdTile:
      for (int Y = 1; Y < Height() - 2; Y += Picture->Height())
        for (int X = 1; X < Width() - 2; X += Picture->Width()) C.Draw(X, Y, Picture);
      break;
    case bdCenter:
      C.Draw((Width() - Picture->Width()) / 2, (Height() - Picture->Height()) / 2, Picture);
      break;
    case bdStretch:
      C.StretchDraw(Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2), Picture);
      break;
  }
}

void TVadDockPanel::Paint() {
  Inherited::Paint();
  FMyImage->SetSize(Width(), Height());
  PaintBackground(*FMyImage->Canvas());
  Canvas()->Draw(0, 0, FMyImage.get());
}

}  // namespace vad_toolbar
