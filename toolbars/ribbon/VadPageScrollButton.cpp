#include "toolbars/ribbon/VadPageScrollButton.h"

#include <vector>

#include "platform/classes/Published.h"

namespace vad_toolbar {

TVadPageScrollButton::TVadPageScrollButton(TComponent* AOwner)
    : TCustomControl(AOwner), FAppearance(std::make_unique<TGlowButtonAppearance>()) {
  SetBounds(0, 0, 23, 22);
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
    FRepeatTimer->SetInterval(FInitRepeatPause);
    FRepeatTimer->SetEnabled(true);
  }
  FMouseDown = true;
  Invalidate();
}

void TVadPageScrollButton::RepeatTimerTick() {
  FRepeatTimer->SetInterval(FRepeatPause);
  if (!FMouseDown || !MouseCapture()) return;
  try {
    Click();
  } catch (...) {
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
  TCanvas* C = Canvas();
  C->Brush()->SetColor(FAppearance->Color());
  C->Pen()->SetColor(FAppearance->BorderColor());
  C->Rectangle(ClientRect());
  const int X = Width() / 2, Y = Height() / 2;
  std::vector<TPoint> Arrow;
  if (FScrollArrow == saLeft) Arrow = {{X + 2, Y - 4}, {X + 2, Y + 4}, {X - 2, Y}};
  if (FScrollArrow == saRight) Arrow = {{X - 2, Y - 4}, {X - 2, Y + 4}, {X + 2, Y}};
  if (FScrollArrow == saTop) Arrow = {{X - 4, Y + 2}, {X + 4, Y + 2}, {X, Y - 2}};
  if (FScrollArrow == saBottom) Arrow = {{X - 4, Y - 2}, {X + 4, Y - 2}, {X, Y + 2}};
  if (Arrow.empty()) return;
  C->Brush()->SetColor(FAppearance->TextColor());
  C->Pen()->SetColor(FAppearance->TextColor());
  C->Polygon(Arrow);
}

}  // namespace vad_toolbar

using vad_toolbar::TVadPageScrollButton;

KES_PUBLISHED_CPP(TVadPageScrollButton) {}
