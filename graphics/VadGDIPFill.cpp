// FillGradientArea: the one fill dispatcher of the fill painters.
#include <memory>

#include "graphics/VadGDIP.h"
#include "graphics/VadGDIPPicture.h"

namespace {

// Paints a rectangle or a path as one TAreaFillParams describes, first the fill and then the
// border. FillGradientArea is the entry; FillArea picks the painter by GradientType, and FillShape
// or DrawBorder chooses between path and rectangle by the FillPath flag. Brushes and pens are
// locals that last for one call, so nothing is kept between fills.
ARGB ColorFrom(const TAreaFillParams& p) { return ColorToARGB(p.OpacityFrom, p.ColorFrom); }
ARGB ColorTo(const TAreaFillParams& p) { return ColorToARGB(p.OpacityTo, p.ColorTo); }

void FillShape(const TAreaFillParams& p, TGPBrush* brush) {
  if (p.FillPath) {
    p.Graphics->FillPath(brush, p.Path);
  } else {
    p.Graphics->FillRectangle(brush, p.R);
  }
}

// Gradients span one pixel more on every side so their end colours reach the edges.
TGPRectF GradientRect(const TGPRectF& r) { return BuildRectF(r.X - 1, r.Y - 1, r.Width + 2, r.Height + 2); }

// The default stands for the backward diagonal; FillArea sends only the four linear types here.
LinearGradientMode ModeOf(TVadGradientType type) {
  switch (type) {
    case gtVertical: return LinearGradientModeVertical;
    case gtHorizontal: return LinearGradientModeHorizontal;
    case gtForwardDiagonal: return LinearGradientModeForwardDiagonal;
    default: return LinearGradientModeBackwardDiagonal;
  }
}

void FillLinear(const TAreaFillParams& p) {
  // For R at 10, 20 sized 100 by 50, the gradient runs over 9, 19 sized 102 by 52, while the shape
  // itself is still R.
  TGPLinearGradientBrush brush(GradientRect(p.R), ColorFrom(p), ColorTo(p), ModeOf(p.GradientType));
  brush.SetGammaCorrection(1);
  FillShape(p, &brush);
  // Painted after the gradient, so the top row of R, one unit high, shows the start colour.
  if (p.Mirror) {
    TGPSolidBrush edge(ColorFrom(p));
    p.Graphics->FillRectangle(&edge, BuildRectF(p.R.X, p.R.Y, p.R.Width, 1.0f));
  }
}

void FillAngled(const TAreaFillParams& p) {
  TGPLinearGradientBrush brush(GradientRect(p.R), ColorFrom(p), ColorTo(p), static_cast<float>(p.Angle), 1);
  brush.SetGammaCorrection(1);
  FillShape(p, &brush);
}

void FillTexture(const TAreaFillParams& p) {
  // Without a picture the fill is skipped, but FillGradientArea still goes on to the border.
  if (p.Picture == nullptr) return;
  if (p.FillPath) {
    p.Picture->FillPath(p.Graphics, p.Path);
  } else {
    p.Picture->FillRect(p.Graphics, p.R);
  }
}

void FillArea(const TAreaFillParams& p) {
  switch (p.GradientType) {
    case gtSolid: {
      // A solid fill uses only the From colour and opacity; the To pair has no effect.
      TGPSolidBrush brush(ColorFrom(p));
      FillShape(p, &brush);
      break;
    }
    case gtVertical:
    case gtHorizontal:
    case gtForwardDiagonal:
    case gtBackwardDiagonal: FillLinear(p); break;
    case gtAngle: FillAngled(p); break;
    case gtHatch: {
      TGPHatchBrush brush(p.HatchStyle, ColorFrom(p), ColorTo(p));
      FillShape(p, &brush);
      break;
    }
    case gtTexture: FillTexture(p); break;
    // These types paint no fill, so a border is all that can appear.
    case gtRadial:
    case gtPath:
    case gtNone: break;
  }
}

void DrawBorder(const TAreaFillParams& p) {
  // The border shares the opacity of the start colour, so an OpacityFrom of 0 gives the pen alpha
  // 0 too.
  TGPPen pen(ColorToARGB(p.OpacityFrom, p.BorderColor), static_cast<float>(p.BorderWidth));
  pen.SetDashStyle(p.BorderStyle);
  if (p.FillPath) {
    p.Graphics->DrawPath(&pen, p.Path);
  } else {
    p.Graphics->DrawRectangle(&pen, p.R);
  }
}

}  // namespace

void FillGradientArea(const TAreaFillParams& p) {
  if (p.Graphics == nullptr) return;
  FillArea(p);
  // Drawn last so the fill can't cover it; clNoneColor means no border.
  if (p.BorderColor != clNoneColor) DrawBorder(p);
}
