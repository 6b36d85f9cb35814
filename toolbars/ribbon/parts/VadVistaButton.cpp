/*
 * Turns mouse events into three flags, hovered, pressed and held down, and paints the button from
 * them. The mouse methods call the inherited handler first, then change a flag and ask for a
 * repaint; Paint picks the glow face from the flags and draws the arrow over it. Handlers may free
 * the button, so a guard is tested after each call that can run one, before a member is touched
 * again.
 */
#include "toolbars/ribbon/parts/VadVistaButton.h"

#include <utility>

#include "graphics/VadGDIP.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Guard.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "platform/rtl/Fire.h"

namespace vad_toolbar {

TVadVistaButton::TVadVistaButton(TComponent* owner)
    : TGraphicControl(owner), FAppearance(std::make_unique<TGlowButtonAppearance>()) {
  SetBounds(0, 0, 23, 22);
  // csClickEvents is left out, so the inherited mouse handling raises no click and MouseUp calls
  // Click itself. The capture brings the release here even when the mouse has left the button,
  // which clears FMouseDown.
  SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
  SetParentFont(true);
  Font()->SetName(u"Tahoma");
  SetShowHint(false);
  FAppearance->OnChange = [this](TPersistent*) { Invalidate(); };
}

TVadVistaButton::~TVadVistaButton() = default;

void TVadVistaButton::SetScrollArrow(TScrollArrow value) {
  FScrollArrow = value;
  Invalidate();
}

void TVadVistaButton::SetArrowStyle(TArrowStyle value) {
  if (value == FArrowStyle) return;
  FArrowStyle = value;
  Invalidate();
}

void TVadVistaButton::SetDown(bool value) {
  if (value == FDown) return;
  FDown = value;
  Invalidate();
}

bool TVadVistaButton::IsOnGlass() const {
  // A glass bar as parent decides alone; the two global flags count only under another parent.
  if (auto* bar = dynamic_cast<IVadGlassBar*>(Parent())) return bar->IsAeroVista();
  return GetGlassFlag() && GetScenicRibbonFlag();
}

// OnMouseDown and OnMouseUp may free the button, or its toolbar.
void TVadVistaButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadVistaButton> self(this);
  TGraphicControl::MouseDown(button, shift, x, y);
  // Enabled is read after the inherited call, so a handler that disables the button also stops the
  // press.
  if (!self || Designing() || button != mbLeft || !Enabled()) return;
  FMouseDown = true;
  Invalidate();
}

void TVadVistaButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TGuard<TVadVistaButton> self(this);
  TGraphicControl::MouseUp(button, shift, x, y);
  if (!self || Designing()) return;
  Invalidate();
  // A release whose press went elsewhere (a box the press closed lay over the button) clicks nothing.
  const bool pressedHere = std::exchange(FMouseDown, false);
  // Click comes last because its handler may free the button; FMouseDown is already cleared by
  // then.
  if (pressedHere && Enabled()) Click();
}

void TVadVistaButton::CMMouseEnter(TMessage& message) {
  const TGuard<TVadVistaButton> self(this);
  TGraphicControl::CMMouseEnter(message);  // the parent hears first and may free this button
  // A repeated enter is dropped, so OnMouseEnter fires once per stay unless ResetHover has cleared
  // the flag.
  if (!self || Designing() || FMouseEnter) return;
  FMouseEnter = true;
  if (Enabled() && !FDown) Invalidate();
  Fire(OnMouseEnter, this);
}

void TVadVistaButton::CMMouseLeave(TMessage& message) {
  const TGuard<TVadVistaButton> self(this);
  TGraphicControl::CMMouseLeave(message);  // the parent hears first and may free this button
  if (!self || Designing()) return;
  FMouseEnter = false;
  if (Enabled() && !FDown) Invalidate();
  Fire(OnMouseLeave, this);
  if (!self) return;
  // The button draws no face when idle, so the bar has to repaint the glass where the hover face
  // was.
  if (auto* bar = dynamic_cast<IVadGlassBar*>(Parent()); bar && bar->IsAeroVista()) bar->InvalidateGlassReference();
}

