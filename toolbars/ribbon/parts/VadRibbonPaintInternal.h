#pragma once
// Private: small drawing helpers the pager's painting units share.
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "toolbarbase/VadToolBarAppearance.h"

namespace vad_toolbar {

inline bool IsSet(TColor color) { return color != clNone; }

// A one-pixel line from (`x1`, `y1`) to (`x2`, `y2`), the end point left out as GDI does.
inline void PenLine(TCanvas* canvas, TColor color, int x1, int y1, int x2, int y2) {
  canvas->Pen()->SetColor(color);
  canvas->Pen()->SetWidth(1);
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
}

// A gradient background record over `r`: banded when both colours are set,
// plain (filled and outlined) with only the first.
void PaintGradientBackground(TCanvas* canvas, const TGradientBackground& back, const TRect& r);

}  // namespace vad_toolbar
