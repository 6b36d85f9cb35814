/*
 * Implements a small ribbon button that shows an arrow and reports clicks. The mouse handlers keep
 * the pressed and hover flags and ask for a repaint; Paint turns these flags into a face through
 * StateGlowFace, draws that face only when the button is not idle, and then adds the arrow.
 * DrawArrow picks the shape from the scroll arrow and arrow style.
 */
#include "toolbars/ribbon/VadVistaButton.h"

#include "graphics/VadGDIP.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"

namespace vad_toolbar {

// Picks one colour set by rank: disabled beats down, down beats hot, and hot beats normal. Only
// colours, border and gradients are filled in; the caller sets the rest of the face. A pressed
// button that is part of a group keeps the normal border, since the down border is for standalone
// buttons.
TGlowFace StateGlowFace(const TGlowButtonAppearance& A, bool Enabled, bool Down, bool Hot, TButtonPosition Position) {
  TGlowFace F;
  auto Set = [&F](TColor Color, TColor ColorTo, TColor Mirror, TColor MirrorTo, TColor Border, TGDIPGradient Gradient,
                  TGDIPGradient GradientMirror) {
    F.Color = Color;
    F.ColorTo = ColorTo;
    F.ColorMirror = Mirror;
    F.ColorMirrorTo = MirrorTo;
    F.BorderColor = Border;
    F.Gradient = Gradient;
    F.GradientMirror = GradientMirror;
  };
  if (!Enabled)
    Set(A.ColorDisabled(), A.ColorDisabledTo(), A.ColorMirrorDisabled(), A.ColorMirrorDisabledTo(),
        A.BorderColorDisabled(), A.GradientDisabled(), A.GradientMirrorDisabled());
  else if (Down)
    Set(A.ColorDown(), A.ColorDownTo(), A.ColorMirrorDown(), A.ColorMirrorDownTo(),
        Position == bpStandalone ? A.BorderColorDown() : A.BorderColor(), A.GradientDown(), A.GradientMirrorDown());
  else if (Hot)
    Set(A.ColorHot(), A.ColorHotTo(), A.ColorMirrorHot(), A.ColorMirrorHotTo(), A.BorderColorHot(), A.GradientHot(),
        A.GradientMirrorHot());
  else
    Set(A.Color(), A.ColorTo(), A.ColorMirror(), A.ColorMirrorTo(), A.BorderColor(), A.Gradient(), A.GradientMirror());
  return F;
}

TVadVistaButton::TVadVistaButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FAppearance(std::make_unique<TGlowButtonAppearance>()) {
  SetBounds(0, 0, 23, 22);
  // Replaces the whole inherited style set. csCaptureMouse lets the release reach the button even
  // when the mouse has left it. csClickEvents is absent, so the base class raises no click of its
  // own and the Click call in MouseUp is the one that counts.
  SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
  SetParentFont(true);
  Font()->SetName(u"Tahoma");
  SetShowHint(false);
  FAppearance->OnChange = [this](TPersistent*) { Invalidate(); };
}

TVadVistaButton::~TVadVistaButton() = default;

void TVadVistaButton::SetScrollArrow(TScrollArrow Value) {
  FScrollArrow = Value;
  Invalidate();
}

void TVadVistaButton::SetArrowStyle(TArrowStyle Value) {
  if (Value == FArrowStyle) return;
  FArrowStyle = Value;
  Invalidate();
}

void TVadVistaButton::SetDown(bool Value) {
  if (Value == FDown) return;
  FDown = Value;
  Invalidate();
}

bool TVadVistaButton::IsOnGlass() const {
  // Inside a quick access toolbar the bar alone decides; elsewhere both global flags must be set.
  if (auto* Bar = dynamic_cast<TVadCustomQuickAccessToolBar*>(Parent())) return Bar->IsAeroVista();
  return GetGlassFlag() && GetScenicRibbonFlag();
}

void TVadVistaButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Designing() || Button != mbLeft || !Enabled()) return;
  FMouseDown = true;
  Invalidate();
}

void TVadVistaButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (Designing()) return;
  // Invalidate only marks the area for painting later, so the next paint already sees FMouseDown
  // cleared. The flag is also cleared before Click, whose handlers thus find the button released.
  Invalidate();
  FMouseDown = false;
  if (Enabled()) Click();
}

void TVadVistaButton::CMMouseEnter(TMessage& Message) {
  TGraphicControl::CMMouseEnter(Message);
  // A repeated enter message is dropped here, so OnMouseEnter fires once until the mouse has left
  // again.
  if (Designing() || FMouseEnter) return;
  FMouseEnter = true;
  // Disabled and down colours outrank the hot ones in StateGlowFace, so hovering calls for no
  // repaint in those states. The event below still fires.
  if (Enabled() && !FDown) Invalidate();
  if (OnMouseEnter) OnMouseEnter(this);
}

void TVadVistaButton::CMMouseLeave(TMessage& Message) {
  TGraphicControl::CMMouseLeave(Message);
  if (Designing()) return;
  FMouseEnter = false;
  if (Enabled() && !FDown) Invalidate();
  if (OnMouseLeave) OnMouseLeave(this);
  if (auto* Bar = dynamic_cast<TVadCustomQuickAccessToolBar*>(Parent()); Bar && Bar->IsAeroVista())
    Bar->InvalidateGlassReference();
}

