// The "Customize" entry: its size, hover and press, painting in the toolbar's colours.
#include "toolbars/popup/VadCustomizeOption.h"

#include "platform/classes/Published.h"
#include "platform/vcl/controls/Windowing.h"
#include "toolbarbase/VadToolBarStylers.h"
#include "toolbars/hosts/VadAbstractToolBar.h"

namespace vad_toolbar {

TCustomizeOption::TCustomizeOption(TComponent* owner) : TOptionSelectorPanel(owner) {}

// The 12 pixels cover the 4 that Paint leaves free on each side of the caption, plus 4 spare: a
// caption 100 wide gives a ButtonRect of 112 and a text rectangle of 104.
void TCustomizeOption::SizeToText() {
  SetBounds(Left(), Top(), CaptionWidth(Font(), FCustomizeText) + 2 * FMarginX + 12, 25);
}

TRect TCustomizeOption::ButtonRect() const { return Rect(FMarginX, FMarginY, Width() - FMarginX, Height() - FMarginY); }

void TCustomizeOption::SetState(bool hot, bool down) {
  // Mouse moves arrive in a stream, so an unchanged state returns before it costs a repaint.
  if (hot == FCustomizeBtnHot && down == FCustomizeBtnDown) return;
  FCustomizeBtnHot = hot;
  FCustomizeBtnDown = down;
  Invalidate();
}

void TCustomizeOption::MouseMove(TShiftState shift, int x, int y) {
  TOptionSelectorPanel::MouseMove(shift, x, y);
  // Moving off the button also drops the press. Coming back with the left button still held
  // changes nothing, so the release then does not count as a click.
  if (!PtInRect(ButtonRect(), TPoint(x, y))) SetState(false, false);
  else if (!shift.Contains(ssLeft)) SetState(true, FCustomizeBtnDown);
}

void TCustomizeOption::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TOptionSelectorPanel::MouseDown(button, shift, x, y);
  if (PtInRect(ButtonRect(), TPoint(x, y)) && !FCustomizeBtnDown) SetState(true, true);
}

void TCustomizeOption::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TOptionSelectorPanel::MouseUp(button, shift, x, y);
  // A click needs both ends on the button: FCustomizeBtnDown is set only by a press inside and is
  // lost once the mouse leaves.
  if (!PtInRect(ButtonRect(), TPoint(x, y)) || !FCustomizeBtnDown) return;
  SetState(false, false);
  // Hidden first, so that the popup is gone before the customizer opens. This also fires the
  // window's OnHide, through which the control selector panel closes its own window.
  if (auto* window = dynamic_cast<TOptionSelectorWindow*>(Parent())) window->Hide();
  if (VadToolBar()) VadToolBar()->ShowCustomizer();
}

void TCustomizeOption::CMMouseLeave(TMessage& message) {
  TOptionSelectorPanel::CMMouseLeave(message);
  SetState(false, false);
}

void TCustomizeOption::Paint() {
  TOptionSelectorPanel::Paint();
  // The colours come from the toolbar's styler, so without a toolbar only the inherited painting
  // appears.
  if (!VadToolBar()) return;
  const TButtonAppearance& a = *VadToolBar()->CurrentToolBarStyler()->ButtonAppearance();
  TColor fill = clNone, fillTo = clNone, text = a.CaptionTextColor();
  // Tested before hot because a press sets both flags.
  if (FCustomizeBtnDown) {
    fill = a.ColorDown(), fillTo = a.ColorDownTo(), text = a.CaptionTextColorDown();
  } else if (FCustomizeBtnHot) {
    fill = a.ColorHot(), fillTo = a.ColorHotTo(), text = a.CaptionTextColorHot();
  }
  TCanvas& c = *Canvas();
  const TRect r = ButtonRect();
  PaintEntryFace(c, r, fill, fillTo);
  c.Font()->SetColor(text);
  // PaintEntryFace can leave a solid brush, which would paint a box behind the text.
  c.Brush()->SetStyle(bsClear);
  DrawCaption(c, FCustomizeText, Rect(r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4),
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace vad_toolbar

using vad_toolbar::TCustomizeOption;
KES_PUBLISHED_CPP(TCustomizeOption) {}
