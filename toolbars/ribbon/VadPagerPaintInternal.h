#pragma once
// Small drawing helpers the pager's painting units share.
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "toolbarbase/VadToolBarAppearance.h"

namespace vad_toolbar {

inline bool IsSet(TColor Color) { return Color != clNone; }

// A one-pixel line from (X1, Y1) to (X2, Y2), the end point left out as GDI does.
inline void PenLine(TCanvas* Canvas, TColor Color, int X1, int Y1, int X2, int Y2) {
  Canvas->Pen()->SetColor(Color);
  Canvas->Pen()->SetWidth(1);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

// A gradient background record over R: banded when both colours are set,
// plain (filled and outlined) with only the first.
void PaintGradientBackground(TCanvas* Canvas, const TGradientBackground& Back, const TRect& R);

}  // namespace vad_toolbar
