// FillGradientArea: the one fill dispatcher of the fill painters.
#include <memory>

#include "graphics/VadGDIP.h"
#include "graphics/VadGDIPPicture.h"

namespace {

ARGB ColorFrom(const TAreaFillParams& P) { return ColorToARGB(P.OpacityFrom, P.ColorFrom); }
ARGB ColorTo(const TAreaFillParams& P) { return ColorToARGB(P.OpacityTo, P.ColorTo); }

void FillShape(const TAreaFillParams& P, TGPBrush* brush) {
  if (P.FillPath) {
    P.Graphics->FillPath(brush, P.Path);
  } else {
    P.Graphics->FillRectangle(brush, P.R);
  }
}

// Gradients span one pixel more on every side so their end colours reach the edges.
TGPRectF GradientRect(const TGPRectF& R) { return BuildRectF(R.X - 1, R.Y - 1, R.Width + 2, R.Height + 2); }

LinearGradientMode ModeOf(TVadGradientType type) {
  switch (type) {
    case gtVertical: return LinearGradientModeVertical;
    case gtHorizontal: return LinearGradientModeHorizontal;
    case gtForwardDiagonal: return LinearGradientModeForwardDiagonal;
    default: return LinearGradientModeBackwardDiagonal;
  }
}

void FillLinear(const TAreaFillParams& P) {
  TGPLinearGradientBrush brush(GradientRect(P.R), ColorFrom(P), ColorTo(P), ModeOf(P.GradientType));
  brush.SetGammaCorrection(1);
  FillShape(P, &brush);
  if (P.Mirror) {
    TGPSolidBrush edge(ColorFrom(P));
    P.Graphics->FillRectangle(&edge, BuildRectF(P.R.X, P.R.Y, P.R.Width, 1.0f));
  }
}

void FillAngled(const TAreaFillParams& P) {
  TGPLinearGradientBrush brush(GradientRect(P.R), ColorFrom(P), ColorTo(P), static_cast<float>(P.Angle), 1);
  brush.SetGammaCorrection(1);
  FillShape(P, &brush);
}

void FillTexture(const TAreaFillParams& P) {
  if (P.Picture == nullptr) return;
  if (P.FillPath) {
    P.Picture->FillPath(P.Graphics, P.Path);
  } else {
    P.Picture->FillRect(P.Graphics, P.R);
  }
}

void FillArea(const TAreaFillParams& P) {
  switch (P.GradientType) {
    case gtSolid: {
      TGPSolidBrush brush(ColorFrom(P));
      FillShape(P, &brush);
      break;
    }
    case gtVertical:
    case gtHorizontal:
    case gtForwardDiagonal:
    case gtBackwardDiagonal: FillLinear(P); break;
    case gtAngle: FillAngled(P); break;
    case gtHatch: {
      TGPHatchBrush brush(P.HatchStyle, ColorFrom(P), ColorTo(P));
      FillShape(P, &brush);
      break;
    }
    case gtTexture: FillTexture(P); break;
    case gtRadial:
    case gtPath:
    case gtNone: break;
  }
}

void DrawBorder(const TAreaFillParams& P) {
  TGPPen pen(ColorToARGB(P.OpacityFrom, P.BorderColor), static_cast<float>(P.BorderWidth));
  pen.SetDashStyle(P.BorderStyle);
  if (P.FillPath) {
    P.Graphics->DrawPath(&pen, P.Path);
  } else {
    P.Graphics->DrawRectangle(&pen, P.R);
  }
}

}  // namespace

void FillGradientArea(const TAreaFillParams& P) {
  if (P.Graphics == nullptr) return;
  FillArea(P);
  if (P.BorderColor != clNoneColor) DrawBorder(P);
}
