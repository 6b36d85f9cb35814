/*
 * Draws the container on its own canvas: first the parent's picture, then the etched frame with
 * its caption on top, so the order in Paint matters. The frame's colour and 3D flag are worked out
 * at each paint, from the linked toolbar's styler or from the container's own fields. A colour of
 * clNone leaves out the caption as well as the frame.
 */
#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/ribbon/parts/VadRibbonPaintInternal.h"
#include "toolbars/ribbon/parts/VadToolBarContainer.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

TColor TVadToolBarContainer::EffectiveLineColor() const {
  TCustomVadToolBarStyler* s = FVadToolBar ? FVadToolBar->CurrentToolBarStyler() : nullptr;
  // The container's own colour also serves while no toolbar is linked or the toolbar has no
  // styler.
  return FParentStyler && s ? s->ContainerAppearance()->LineColor() : FLineColor;
}

bool TVadToolBarContainer::EffectiveLine3D() const {
  TCustomVadToolBarStyler* s = FVadToolBar ? FVadToolBar->CurrentToolBarStyler() : nullptr;
  return FParentStyler && s ? s->ContainerAppearance()->Line3D() : FLine3D;
}

void TVadToolBarContainer::Paint() {
  TCustomControl::Paint();
  PaintParentBackground();
  PaintFrame();
}

// The container is see-through: the parent paints itself, and what lies
// behind the container, onto the container's canvas.
void TVadToolBarContainer::PaintParentBackground() {
  TWinControl* p = Parent();
  if (!p) return;
  HDC dc = Canvas()->Handle();
  const int saved = SaveDC(dc);
  // Shifts the origin so that the parent's point (Left, Top) lands on the container's (0, 0).
  // RestoreDC takes this back before the frame is drawn.
  OffsetWindowOrgEx(dc, Left(), Top(), nullptr);
  p->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  p->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  RestoreDC(dc, saved);
}

void TVadToolBarContainer::PaintFrame() {
  const TColor lineColor = EffectiveLineColor();
  if (lineColor == clNone) return;
  TCanvas& c = *Canvas();
  const TRect r = ClientRect();
  const int m = FMargin;
  const int y = r.Top + m + 2;
  c.Brush()->SetStyle(bsClear);
  // The top line's segments: one line without caption, two around it with one.
  int gapLeft = r.Right - m;
  int gapRight = r.Right - m;
  if (!FCaption.empty()) {
    c.Font()->SetColor(clBlack);
    c.TextOut(r.Left + 10, r.Top, FCaption);
    gapLeft = r.Left + 9;
    // The client area starts at 0, so a caption 40 pixels wide leaves a gap from 9 to 51.
    gapRight = r.Left + (r.Left + 10 + c.TextWidth(FCaption)) + 1;
  }
  auto topLine = [&](TColor color, int at) {
    PenLine(&c, color, r.Left, at, gapLeft, at);
    if (gapRight < r.Right - m) PenLine(&c, color, gapRight, at, r.Right - m, at);
  };
  topLine(lineColor, y);
  PenLine(&c, lineColor, r.Left, y, r.Left, r.Bottom - m);
  // Goes on from where PenLine left the pen, so no other drawing may come in between.
  c.LineTo(r.Right - m, r.Bottom - m);
  c.LineTo(r.Right - m, y);
  if (!EffectiveLine3D()) return;
  const TColor white = TColor(0xFFFFFF);
  // The white lines lie one pixel further in or out than the coloured ones. The margin of 2 leaves
  // room for them: at 100 by 50 they reach x 99 and y 49.
  topLine(white, y + 1);
  PenLine(&c, white, r.Left + 1, y + 1, r.Left + 1, r.Bottom - m);
  PenLine(&c, white, r.Left + 1, r.Bottom - m + 1, r.Right - m + 1, r.Bottom - m + 1);
  PenLine(&c, white, r.Right - m + 1, r.Bottom - m + 1, r.Right - m + 1, y);
}

}  // namespace vad_toolbar
