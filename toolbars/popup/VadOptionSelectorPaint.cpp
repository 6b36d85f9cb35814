// How the control selector panel draws its two text entries under the controls.
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/popup/VadOptionSelector.h"

namespace vad_toolbar {

namespace {

void PixelRow(TCanvas& c, int x, int y, int count, TColor color, bool across) {
  for (int i = 0; i < count; ++i) c.SetPixels(across ? x + i : x, across ? y : y + i, color);
}

// A small arrow: pointing down near the bottom-right corner, or right near the top-right one.
void DrawItemArrow(TCanvas& c, const TRect& r, TColor color, bool right) {
  // Each arrow is three shrinking runs of 5, 3 and 1 pixels. For Right 100 and Top 10, the
  // right-pointing one fills column 92 from 17 to 21, column 93 from 18 to 20, and the tip at (94,
  // 19).
  if (right) {
    PixelRow(c, r.Right - 8, r.Top + 7, 5, color, false);
    PixelRow(c, r.Right - 7, r.Top + 8, 3, color, false);
    c.SetPixels(r.Right - 6, r.Top + 9, color);
  } else {
    PixelRow(c, r.Right - 9, r.Bottom - 10, 5, color, true);
    PixelRow(c, r.Right - 8, r.Bottom - 9, 3, color, true);
    c.SetPixels(r.Right - 7, r.Bottom - 8, color);
  }
}

}  // namespace

void TControlSelectorPanel::Paint() {
  TOptionSelectorPanel::Paint();
  // "Options" lies above the other entry when both are shown, so it decides where the line goes.
  // Four pixels up is the middle of the 8-pixel gap that ArrangeControls leaves.
  const TSelectorItem* upper = ShowOptionsBtn() ? &FOptionsBtn : FShowAddAndRemoveBtn ? &FAddAndRemoveBtn : nullptr;
  if (!upper) return;
  TCanvas& c = *Canvas();
  c.Pen()->SetColor(TColor(0x808080));
  c.MoveTo(0, upper->FBRect.Top - 4);
  c.LineTo(Width(), upper->FBRect.Top - 4);
  if (FShowAddAndRemoveBtn) PaintItem(FAddAndRemoveBtn, FAddAndRemoveBtnHot, FAddAndRemoveBtnDown, false);
  if (ShowOptionsBtn()) PaintItem(FOptionsBtn, FOptionsBtnHot, FOptionsBtnDown, true);
}

void PaintEntryFace(TCanvas& c, const TRect& r, TColor fill, TColor fillTo) {
  c.Pen()->SetColor(clBlack);
  if (fill != clNone && fillTo != clNone) {
    DrawGradient(&c, fill, fillTo, 40, r, false);
    // Set again in case DrawGradient changed the pen. The clear brush then lets Rectangle draw
    // just the frame, without covering the gradient.
    c.Pen()->SetColor(clBlack);
    c.Brush()->SetStyle(bsClear);
    c.Rectangle(r);
  } else if (fill != clNone) {
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(fill);
    c.Rectangle(r);
  }
}

void TControlSelectorPanel::PaintItem(const TSelectorItem& item, bool hot, bool down, bool options) {
  TCanvas& c = *Canvas();
  const TRect& r = item.FBRect;
  TColor fill = clNone, fillTo = clNone, text = FItemTextColor;
  // Hover sets hot and down together, so down must be tested first. It can also stand alone, while
  // the check list is open and the mouse has left the panel.
  if (down) {
    fill = FItemColorDown, fillTo = FItemColorDownTo, text = FItemTextColorDown;
  } else if (hot) {
    fill = FItemColorHot, fillTo = FItemColorHotTo, text = FItemTextColorHot;
  }
  PaintEntryFace(c, r, fill, fillTo);
  // The same font UpdateItemWidths measures with, so the captions fit the computed width.
  SetItemFont(*c.Font());
  c.Font()->SetColor(text);
  c.Brush()->SetStyle(bsClear);
  // The 8 pixels cut from the right keep the centred caption off the arrow: an entry 130 wide
  // centres its text in 122.
  DrawCaption(c, item.Caption, Rect(r.Left, r.Top, r.Right - 8, r.Bottom), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  DrawItemArrow(c, r, text, options);
}

}  // namespace vad_toolbar