void TVadVistaButton::Paint() {
  const bool Pressed = FMouseDown || FDown;
  // Needed even for an idle button, whose face is not drawn, because the arrow colour is mixed
  // from the face's border colour.
  TGlowFace Face = StateGlowFace(*FAppearance, Enabled(), Pressed, FMouseEnter, FButtonPosition);
  if (!Enabled() || Pressed || FMouseEnter) {
    Face.DrawCaption = false;
    Face.Font = Font();
    Face.Enabled = Enabled();
    Face.Hot = FMouseEnter;
    Face.ButtonPosition = FButtonPosition;
    // As this block is entered only when disabled, pressed or hovered, the result can be true only
    // for a disabled button that is neither of the other two.
    Face.Transparent = FTransparent && !FMouseEnter && !Pressed;
    TSize Size{};
    DrawGlowButtonFace(Canvas(), ClientRect(), Face, Size);
  }
  DrawArrow(BlendColor(clBlack, Face.BorderColor, 50));
}

namespace {

// A GDI line: the end point is not drawn.
void Line(TCanvas& C, TColor Color, int X1, int Y1, int X2, int Y2) {
  C.Pen()->SetColor(Color);
  C.MoveTo(X1, Y1);
  C.LineTo(X2, Y2);
}

}  // namespace

// Builds the small arrows from pixel columns around the centre. In a 23 by 22 button the centre is
// 11, 11, so the left arrow has its tip at 10, 11, then rows 10 to 12 in column 11 and rows 9 to
// 13 in column 12. Other scroll arrow values draw nothing.
void TVadVistaButton::DrawArrow(TColor Color) {
  TCanvas& C = *Canvas();
  const int W2 = Width() / 2, H2 = Height() / 2;
  C.Pen()->SetWidth(1);
  if (FScrollArrow == saLeft) {
    C.SetPixels(W2 - 1, H2, Color);
    Line(C, Color, W2, H2 - 1, W2, H2 + 2);
    Line(C, Color, W2 + 1, H2 - 2, W2 + 1, H2 + 3);
  } else if (FScrollArrow == saRight && FArrowStyle == asDouble) {
    DrawDoubleArrow();
  } else if (FScrollArrow == saRight) {
    Line(C, Color, W2 - 1, H2 - 2, W2 - 1, H2 + 3);
    Line(C, Color, W2, H2 - 1, W2, H2 + 2);
    C.SetPixels(W2 + 1, H2, Color);
  } else if (FScrollArrow == saBottom) {
    DrawBottomArrow();
  }
}

// Two chevrons pointing right: black with a white shadow, or filled on glass.
void TVadVistaButton::DrawDoubleArrow() {
  // The position is fixed from the top and the right edge, not centred, and the colour computed by
  // Paint is not used. For a width of 23 the glass shapes span x 13 to 16 and 17 to 20.
  const int T = 6, Rt = Width();
  if (IsOnGlass()) {
    TGPGraphics G(Canvas()->Handle());
    TGPSolidBrush Black(BuildARGB(255, 0, 0, 0));
    for (int Shift : {0, 4}) {
      TGPPoint P[5] = {{Rt - 10 + Shift, T + 3}, {Rt - 10 + Shift, T + 7}, {Rt - 10 + Shift, T + 8},
                       {Rt - 7 + Shift, T + 5}, {Rt - 10 + Shift, T + 2}};
      G.FillPolygon(&Black, P, 5);
    }
    return;
  }
  TCanvas& C = *Canvas();
  for (int X : {Rt - 6, Rt - 10}) {
    Line(C, clBlack, X, T + 5, X, T + 8);
    Line(C, clBlack, X, T + 6, X + 2, T + 6);
    // The white strokes sit one pixel right of and below the black ones, which gives the shadow.
    Line(C, clWhite, X + 1, T + 7, X + 1, T + 9);
    Line(C, clWhite, X + 1, T + 7, X + 3, T + 7);
  }
}

// A down triangle under a bar, in black with white edges.
void TVadVistaButton::DrawBottomArrow() {
  // Placed from the bottom right corner: at 23 by 22 the bar lies at y 9 and the triangle runs
  // from y 12 down to its tip at 16, 15. The light lines come after the fill so that they stay
  // visible along its edges.
  const int B = Height() - 4, Rt = Width();
  TGPGraphics G(Canvas()->Handle());
  TGPPen Dark(BuildARGB(200, 0, 0, 0), 1);
  TGPPen Light(BuildARGB(200, 255, 255, 255), 1);
  TGPSolidBrush Black(BuildARGB(255, 0, 0, 0));
  G.DrawLine(&Dark, Rt - 10, B - 9, Rt - 5, B - 9);
  TGPPoint P[3] = {{Rt - 10, B - 6}, {Rt - 4, B - 6}, {Rt - 7, B - 3}};
  G.FillPolygon(&Black, P, 3);
  G.DrawLine(&Light, Rt - 10, B - 8, Rt - 5, B - 8);
  G.DrawLine(&Light, Rt - 10, B - 5, Rt - 7, B - 2);
  G.DrawLine(&Light, Rt - 7, B - 2, Rt - 5, B - 5);
}

}  // namespace vad_toolbar