void TVadVistaButton::Paint() {
  const bool pressed = FMouseDown || FDown;
  // The face is needed even when it is not drawn, as its border colour tints the arrow below.
  TGlowFace face = StateGlowFace(*FAppearance, Enabled(), pressed, FMouseEnter, FButtonPosition);
  if (!Enabled() || pressed || FMouseEnter) {
    face.DrawCaption = false;
    face.Font = Font();
    face.Enabled = Enabled();
    face.Hot = FMouseEnter;
    face.ButtonPosition = FButtonPosition;
    // Inside this branch, this can be true only for a disabled button that is neither hovered nor
    // pressed.
    face.Transparent = FTransparent && !FMouseEnter && !pressed;
    TSize size{};
    DrawGlowButtonFace(Canvas(), ClientRect(), face, size);
  }
  DrawArrow(BlendColor(clBlack, face.BorderColor, 50));
}

namespace {

// A GDI line: the end point is not drawn.
void Line(TCanvas& c, TColor color, int x1, int y1, int x2, int y2) {
  c.Pen()->SetColor(color);
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

}  // namespace

void TVadVistaButton::DrawArrow(TColor color) {
  TCanvas& c = *Canvas();
  // At the default 23 by 22 both halves are 11. The left arrow is then columns of 1, 3 and 5
  // pixels at x 10, 11 and 12, centred on y 11; the right arrow mirrors it.
  const int w2 = Width() / 2, h2 = Height() / 2;
  c.Pen()->SetWidth(1);
  if (FScrollArrow == saLeft) {
    c.SetPixels(w2 - 1, h2, color);
    Line(c, color, w2, h2 - 1, w2, h2 + 2);
    Line(c, color, w2 + 1, h2 - 2, w2 + 1, h2 + 3);
  } else if (FScrollArrow == saRight && FArrowStyle == asDouble) {
    DrawDoubleArrow();
  } else if (FScrollArrow == saRight) {
    Line(c, color, w2 - 1, h2 - 2, w2 - 1, h2 + 3);
    Line(c, color, w2, h2 - 1, w2, h2 + 2);
    c.SetPixels(w2 + 1, h2, color);
  } else if (FScrollArrow == saBottom) {
    DrawBottomArrow();
  }
}

// Two chevrons pointing right: black with a white shadow, or filled on glass.
void TVadVistaButton::DrawDoubleArrow() {
  const int t = 6, rt = Width();
  if (IsOnGlass()) {
    // GDI+ writes full alpha with the colour; plain GDI lines do not, and would look see-through
    // on glass.
    TGPGraphics g(Canvas()->Handle());
    TGPSolidBrush black(BuildARGB(255, 0, 0, 0));
    for (int shift : {0, 4}) {
      // The first three points and the last share one x, so the shape is a triangle. At width 23
      // it runs from y 8 to 14 at x 13 with its tip at (16, 11), and the second one lies 4 pixels
      // further right.
      TGPPoint p[5] = {{rt - 10 + shift, t + 3},
                       {rt - 10 + shift, t + 7},
                       {rt - 10 + shift, t + 8},
                       {rt - 7 + shift, t + 5},
                       {rt - 10 + shift, t + 2}};
      g.FillPolygon(&black, p, 5);
    }
    return;
  }
  TCanvas& c = *Canvas();
  for (int x : {rt - 6, rt - 10}) {
    Line(c, clBlack, x, t + 5, x, t + 8);
    Line(c, clBlack, x, t + 6, x + 2, t + 6);
    Line(c, clWhite, x + 1, t + 7, x + 1, t + 9);
    Line(c, clWhite, x + 1, t + 7, x + 3, t + 7);
  }
}

// A down triangle under a bar, in black with white edges.
void TVadVistaButton::DrawBottomArrow() {
  // Measured from the lower right corner: at 23 by 22, b is 18, the bar lies at y 9 and the
  // triangle runs from y 12 down to its tip at (16, 15).
  const int b = Height() - 4, rt = Width();
  TGPGraphics g(Canvas()->Handle());
  TGPPen dark(BuildARGB(200, 0, 0, 0), 1);
  TGPPen light(BuildARGB(200, 255, 255, 255), 1);
  TGPSolidBrush black(BuildARGB(255, 0, 0, 0));
  g.DrawLine(&dark, rt - 10, b - 9, rt - 5, b - 9);
  TGPPoint p[3] = {{rt - 10, b - 6}, {rt - 4, b - 6}, {rt - 7, b - 3}};
  g.FillPolygon(&black, p, 3);
  g.DrawLine(&light, rt - 10, b - 8, rt - 5, b - 8);
  g.DrawLine(&light, rt - 10, b - 5, rt - 7, b - 2);
  g.DrawLine(&light, rt - 7, b - 2, rt - 5, b - 5);
}

}  // namespace vad_toolbar

using vad_toolbar::TVadVistaButton;

KES_PUBLISHED_CPP(TVadVistaButton) {}
