// The "Customize" entry: its size, hover and press, painting in the toolbar's colours.
#include "toolbars/customizer/VadCustomizeOption.h"

#include "platform/classes/Published.h"
#include "platform/vcl/controls/Windowing.h"
#include "toolbars/toolbar/VadCustomToolBar.h"

namespace vad_toolbar {

// Draws a push button inside an option panel and turns mouse messages into two flags, hot and
// down, from which Paint picks its colours. Changes to the flags go through SetState, which asks
// for a repaint only when one of them really differs. A click counts when the press and the
// release both fall inside ButtonRect. The release then clears the flags, hides the option window
// and asks the toolbar for its customizer, in that order.
TCustomizeOption::TCustomizeOption(TComponent* AOwner) : TOptionSelectorPanel(AOwner) {}

void TCustomizeOption::SizeToText() {
  // Paint insets the caption by 4 on each side of the button, so these 12 pixels leave 4 to spare
  // beyond the measured text.
  SetBounds(Left(), Top(), CaptionWidth(Font(), FCustomizeText) + 2 * FMarginX + 12, 25);
}

TRect TCustomizeOption::ButtonRect() const { return Rect(FMarginX, FMarginY, Width() - FMarginX, Height() - FMarginY); }

void TCustomizeOption::SetState(bool Hot, bool Down) {
  if (Hot == FCustomizeBtnHot && Down == FCustomizeBtnDown) return;
  FCustomizeBtnHot = Hot;
  FCustomizeBtnDown = Down;
  Invalidate();
}

void TCustomizeOption::MouseMove(TShiftState Shift, int X, int Y) {
  TOptionSelectorPanel::MouseMove(Shift, X, Y);
  // Leaving the button also cancels a press: dragging back in with the left button held changes
  // nothing, so that release does not click.
  if (!PtInRect(ButtonRect(), TPoint(X, Y)))
    SetState(false, false);
  else if (!Shift.Contains(ssLeft))
    SetState(true, FCustomizeBtnDown);
}

void TCustomizeOption::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TOptionSelectorPanel::MouseDown(Button, Shift, X, Y);
  if (PtInRect(ButtonRect(), TPoint(X, Y)) && !FCustomizeBtnDown) SetState(true, true);
}

void TCustomizeOption::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TOptionSelectorPanel::MouseUp(Button, Shift, X, Y);
  if (!PtInRect(ButtonRect(), TPoint(X, Y)) || !FCustomizeBtnDown) return;
  SetState(false, false);
  if (auto* Window = dynamic_cast<TOptionSelectorWindow*>(Parent())) Window->Hide();
  if (VadToolBar()) VadToolBar()->ShowCustomizer();
}

void TCustomizeOption::CMMouseLeave(TMessage& Message) {
  TOptionSelectorPanel::CMMouseLeave(Message);
  SetState(false, false);
}

void TCustomizeOption::Paint() {
  TOptionSelectorPanel::Paint();
  if (!VadToolBar()) return;
  const TButtonAppearance& A = *VadToolBar()->CurrentToolBarStyler()->ButtonAppearance();
  TColor Fill = clNone, FillTo = clNone, Text = A.CaptionTextColor();
  // Down is tested first because MouseDown sets both flags.
  if (FCustomizeBtnDown) {
    Fill = A.ColorDown(), FillTo = A.ColorDownTo(), Text = A.CaptionTextColorDown();
  } else if (FCustomizeBtnHot) {
    Fill = A.ColorHot(), FillTo = A.ColorHotTo(), Text = A.CaptionTextColorHot();
  }
  TCanvas& C = *Canvas();
  const TRect R = ButtonRect();
  PaintEntryFace(C, R, Fill, FillTo);
  C.Font()->SetColor(Text);
  C.Brush()->SetStyle(bsClear);
  DrawCaption(C, FCustomizeText, Rect(R.Left + 4, R.Top + 4, R.Right - 4, R.Bottom - 4),
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace vad_toolbar

using vad_toolbar::TCustomizeOption;
KES_PUBLISHED_CPP(TCustomizeOption) {}
