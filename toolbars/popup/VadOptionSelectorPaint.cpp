// How the control selector panel draws its two text entries under the controls.
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/popup/VadOptionSelector.h"

namespace vad_toolbar {

namespace {

void PixelRow(TCanvas& C, int X, int Y, int Count, TColor Color, bool Across) {
  for (int I = 0; I < Count; ++I) C.SetPixels(Across ? X + I : X, Across ? Y : Y + I, Color);
}

// A small arrow: pointing down near the bottom-right corner, or right near the top-right one.
void DrawItemArrow(TCanvas& C, const TRect& R, TColor Color, bool Right) {
  if (Right) {
    PixelRow(C, R.Right - 8, R.Top + 7, 5, Color, false);
    PixelRow(C, R.Right - 7, R.Top + 8, 3, Color, false);
    C.SetPixels(R.Right - 6, R.Top + 9, Color);
  } else {
    PixelRow(C, R.Right - 9, R.Bottom - 10, 5, Color, true);
    PixelRow(C, R.Right - 8, R.Bottom - 9, 3, Color, true);
    C.SetPixels(R.Right - 7, R.Bottom - 8, Color);
  }
}

}  // namespace

void TControlSelectorPanel::Paint() {
  TOptionSelectorPanel::Paint();
  const TSelectorItem* Upper = ShowOptionsBtn() ? &FOptionsBtn : ShowAddAndRemoveBtn ? &FAddAndRemoveBtn : nullptr;
  if (!Upper) return;
  TCanvas& C = *Canvas();
  C.Pen()->SetColor(TColor(0x808080));
  C.MoveTo(0, Upper->FBRect.Top - 4);
  C.LineTo(Width(), Upper->FBRect.Top - 4);
  if (ShowAddAndRemoveBtn) PaintItem(FAddAndRemoveBtn, FAddAndRemoveBtnHot, FAddAndRemoveBtnDown, false);
  if (ShowOptionsBtn()) PaintItem(FOptionsBtn, FOptionsBtnHot, FOptionsBtnDown, true);
}

void PaintEntryFace(TCanvas& C, const TRect& R, TColor Fill, TColor FillTo) {
  C.Pen()->SetColor(clBlack);
  if (Fill != clNone && FillTo != clNone) {
    DrawGradient(&C, Fill, FillTo, 40, R, false);
    C.Pen()->SetColor(clBlack);
    C.Brush()->SetStyle(bsClear);
    C.Rectangle(R);
  } else if (Fill != clNone) {
    C.Brush()->SetStyle(bsSolid);
    C.Brush()->SetColor(Fill);
    C.Rectangle(R);
  }
}

void TControlSelectorPanel::PaintItem(const TSelectorItem& Item, bool Hot, bool Down, bool Options) {
  TCanvas& C = *Canvas();
  const TRect& R = Item.FBRect;
  TColor Fill = clNone, FillTo = clNone, Text = ItemTextColor;
  if (Down) {
    Fill = ItemColorDown, FillTo = ItemColorDownTo, Text = ItemTextColorDown;
  } else if (Hot) {
    Fill = ItemColorHot, FillTo = ItemColorHotTo, Text = ItemTextColorHot;
  }
  PaintEntryFace(C, R, Fill, FillTo);
  SetItemFont(*C.Font());
  C.Font()->SetColor(Text);
  C.Brush()->SetStyle(bsClear);
  DrawCaption(C, Item.Caption, Rect(R.Left, R.Top, R.Right - 8, R.Bottom), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  DrawItemArrow(C, R, Text, Options);
}

}  // namespace vad_toolbar
