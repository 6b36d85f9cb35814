/*
 * Turns mouse input on a small custom-drawn control into clicks: one on release and, while the
 * button is held, a series driven by a timer. MouseDown sets FMouseDown and starts the timer,
 * RepeatTimerTick clicks as long as that flag and the mouse capture hold, and MouseUp clears the
 * flag, clicks and stops the timer. The enter and leave messages keep FMouseEnter. Paint turns
 * both flags into a glow face, and DrawArrow puts the triangle on top.
 */
#include "toolbars/ribbon/VadPageScrollButton.h"

#include "graphics/VadGDIP.h"
#include "platform/classes/Published.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/painting/VadToolBarPaintVista.h"
#include "toolbars/ribbon/VadVistaButton.h"

namespace vad_toolbar {

TVadPageScrollButton::TVadPageScrollButton(TComponent* AOwner)
    : TCustomControl(AOwner), FAppearance(std::make_unique<TGlowButtonAppearance>()) {
  SetBounds(0, 0, 23, 22);
  // csClickEvents is left out, so the click on release comes from MouseUp and not from the base
  // class as well. csCaptureMouse gives the capture that RepeatTimerTick asks for.
  SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
  SetShowHint(false);
  FAppearance->OnChange = [this](TPersistent*) { Invalidate(); };
}

TVadPageScrollButton::~TVadPageScrollButton() = default;

void TVadPageScrollButton::SetScrollArrow(TScrollArrow Value) {
  FScrollArrow = Value;
  Invalidate();
}

void TVadPageScrollButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled() || ComponentState().Contains(csDesigning)) return;
  if (FRepeatClick) {
    if (!FRepeatTimer) {
      FRepeatTimer = std::make_unique<TTimer>(nullptr);
      FRepeatTimer->OnTimer = [this](TPersistent*) { RepeatTimerTick(); };
    }
    // Set on each press, because the ticks of an earlier press leave the interval at FRepeatPause.
    FRepeatTimer->SetInterval(FInitRepeatPause);
    FRepeatTimer->SetEnabled(true);
  }
  FMouseDown = true;
  Invalidate();
}

void TVadPageScrollButton::RepeatTimerTick() {
  // The first tick shortens the pause: a button held for 650 ms clicks at about 400, 500 and 600
  // ms.
  FRepeatTimer->SetInterval(FRepeatPause);
  if (!FMouseDown || !MouseCapture()) return;
  try {
    Click();
  } catch (...) {
    // A failing click must not come back with the next tick.
    FRepeatTimer->SetEnabled(false);
    throw;
  }
}

void TVadPageScrollButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (ComponentState().Contains(csDesigning)) return;
  Invalidate();
  FMouseDown = false;
  if (Enabled()) Click();
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TVadPageScrollButton::CMMouseEnter(TMessage& Message) {
  TCustomControl::CMMouseEnter(Message);
  if (ComponentState().Contains(csDesigning) || FMouseEnter) return;
  FMouseEnter = true;
  if (Enabled()) Invalidate();
  if (OnMouseEnter) OnMouseEnter(this);
}

void TVadPageScrollButton::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  if (ComponentState().Contains(csDesigning) || !FMouseEnter) return;
  FMouseEnter = false;
  if (Enabled()) Invalidate();
  if (OnMouseLeave) OnMouseLeave(this);
}

void TVadPageScrollButton::Paint() {
  TGlowFace Face = StateGlowFace(*FAppearance, Enabled(), FMouseDown, FMouseEnter, FButtonPosition);
  const bool Glass = GetGlassFlag();
  Face.DrawCaption = false;
  Face.Font = Font();
  Face.Enabled = Enabled();
  Face.Hot = FMouseEnter;
  Face.ButtonPosition = Glass ? bpStandalone : FButtonPosition;
  Face.Rounded = !Glass;
  TSize Size{};
  DrawGlowButtonFace(Canvas(), ClientRect(), Face, Size);
  DrawArrow(BlendColor(clBlack, Face.BorderColor, 50));
}

// At 12 by 22 pixels the centre is (6, 11); a left arrow fills row 11 of column 5, rows 10 to 12
// of column 6 and rows 9 to 13 of column 7.
void TVadPageScrollButton::DrawArrow(TColor Color) {
  TCanvas* C = Canvas();
  const int X = Width() / 2, Y = Height() / 2;
  auto Column = [&](int Cx, int From, int To) {
    for (int Row = From; Row <= To; ++Row) C->SetPixels(Cx, Row, Color);
  };
  if (FScrollArrow == saLeft) {
    Column(X - 1, Y, Y);
    Column(X, Y - 1, Y + 1);
    Column(X + 1, Y - 2, Y + 2);
  } else if (FScrollArrow == saRight) {
    Column(X - 1, Y - 2, Y + 2);
    Column(X, Y - 1, Y + 1);
    Column(X + 1, Y, Y);
  }
}

}  // namespace vad_toolbar

using vad_toolbar::TVadPageScrollButton;

KES_PUBLISHED_CPP(TVadPageScrollButton) {}
