// What the ribbon-style window paints itself without composition: its thin
// border in the styler's form border colour (rounded before Vista), in
// single-border mode or under tones a frame around the whole window, and
// under tones the size grip.
#include <cmath>

#include "graphics/VadStyleIF.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/VadRibbonForm.h"

namespace vad_toolbar {

namespace {

constexpr TColor kNoPagerBorder = TColor(0x808080);

bool MaximizedState(const TVadToolBarForm& Form) { return Form.WindowState() == wsMaximized; }

}  // namespace

void TRibbonFormBehaviourImpl::Paint(TVadToolBarForm& F) {
  if (!F.SubclassAsRibbon()) return;
  TVadToolBarPager* Pager = F.Pager();
  const TColor Border =
      Pager && Pager->CurrentStyler() ? Pager->CurrentStyler()->FormBorderColor() : kNoPagerBorder;
  TCanvas& C = *F.Canvas();
  C.Brush()->SetStyle(bsClear);
  C.Pen()->SetColor(Border);
  C.Pen()->SetWidth(1);
  if (F.BorderStyle() != bsNone) PaintFrame(F);
  if (F.IsSingleBorderMode() || (F.FItones && !F.Designing())) PaintSingleBorder(F, F.FItones ? F.FBorderClr : Border);
  C.Brush()->SetStyle(bsSolid);
  if (F.FItones && F.FSizeGrip && !F.Designing() && !MaximizedState(F)) PaintSizeGrip(F);
}

// Squares of 2 x 2 px on a 3 px pitch: rows of 4, 3, 2 and 1 up from the bottom-right corner.
void TRibbonFormBehaviourImpl::PaintSizeGrip(TVadToolBarForm& F) {
  TCanvas& C = *F.Canvas();
  const TRect Client = F.ClientRect();
  C.Brush()->SetColor(F.FSizeGripColor);
  for (int Row = 0; Row < 4; ++Row) {
    const int Bottom = Client.Bottom - 3 - 3 * Row;
    for (int I = 0; I < 4 - Row; ++I) {
      const int Right = Client.Right - 3 - 3 * I;
      C.FillRect(TRect(Right - 2, Bottom - 2, Right, Bottom));
    }
  }
}

void TRibbonFormBehaviourImpl::PaintFrame(TVadToolBarForm& F) {
  TCanvas& C = *F.Canvas();
  const int W = F.Width(), H = F.Height(), BW = F.BorderWidth();
  if (MaximizedState(F)) {
    if (!FillsWorkArea(F)) return;
    if (IsVistaOrLater()) C.Rectangle(0, 0, W - 6, H - 6);
    else C.Rectangle(0, 0, W - 2 * BW - 7, H - 2 * BW - 7);
    return;
  }
  if (!IsVistaOrLater()) C.RoundRect(0, 0, W - 2 * BW - 7, H - 2 * BW - 7, 8, 8);
}

void TRibbonFormBehaviourImpl::PaintSingleBorder(TVadToolBarForm& F, TColor Border) {
  TCanvas& C = *F.Canvas();
  const int W = F.Width(), H = F.Height();
  C.Pen()->SetColor(Border);
  if (F.ThickBorder() && !MaximizedState(F)) {
    const int T = static_cast<int>(std::nearbyint(ToolBarDPI().Factor * 4));
    C.Pen()->SetWidth(T);
    C.Rectangle(T / 2, T / 2, W - T / 2 + 1, H - T / 2 + 1);
  } else if (F.FItones) {
    C.Pen()->SetWidth(F.FBorderWidth);
    C.Rectangle(1, 0, W, H);
  } else {
    C.Pen()->SetWidth(1);
    C.Rectangle(0, 0, W, H);
  }
  C.Pen()->SetWidth(1);
}

}  // namespace vad_toolbar
