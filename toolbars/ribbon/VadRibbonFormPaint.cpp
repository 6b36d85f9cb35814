// What the ribbon-style window paints itself without composition: its thin
// border in the styler's form border colour (rounded before Vista) and, in
// single-border mode, a frame around the whole window.
#include <cmath>

#include "graphics/VadStyleIF.h"
#include "toolbars/base/VadToolBarUtils.h"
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
  if (F.IsSingleBorderMode()) PaintSingleBorder(F, Border);
  C.Brush()->SetStyle(bsSolid);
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
  } else {
    C.Pen()->SetWidth(1);
    C.Rectangle(0, 0, W, H);
  }
  C.Pen()->SetWidth(1);
}

}  // namespace vad_toolbar
