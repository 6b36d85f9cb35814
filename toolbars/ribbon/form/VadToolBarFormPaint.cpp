// What the ribbon-style window paints itself without composition: its thin
// border in the styler's form border colour (rounded before Vista), in
// single-border mode or under tones a frame around the whole window, and
// under tones the size grip.
#include <cmath>

#include "graphics/VadStyleIF.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/form/VadToolBarForm.h"
#include "toolbars/ribbon/form/VadToolBarFormFrame.h"

namespace vad_toolbar {

namespace {

constexpr TColor kNoPagerBorder = TColor(0x808080);

bool MaximizedState(const TVadToolBarForm& form) { return form.WindowState() == wsMaximized; }

}  // namespace

void TRibbonFormFrame::Paint(TVadToolBarForm& f) {
  if (!f.SubclassAsRibbon()) return;
  TVadToolBarPager* pager = f.Pager();
  const TColor border = pager && pager->CurrentStyler() ? pager->CurrentStyler()->FormBorderColor() : kNoPagerBorder;
  TCanvas& c = *f.Canvas();
  c.Brush()->SetStyle(bsClear);
  c.Pen()->SetColor(border);
  c.Pen()->SetWidth(1);
  if (f.BorderStyle() != bsNone) PaintFrame(f);
  if (f.IsSingleBorderMode() || (f.FItones && !f.Designing())) PaintSingleBorder(f, f.FItones ? f.FBorderClr : border);
  c.Brush()->SetStyle(bsSolid);
  if (f.FItones && f.FSizeGrip && !f.Designing() && !MaximizedState(f)) PaintSizeGrip(f);
}

// Squares of 2 x 2 px on a 3 px pitch: rows of 4, 3, 2 and 1 up from the bottom-right corner.
void TRibbonFormFrame::PaintSizeGrip(TVadToolBarForm& f) {
  TCanvas& c = *f.Canvas();
  const TRect client = f.ClientRect();
  c.Brush()->SetColor(f.FSizeGripColor);
  for (int row = 0; row < 4; ++row) {
    const int bottom = client.Bottom - 3 - 3 * row;
    for (int i = 0; i < 4 - row; ++i) {
      const int right = client.Right - 3 - 3 * i;
      c.FillRect(TRect(right - 2, bottom - 2, right, bottom));
    }
  }
}

void TRibbonFormFrame::PaintFrame(TVadToolBarForm& f) {
  TCanvas& c = *f.Canvas();
  const int w = f.Width(), h = f.Height(), bw = f.BorderWidth();
  if (MaximizedState(f)) {
    if (!FillsWorkArea(f)) return;
    if (IsVistaOrLater()) c.Rectangle(0, 0, w - 6, h - 6);
    else c.Rectangle(0, 0, w - 2 * bw - 7, h - 2 * bw - 7);
    return;
  }
  if (!IsVistaOrLater()) c.RoundRect(0, 0, w - 2 * bw - 7, h - 2 * bw - 7, 8, 8);
}

void TRibbonFormFrame::PaintSingleBorder(TVadToolBarForm& f, TColor border) {
  TCanvas& c = *f.Canvas();
  const int w = f.Width(), h = f.Height();
  c.Pen()->SetColor(border);
  if (f.ThickBorder() && !MaximizedState(f)) {
    const int t = static_cast<int>(std::nearbyint(ToolBarDPI().Factor * 4));
    c.Pen()->SetWidth(t);
    c.Rectangle(t / 2, t / 2, w - t / 2 + 1, h - t / 2 + 1);
  } else if (f.FItones) {
    c.Pen()->SetWidth(f.FBorderWidth);
    c.Rectangle(1, 0, w, h);
  } else {
    c.Pen()->SetWidth(1);
    c.Rectangle(0, 0, w, h);
  }
  c.Pen()->SetWidth(1);
}

}  // namespace vad_toolbar
