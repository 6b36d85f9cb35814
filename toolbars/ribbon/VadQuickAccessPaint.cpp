// The quick access toolbar's four looks: the flat Office 2013 strip, the
// full-size strip below the ribbon, the rounded caption shape with the notch
// left for the application button, and glass.
#include <memory>

#include "graphics/VadGDIP.h"
#include "platform/vcl/graphics/Graphics.h"
#include "toolbarbase/VadToolBarUtils.h"
#include "toolbars/buttons/VadToolBarButton.h"
#include "toolbars/painting/VadToolBarPaint.h"
#include "toolbars/painting/VadToolBarPaintGlass.h"
#include "toolbars/ribbon/VadPagerPaintInternal.h"
#include "toolbars/ribbon/VadQuickAccessToolBar.h"

namespace vad_toolbar {

namespace {

TGPRectF RectF(float X, float Y, float W, float H) { return TGPRectF{X, Y, W, H}; }

}  // namespace

// The Office 2013 look comes first and wins over glass and full size. The strip and the caption
// shape need a styler and wait while an update is open; PaintCaptionShape relies on that test and
// does not repeat it. Glass is painted without either condition, but only if the bar is not full
// size.
void TVadCustomQuickAccessToolBar::Paint() {
  if (UsesOffice2013Look()) {
    PaintOffice2013();
    return;
  }
  TCustomVadToolBarStyler* S = GetStyler();
  if (!FIsAeroVista || FFullSize) {
    if (!S || FUpdateCount > 0) return;
    if (FFullSize)
      PaintFullSize(*S->QATAppearance());
    else
      PaintCaptionShape(*S->QATAppearance());
    return;
  }
  PaintOnGlass();
}

void TVadCustomQuickAccessToolBar::PaintOffice2013() {
  TCanvas& C = *Canvas();
  C.Brush()->SetColor(Color());
  C.FillRect(ClientRect());
  TRect R = GetFrameRect();
  R.Top = 0;
  R.Bottom -= 1;
  // Room is left at the right for one small button and 2 pixels of space.
  R.Right -= FButtonWidth + 2;
  const int X = R.Left + DPIScaled(22);
  PenLine(&C, TColor(0x808080), X, R.Top + 7, X, R.Bottom - 4);
  // The second separator needs three child controls, and ControlCount includes the bar's own small
  // buttons. With a frame bottom of 26, both lines run from 7 down to 21.
  if (ControlCount() >= 3) PenLine(&C, TColor(0xC0C0C0), R.Right - 3, R.Top + 7, R.Right - 3, R.Bottom - 4);
}

// A strip framed in two passes: the border, then a light inner line.
void TVadCustomQuickAccessToolBar::PaintFullSize(TQATAppearance& Q) {
  TCanvas& C = *Canvas();
  const TRect R = GetFrameRect();
  C.Brush()->SetColor(Q.FullSizeColor());
  C.Pen()->SetColor(Q.BorderColor());
  // With one colour, Rectangle fills and frames in one go. With a gradient the brush is cleared
  // first, or Rectangle would paint its fill over the gradient just drawn.
  if (Q.FullSizeColorTo() == clNone) {
    C.Rectangle(R);
  } else {
    DrawGradient(&C, Q.FullSizeColor(), Q.FullSizeColorTo(), 80, R, false);
    C.Brush()->SetStyle(bsClear);
    C.Rectangle(R);
  }
  const TColor Light = BlendColor(clWhite, Q.FullSizeColor(), 50);
  const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  // In the scenic look the horizontal lines run the full width from L to Rt, so the frame has
  // square corners.
  if (Scenic()) {
    PenLine(&C, Q.FullSizeBorderColor(), L, T, Rt, T);
    PenLine(&C, Q.FullSizeBorderColor(), Rt, T + 1, Rt, B - 2);
    PenLine(&C, Q.FullSizeBorderColor(), L, B - 2, Rt, B - 2);
    PenLine(&C, Q.FullSizeBorderColor(), L, T + 1, L, B - 2);
    PenLine(&C, Light, L, T + 1, Rt, T + 1);
    PenLine(&C, Light, Rt, T, Rt, B - 1);
    PenLine(&C, Light, L, B - 1, Rt, B - 1);
    PenLine(&C, Light, L, T + 1, L, B - 2);
    return;
  }
  // Here the horizontal lines start one pixel in and the vertical ones one pixel down, which
  // softens the corners. The light lines come after the border, so where they meet the light
  // colour stays.
  PenLine(&C, Q.FullSizeBorderColor(), L + 1, T, Rt - 1, T);
  PenLine(&C, Q.FullSizeBorderColor(), Rt - 1, T + 1, Rt - 1, B - 2);
  PenLine(&C, Q.FullSizeBorderColor(), L + 1, B - 2, Rt - 1, B - 2);
  PenLine(&C, Q.FullSizeBorderColor(), L, T + 1, L, B - 2);
  PenLine(&C, Light, L + 1, T + 1, Rt - 1, T + 1);
  PenLine(&C, Light, Rt, T, Rt, B - 1);
  PenLine(&C, Light, L + 1, B - 1, Rt, B - 1);
  PenLine(&C, Light, L + 1, T + 1, L + 1, B - 2);
}

// What the parent shows behind the bar.
void TVadCustomQuickAccessToolBar::PaintParentBackground(TCanvas& C) {
  TWinControl* P = Parent();
  if (!P) return;
  HDC DC = C.Handle();
  // Saving the DC state lets RestoreDC undo both the shifted origin and whatever the parent
  // selects while painting.
  const int Saved = SaveDC(DC);
  // The parent draws in its own coordinates, and the shifted origin brings the part behind the bar
  // to the bitmap's corner. For a bar at (40, 3), the parent's point (45, 10) lands at (5, 7).
  OffsetWindowOrgEx(DC, Left(), Top(), nullptr);
  // The parent is asked to erase and then to paint, both into the DC passed along instead of its
  // own window.
  P->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  P->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  RestoreDC(DC, Saved);
}

// The application button, the glass reference button and invisible controls do not count. Controls
// that have moved to the overflow panel are no children of the bar and are not seen either. The
// result decides whether the glass looks draw a frame.
bool TVadCustomQuickAccessToolBar::HoldsButton() const {
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (C == FApp || C == FRefGlowButton || !C->Visible()) continue;
    if (dynamic_cast<TVadCustomToolBarButton*>(C) || dynamic_cast<TVadCustomGlowButton*>(C)) return true;
  }
  return false;
}

