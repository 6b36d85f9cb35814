/*
 * Runs a small arrow button that clicks on release and, while held, repeatedly from a timer.
 * MouseDown sets FMouseDown and starts the timer, RepeatTimerTick clicks as long as the button is
 * held and has the capture, and MouseUp stops the timer before the last click. Paint turns the
 * same pressed and hover flags into a glow face and draws the arrow over it. At design time the
 * mouse changes none of these flags.
 */
#include "toolbars/ribbon/parts/VadPageScrollButton.h"

#include <utility>

#include "graphics/VadGDIP.h"
#include "platform/rtl/Guard.h"
#include "platform/classes/Published.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaintVista.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

TVadPageScrollButton::TVadPageScrollButton(TComponent* owner)
    : TCustomControl(owner), FAppearance(std::make_unique<TGlowButtonAppearance>()) {
  SetBounds(0, 0, 23, 22);
  // This replaces the inherited style as a whole. csCaptureMouse has to be in it, as the repeat
  // ticks click only while the button holds the capture.
  SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
  SetShowHint(false);
  FAppearance->OnChange = [this](TPersistent*) { Invalidate(); };
}

TVadPageScrollButton::~TVadPageScrollButton() = default;

void TVadPageScrollButton::SetScrollArrow(TScrollArrow value) {
  FScrollArrow = value;
  Invalidate();
}

void TVadPageScrollButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadPageScrollButton> self(this);
  TCustomControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft || !Enabled() || ComponentState().Contains(csDesigning)) return;
  if (FRepeatClick) {
    if (!FRepeatTimer) {
      FRepeatTimer = std::make_unique<TTimer>(nullptr);
      FRepeatTimer->OnTimer = [this](TPersistent*) { RepeatTimerTick(); };
    }
    // The interval is set at each press because the ticks of the previous one left it at the short
    // pause. Held for 650 ms, the button clicks at 400, 500 and 600 ms and then on release, four
    // times in all.
    FRepeatTimer->SetInterval(FInitRepeatPause);
    FRepeatTimer->SetEnabled(true);
  }
  FMouseDown = true;
  Invalidate();
}

void TVadPageScrollButton::RepeatTimerTick() {
  FRepeatTimer->SetInterval(FRepeatPause);
  if (!FMouseDown || !MouseCapture()) return;
  // A click that throws stops the repeat; otherwise the same error would come back with every tick
  // while the button is held.
  try {
    Click();
  } catch (...) {
    FRepeatTimer->SetEnabled(false);
    throw;
  }
}

// OnMouseUp and OnClick may free the button.
void TVadPageScrollButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadPageScrollButton> self(this);
  TCustomControl::MouseUp(button, shift, x, y);
  if (!self || ComponentState().Contains(csDesigning)) return;
  Invalidate();
  // A release whose press went elsewhere (a box the press closed lay over the arrow) clicks nothing.
  const bool pressedHere = std::exchange(FMouseDown, false);
  // The timer is off before Click, which comes last, so nothing touches the button after a handler
  // that may have freed it.
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
  if (pressedHere && Enabled()) Click();
}

void TVadPageScrollButton::CMMouseEnter(TMessage& message) {
  const TGuard<TVadPageScrollButton> self(this);
  TCustomControl::CMMouseEnter(message);  // the parent hears first and may free this button
  if (!self || ComponentState().Contains(csDesigning) || FMouseEnter) return;
  FMouseEnter = true;
  if (Enabled()) Invalidate();
  Fire(OnMouseEnter, this);
}

void TVadPageScrollButton::CMMouseLeave(TMessage& message) {
  const TGuard<TVadPageScrollButton> self(this);
  TCustomControl::CMMouseLeave(message);  // the parent hears first and may free this button
  if (!self || ComponentState().Contains(csDesigning) || !FMouseEnter) return;
  FMouseEnter = false;
  if (Enabled()) Invalidate();
  Fire(OnMouseLeave, this);
}

void TVadPageScrollButton::Paint() {
  TGlowFace face = StateGlowFace(*FAppearance, Enabled(), FMouseDown, FMouseEnter, FButtonPosition);
  const bool glass = GetGlassFlag();
  face.DrawCaption = false;
  face.Font = Font();
  face.Enabled = Enabled();
  face.Hot = FMouseEnter;
  // On glass the face is drawn as a standalone square one, whatever group position was set; the
  // state colours above still follow the real position.
  face.ButtonPosition = glass ? bpStandalone : FButtonPosition;
  face.Rounded = !glass;
  TSize size{};
  DrawGlowButtonFace(Canvas(), ClientRect(), face, size);
  DrawArrow(BlendColor(clBlack, face.BorderColor, 50));
}

// At the default 23 by 22 the centre is (11, 11): saLeft fills row 11 of column 10, rows 10 to 12
// of column 11 and rows 9 to 13 of column 12. saRight mirrors this, and the other values draw
// nothing.
void TVadPageScrollButton::DrawArrow(TColor color) {
  TCanvas* c = Canvas();
  const int x = Width() / 2, y = Height() / 2;
  auto column = [&](int cx, int from, int to) {
    for (int row = from; row <= to; ++row) c->SetPixels(cx, row, color);
  };
  if (FScrollArrow == saLeft) {
    column(x - 1, y, y);
    column(x, y - 1, y + 1);
    column(x + 1, y - 2, y + 2);
  } else if (FScrollArrow == saRight) {
    column(x - 1, y - 2, y + 2);
    column(x, y - 1, y + 1);
    column(x + 1, y, y);
  }
}

}  // namespace vad_toolbar

using vad_toolbar::TVadPageScrollButton;

KES_PUBLISHED_CPP(TVadPageScrollButton) {}
