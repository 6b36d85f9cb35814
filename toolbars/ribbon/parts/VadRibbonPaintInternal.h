#pragma once
// Private: small drawing helpers the ribbon's painting units share.
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "toolbarbase/VadToolBarAppearance.h"
#include "toolbars/painting/VadToolBarPaint.h"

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
inline void PaintGradientBackground(TCanvas* canvas, const TGradientBackground& back, const TRect& r) {
  if (IsSet(back.Color()) && IsSet(back.ColorTo())) {
    DrawGradient(canvas, back.Color(), back.ColorTo(), back.Steps(), r, back.Direction() == gdHorizontal);
  } else if (IsSet(back.Color())) {
    canvas->Brush()->SetColor(back.Color());
    canvas->Pen()->SetColor(back.Color());
    canvas->Rectangle(r);
  }
}

}  // namespace vad_toolbar