// The caption band's rounded shape: a gradient body with a round right end
// and a notch at the left where the application button sits.
void TVadCustomQuickAccessToolBar::PaintCaptionShape(TQATAppearance& Q) {
  // The shape leaves parts of the bar uncovered, so the parent's background goes into the bitmap
  // first; one Draw at the end puts the finished picture on the screen without flicker.
  auto B = std::make_unique<TBitmap>();
  B->SetSize(Width(), Height());
  PaintParentBackground(*B->Canvas());
  TRect R = GetFrameRect();
  R.Bottom -= 1;
  const int H = Height();
  TCustomVadToolBarStyler* S = GetStyler();
  if (Scenic()) {
    R.Right -= FButtonWidth + 2;
    if (HoldsButton()) DrawQATGlassFrame(B->Canvas()->Handle(), R);
    Canvas()->Draw(0, 0, B.get());
    return;
  }
  const int W = R.Right - R.Left;
  {
    // The block ends the GDI+ object before the bitmap is copied below, as GDI and GDI+ should not
    // work on one DC at the same time.
    TGPGraphics G(B->Canvas()->Handle());
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPRegion Clip(RectF(R.Left, R.Top - 1, R.Right - H / 2, R.Bottom + 1));
    TGPGraphicsPath RightEnd;
    // The ellipse adds the round end to the clip region. With H = 26 and R.Right = 200 it starts
    // at 168 and is 30 wide, so the shape ends at 198.
    RightEnd.AddEllipse(R.Right - H - 6, R.Top - 2, H + 4, H - 1);
    TGPRegion RightRegion(&RightEnd);
    Clip.Union(&RightRegion);
    TGPGraphicsPath Notch;
    // The notch is cut out last, so it also takes away what the union put there. With H = 26 and
    // R.Left = 0 the ellipse runs from -16 to 11, so its edge reaches 11 pixels into the bar, or
    // 12 with QatSharpCurve.
    Notch.AddEllipse(R.Left + H / 3 - H + 2, R.Top, H + 1 + (S->QatSharpCurve() ? 1 : 0), H / 3 + H + 3);
    Clip.Exclude(&Notch);
    G.SetClip(&Clip);
    TGPLinearGradientBrush Body(RectF(R.Left, R.Top - 1, W, R.Bottom - R.Top), ColorToGPColor(Q.Color()),
                                ColorToGPColor(Q.ColorTo()), LinearGradientModeVertical);
    G.FillRectangle(&Body, RectF(R.Left + 1, R.Top, W - 1, R.Bottom - R.Top - 1));
  }
  // The copy holds the body without outlines and must be taken before the ellipses are drawn; it
  // is needed to wipe out their inner parts.
  auto Copy = std::make_unique<TBitmap>();
  Copy->Assign(*B);
  {
    TGPGraphics G(B->Canvas()->Handle());
    G.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPPen Pen(ColorToGPColor(Q.BorderColor()), 1);
    G.DrawEllipse(&Pen, RectF(R.Right - H - 6, R.Top - 2, H + 3, H - 1));
    G.DrawEllipse(&Pen, RectF(R.Left + H / 3 - H + 2, R.Top, H + 2, H + H / 3 + 4));
  }
  // Both ellipses were drawn whole, though only their outer arcs should show. The strip between
  // them is put back from the copy: with H = 26 and R.Right = 200 it ends at 187, which wipes the
  // left part of the right ellipse and leaves the round end.
  const TRect Strip(GetLeftMargin() - 1, R.Top, R.Right - H / 2, R.Bottom);
  B->Canvas()->CopyRect(Strip, Copy->Canvas(), Strip);
  PenLine(B->Canvas(), BlendColor(S->PagerCaption()->Color(), Q.BorderColor(), 60), R.Left, R.Top - 1,
          R.Left + W - 10, R.Top - 1);
  // The lower line starts H / 3 + 4 pixels in, 12 for H = 26, so that it begins beside the notch.
  PenLine(B->Canvas(), BlendColor(S->PagerCaption()->ColorMirror(), Q.BorderColor(), 40), R.Left + H / 3 + 4,
          R.Bottom, R.Left + H / 3 + 4 + W - 20, R.Bottom);
  Canvas()->Draw(0, 0, B.get());
}

