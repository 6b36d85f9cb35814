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
