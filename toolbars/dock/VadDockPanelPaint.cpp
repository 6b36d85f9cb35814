// The dock panel's background: painted into a kept bitmap (the docked
// toolbars copy their corners from it) and then onto the panel.
#include "toolbars/dock/VadDockPanel.h"
#include "toolbars/painting/VadToolBarPaint.h"

namespace vad_toolbar {

void TVadDockPanel::PaintBackground(TCanvas& c) {
  const TRect r = ClientRect();
  // A dock colour without a second colour is a plain fill. Pen and brush get the same colour so
  // the rectangle shows no frame.
  const TGradientBackground& dock = *FCurrentToolBarStyler->DockColor();
  if (dock.ColorTo() == clNone) {
    c.Pen()->SetColor(dock.Color());
    c.Brush()->SetColor(dock.Color());
    c.Rectangle(r);
  } else {
    DrawGradient(&c, dock.Color(), dock.ColorTo(), dock.Steps(), r, dock.Direction() == gdHorizontal);
  }
  TBitmap* picture = FCurrentToolBarStyler->BackGround();
  // The size test also protects the tiling below: a picture of zero width or height would never
  // advance its loop.
  if (!picture || picture->Empty() || picture->Width() <= 0 || picture->Height() <= 0) return;
  switch (FCurrentToolBarStyler->BackGroundDisplay()) {
    case bdTile:
      // Tiles start one pixel in and the last may run past the far edge: with height 30 and a
      // 16-pixel picture they start at 1 and 17.
      for (int y = 1; y < Height() - 2; y += picture->Height())
        for (int x = 1; x < Width() - 2; x += picture->Width()) c.Draw(x, y, picture);
      break;
    case bdCenter: c.Draw((Width() - picture->Width()) / 2, (Height() - picture->Height()) / 2, picture); break;
    case bdStretch: c.StretchDraw(Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2), picture); break;
  }
}

void TVadDockPanel::Paint() {
  Inherited::Paint();
  // The bitmap is resized before painting because PaintBackground measures the panel, not the
  // canvas it is given.
  FMyImage->SetSize(Width(), Height());
  PaintBackground(*FMyImage->Canvas());
  Canvas()->Draw(0, 0, FMyImage.get());
}

}  // namespace vad_toolbar