void TVadCustomQuickAccessToolBar::PaintOnGlass() {
  TRect R = GetFrameRect();
  R.Top = 0;
  R.Bottom -= 1;
  if (Scenic()) R.Right -= FButtonWidth + 2;
  DrawGlassCaption(this, String(), ClientRect(), HoldsButton(), R, clNone, Scenic());
  if (!Designing()) {
    // The glass has just been drawn over the bar, so the buttons are repainted on top. The
    // customize button is left out while the overflow button is showing.
    if (FCustomizeButton && (!FScrollButton || !FScrollButton->Visible())) FCustomizeButton->Repaint();
    if (FScrollButton && FScrollButton->Visible()) FScrollButton->Repaint();
    for (int I = 0; I < ControlCount(); ++I)
      if (auto* B = dynamic_cast<TVadCustomToolBarButton*>(Controls(I)); B && B->Visible()) B->Repaint();
  }
  // FRef flips at each paint, so only every second one goes on to invalidate a child. If that
  // causes another paint of the bar, it stops here instead of asking for one more without end.
  FRef = !FRef;
  if (FRef) return;
  if (FRefGlowButton) {
    FRefGlowButton->Invalidate();
    return;
  }
  // Without the reference button, the first child that is not a TVadVistaButton takes its part,
  // and one is enough.
  for (int I = 0; I < ControlCount(); ++I)
    if (!dynamic_cast<TVadVistaButton*>(Controls(I))) {
      Controls(I)->Invalidate();
      return;
    }
}

}  // namespace vad_toolbar
