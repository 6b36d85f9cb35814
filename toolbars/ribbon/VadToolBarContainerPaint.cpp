/*
 * Paints the container as a see-through panel with an optional caption and frame. Paint first lets
 * the parent draw the background onto the container's canvas and then puts the frame on top. Line
 * colour and 3D effect come from the toolbar's styler or from the container's own fields.
 */
#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/ribbon/VadPagerPaintInternal.h"
#include "toolbars/ribbon/VadToolBarContainer.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TColor TVadToolBarContainer::EffectiveLineColor() const {
  TCustomVadToolBarStyler* S = FVadToolBar ? FVadToolBar->CurrentToolBarStyler() : nullptr;
  // The styler wins only if ParentStyler is set and the toolbar has a styler; otherwise the
  // container's own value counts.
  return FParentStyler && S ? S->ContainerAppearance()->LineColor() : FLineColor;
}

bool TVadToolBarContainer::EffectiveLine3D() const {
  TCustomVadToolBarStyler* S = FVadToolBar ? FVadToolBar->CurrentToolBarStyler() : nullptr;
  return FParentStyler && S ? S->ContainerAppearance()->Line3D() : FLine3D;
}

void TVadToolBarContainer::Paint() {
  TCustomControl::Paint();
  PaintParentBackground();
  PaintFrame();
}

// The container is see-through: the parent paints itself, and what lies
// behind the container, onto the container's canvas.
void TVadToolBarContainer::PaintParentBackground() {
  TWinControl* P = Parent();
  if (!P) return;
  HDC DC = Canvas()->Handle();
  const int Saved = SaveDC(DC);
  // Shifts the parent's coordinates: for a container at 40, 10 the parent's point 40, 10 lands on
  // 0, 0. RestoreDC must undo this before the frame is drawn in the container's own coordinates.
  OffsetWindowOrgEx(DC, Left(), Top(), nullptr);
  P->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  P->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  RestoreDC(DC, Saved);
}

void TVadToolBarContainer::PaintFrame() {
  const TColor LineColor = EffectiveLineColor();
  // clNone turns off the caption and the 3D lines too, not just the frame.
  if (LineColor == clNone) return;
  TCanvas& C = *Canvas();
  const TRect R = ClientRect();
  const int M = FMargin;
  const int Y = R.Top + M + 2;
  C.Brush()->SetStyle(bsClear);
  // The top line's segments: one line without caption, two around it with one.
  int GapLeft = R.Right - M;
  int GapRight = R.Right - M;
  if (!FCaption.empty()) {
    C.Font()->SetColor(clBlack);
    C.TextOut(R.Left + 10, R.Top, FCaption);
    GapLeft = R.Left + 9;
    // With a client width of 200, FMargin 0 and a caption 50 wide, the top line runs from 0 to 9
    // and from 61 to 200.
    GapRight = R.Left + (R.Left + 10 + C.TextWidth(FCaption)) + 1;
  }
  auto TopLine = [&](TColor Color, int At) {
    PenLine(&C, Color, R.Left, At, GapLeft, At);
    if (GapRight < R.Right - M) PenLine(&C, Color, GapRight, At, R.Right - M, At);
  };
  TopLine(LineColor, Y);
  PenLine(&C, LineColor, R.Left, Y, R.Left, R.Bottom - M);
  // Both calls continue from the current pen position, so nothing may move the pen after the left
  // line.
  C.LineTo(R.Right - M, R.Bottom - M);
  C.LineTo(R.Right - M, Y);
  if (!EffectiveLine3D()) return;
  const TColor White = TColor(0xFFFFFF);
  TopLine(White, Y + 1);
  PenLine(&C, White, R.Left + 1, Y + 1, R.Left + 1, R.Bottom - M);
  PenLine(&C, White, R.Left + 1, R.Bottom - M + 1, R.Right - M + 1, R.Bottom - M + 1);
  PenLine(&C, White, R.Right - M + 1, R.Bottom - M + 1, R.Right - M + 1, Y);
}

}  // namespace vad_toolbar
